/*
 * Takes a snapshot of an element's namespace declarations and attributes as pairs when built. An
 * attribute object is made only when item is called, and later changes to the element are not seen
 * by the map.
 */
#include "platform/xml/DOMNamedNodeMap.h"

#include <libxml/tree.h>

#include "platform/xml/DOMAttribute.h"

namespace orvex::xml {

DOMNamedNodeMap::DOMNamedNodeMap(std::shared_ptr<XmlDocumentData> data, _xmlNode* element)
    : data_(std::move(data)), element_(element) {
    // Count walks both lists first, so the vector is allocated once.
    entries_.reserve(static_cast<size_t>(Count(element_)));
    for (xmlNsPtr ns = element_->nsDef; ns != nullptr; ns = ns->next) entries_.emplace_back(ns, nullptr);
    for (xmlAttrPtr attr = element_->properties; attr != nullptr; attr = attr->next) {
        entries_.emplace_back(nullptr, reinterpret_cast<xmlNodePtr>(attr));
    }
}

int32_t DOMNamedNodeMap::Count(const _xmlNode* element) {
    int32_t count = 0;
    for (const xmlNs* ns = element->nsDef; ns != nullptr; ns = ns->next) ++count;
    for (const xmlAttr* attr = element->properties; attr != nullptr; attr = attr->next) ++count;
    return count;
}

std::shared_ptr<DOMNode> DOMNamedNodeMap::item(int32_t index) const {
    if (index < 0 || index >= length()) return nullptr;
    auto [ns, attr] = entries_[static_cast<size_t>(index)];
    if (ns != nullptr) return std::make_shared<DOMAttribute>(data_, element_, ns);
    return std::make_shared<DOMAttribute>(data_, attr);
}

std::shared_ptr<DOMNode> DOMNamedNodeMap::getNamedItem(const std::string& name) const {
    for (int32_t i = 0, count = length(); i < count; ++i) {
        auto attribute = item(i);
        // Each lookup builds a new object per entry until a match, and the first entry of that
        // name wins.
        if (attribute->nodeName() == name) return attribute;
    }
    return nullptr;
}

}  // namespace orvex::xml
