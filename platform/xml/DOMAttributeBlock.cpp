/*
 * Fills one shared deque with attribute objects for elements' declarations and attributes, in
 * attributes-map order, and hands out pointers that share the deque's ownership.
 */
#include "platform/xml/DOMAttributeBlock.h"

#include <libxml/tree.h>

namespace orvex::xml {

size_t DOMAttributeBlock::AddAttributesOf(const DOMNode& element) {
    const std::shared_ptr<XmlDocumentData>& data = element.Data();
    xmlNodePtr native = element.Native();
    const size_t before = nodes_->size();
    for (xmlNsPtr ns = native->nsDef; ns != nullptr; ns = ns->next) nodes_->emplace_back(data, native, ns);
    for (xmlAttrPtr attr = native->properties; attr != nullptr; attr = attr->next) {
        nodes_->emplace_back(data, reinterpret_cast<xmlNodePtr>(attr));
    }
    return nodes_->size() - before;
}

std::shared_ptr<DOMAttribute> DOMAttributeBlock::operator[](size_t index) const {
    // An aliasing pointer: it owns the deque and points at one element of it; at throws for an
    // index past the end.
    return std::shared_ptr<DOMAttribute>(nodes_, &nodes_->at(index));
}

}  // namespace orvex::xml
