#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/xml/DOMAttribute.h"

struct _xmlNs;

namespace orvex::xml {

// The attributes of elements, and the namespace declarations their attributes maps list first, named by
// numbers: a caller that would hold a node object for every attribute of a large document (a grid row
// each) keeps a key instead and has the node object made when it needs one. A key stays valid while its
// attribute is in its tree and the keys object lives; the keys object keeps the trees of its keys alive.
class DOMAttributeKeys {
public:
    // Appends the keys of the element's attributes map, in its order, and returns how many there are.
    size_t AddKeysOf(const DOMNode& element, std::vector<uint64_t>& keys);

    // The attribute of a key given out here: a node object to read at once, or one to keep.
    DOMAttribute Attribute(uint64_t key) const;
    std::shared_ptr<DOMAttribute> Node(uint64_t key) const;

private:
    struct Named {
        _xmlNode* node;            // the attribute, or the element of a namespace declaration
        _xmlNs* declaration;       // none for an attribute
    };
    Named Find(uint64_t key) const;
    const std::shared_ptr<XmlDocumentData>& TreeOf(const _xmlNode* node) const;

    std::vector<std::shared_ptr<XmlDocumentData>> trees_;
    // The tree does not link a declaration to its element: both are kept here, where they do not move.
    std::deque<Named> declarations_;
};

}  // namespace orvex::xml
