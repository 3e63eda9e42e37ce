#pragma once
#include <cstddef>
#include <deque>
#include <memory>

#include "platform/xml/DOMAttribute.h"

namespace orvex::xml {

// Node objects for many attributes, made side by side in a few large pieces of memory instead of an
// allocation for each. Each object handed out is a full attribute node and keeps the whole block, and with
// it the tree, alive. A caller that holds an object for every attribute of a large document (a grid row
// each) pays a small object per attribute.
class DOMAttributeBlock {
public:
    DOMAttributeBlock() : nodes_(std::make_shared<std::deque<DOMAttribute>>()) {}

    // Adds node objects for the element's attributes, in the order of its attributes map (namespace
    // declarations first), and returns how many were added.
    size_t AddAttributesOf(const DOMNode& element);

    size_t size() const { return nodes_->size(); }
    // The object made at `index` (from 0, in the order of adding).
    std::shared_ptr<DOMAttribute> operator[](size_t index) const;

private:
    // Only ever added to at the end, so the objects handed out never move.
    std::shared_ptr<std::deque<DOMAttribute>> nodes_;
};

}  // namespace orvex::xml
