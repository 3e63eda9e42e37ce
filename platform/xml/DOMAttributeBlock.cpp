#include "platform/xml/DOMAttributeBlock.h"

#include <libxml/tree.h>

#include "platform/runtime/Error.h"
#include "platform/xml/DOMNamedNodeMap.h"

namespace orvex::xml {

DOMAttributeBlock::DOMAttributeBlock(size_t capacity) : nodes_(std::make_shared<std::vector<DOMAttribute>>()) {
    nodes_->reserve(capacity);
}

size_t DOMAttributeBlock::AddAttributesOf(const DOMNode& element) {
    const std::shared_ptr<XmlDocumentData>& data = element.Data();
    xmlNodePtr native = element.Native();
    const auto count = static_cast<size_t>(DOMNamedNodeMap::Count(native));
    if (count > nodes_->capacity() - nodes_->size()) runtime::Raise(runtime::err::SubscriptOutOfRange);
    for (xmlNsPtr ns = native->nsDef; ns != nullptr; ns = ns->next) nodes_->emplace_back(data, native, ns);
    for (xmlAttrPtr attr = native->properties; attr != nullptr; attr = attr->next) {
        nodes_->emplace_back(data, reinterpret_cast<xmlNodePtr>(attr));
    }
    return count;
}

std::shared_ptr<DOMAttribute> DOMAttributeBlock::operator[](size_t index) const {
    return std::shared_ptr<DOMAttribute>(nodes_, &nodes_->at(index));
}

}  // namespace orvex::xml
