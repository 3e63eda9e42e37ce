/*
 * Turns each attribute or declaration of an element into a number and back. AddKeysOf records the
 * element's tree and any declaration entries; Attribute or Node decodes a key with Find, looks up
 * its tree with TreeOf, then wraps it. A declaration key points into this object's own deque, so
 * it decodes only through the keys object that gave it out.
 */
#include "platform/xml/DOMAttributeKeys.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cassert>

#include "platform/xml/XmlDocumentData.h"

namespace orvex::xml {

// A key is the address of the attribute's node, or with its lowest bit set that of the declaration's entry
// here: the allocator aligns both, so the bit tells them apart.
size_t DOMAttributeKeys::AddKeysOf(const DOMNode& element, std::vector<uint64_t>& keys) {
    // Each tree is kept once, found by a linear search, so adding many elements of one document
    // does not grow the list.
    if (std::ranges::find(trees_, element.Data()) == trees_.end()) trees_.push_back(element.Data());
    xmlNodePtr native = element.Native();
    const size_t before = keys.size();
    for (xmlNsPtr ns = native->nsDef; ns != nullptr; ns = ns->next) {
        // A deque keeps earlier entries in place when one is added at the end, so this entry's
        // address stays good as a key.
        const Named& named = declarations_.emplace_back(Named{native, ns});
        keys.push_back(reinterpret_cast<uintptr_t>(&named) | 1);
    }
    for (xmlAttrPtr attr = native->properties; attr != nullptr; attr = attr->next) {
        keys.push_back(reinterpret_cast<uintptr_t>(attr));
    }
    return keys.size() - before;
}

DOMAttributeKeys::Named DOMAttributeKeys::Find(uint64_t key) const {
    // Clearing the tag bit gives the address back in both cases.
    const auto address = static_cast<uintptr_t>(key & ~uint64_t{1});
    if ((key & 1) != 0) return *reinterpret_cast<const Named*>(address);
    return {reinterpret_cast<xmlNodePtr>(address), nullptr};
}

const std::shared_ptr<XmlDocumentData>& DOMAttributeKeys::TreeOf(const _xmlNode* node) const {
    // The tree is matched by its document pointer, a linear search over the trees kept.
    const auto tree = std::ranges::find_if(trees_, [&](const auto& data) { return data->Doc() == node->doc; });
    assert(tree != trees_.end() && "a key given out here");
    return *tree;
}

DOMAttribute DOMAttributeKeys::Attribute(uint64_t key) const {
    const Named named = Find(key);
    const std::shared_ptr<XmlDocumentData>& tree = TreeOf(named.node);
    return named.declaration != nullptr ? DOMAttribute(tree, named.node, named.declaration) : DOMAttribute(tree, named.node);
}

std::shared_ptr<DOMAttribute> DOMAttributeKeys::Node(uint64_t key) const {
    const Named named = Find(key);
    const std::shared_ptr<XmlDocumentData>& tree = TreeOf(named.node);
    return named.declaration != nullptr ? std::make_shared<DOMAttribute>(tree, named.node, named.declaration)
                                        : std::make_shared<DOMAttribute>(tree, named.node);
}

}  // namespace orvex::xml
