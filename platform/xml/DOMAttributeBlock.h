#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/xml/DOMAttribute.h"

namespace orvex::xml {

// Node objects for many attributes of one tree, made in a single allocation of a size fixed beforehand.
// Each object handed out is a full attribute node and keeps the whole block, and with it the tree,
// alive. A caller that holds an object for every attribute of a large document (a grid row each) pays
// a small object per attribute instead of an allocation of its own for every one.
class DOMAttributeBlock {
public:
    // Room for `capacity` attribute nodes.
    explicit DOMAttributeBlock(size_t capacity);

    // Adds node objects for the element's attributes, in the order of its attributes map (namespace
    // declarations first), and returns how many were added. Error 9 when the block has no room left.
    size_t AddAttributesOf(const DOMNode& element);

    size_t size() const { return nodes_->size(); }
    // The object made at `index` (from 0, in the order of adding).
    std::shared_ptr<DOMAttribute> operator[](size_t index) const;

private:
    // Never grows beyond the room made at the start, so the objects handed out never move.
    std::shared_ptr<std::vector<DOMAttribute>> nodes_;
};

}  // namespace orvex::xml
