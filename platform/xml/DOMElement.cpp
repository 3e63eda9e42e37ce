/*
 * Reads and writes an element's attributes by qualified name through a freshly built attributes
 * map, so each call sees the element as it is then.
 */
#include "platform/xml/DOMElement.h"

#include <libxml/tree.h>

#include "platform/xml/DOMAttribute.h"
#include "platform/xml/DOMNamedNodeMap.h"
#include "platform/xml/XmlErrors.h"

namespace orvex::xml {
namespace {

const xmlChar* Chars(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

}  // namespace

std::shared_ptr<DOMNamedNodeMap> DOMElement::attributes() const {
    return std::make_shared<DOMNamedNodeMap>(data_, node_);
}

runtime::Variant DOMElement::getAttribute(const std::string& name) const {
    auto attribute = attributes()->getNamedItem(name);
    return attribute ? attribute->nodeValue() : runtime::Variant::Null();
}

void DOMElement::setAttribute(const std::string& name, const std::string& value) {
    if (name.empty() || xmlValidateName(Chars(name), 0) != 0) {
        RaiseXmlError("\"" + name + "\" is not a valid attribute name.");
    }
    // An existing name, declaration names included, keeps its node and only changes its value.
    if (auto existing = attributes()->getNamedItem(name)) {
        std::static_pointer_cast<DOMAttribute>(existing)->value(value);
        return;
    }
    size_t colon = name.find(':');
    if (name == "xmlns" || name.starts_with("xmlns:")) {
        std::string prefix = colon == std::string::npos ? "" : name.substr(colon + 1);
        if (xmlNewNs(node_, Chars(value), prefix.empty() ? nullptr : Chars(prefix)) == nullptr) {
            RaiseXmlError("The namespace declaration \"" + name + "\" cannot be added.");
        }
        return;
    }
    if (colon != std::string::npos) {
        std::string prefix = name.substr(0, colon);
        // The prefix is looked up on the element and its ancestors: for "p:a" with p in scope, the
        // attribute gets local name "a" in p's namespace.
        if (xmlNsPtr ns = xmlSearchNs(node_->doc, node_, Chars(prefix))) {
            xmlNewNsProp(node_, ns, Chars(name.substr(colon + 1)), Chars(value));
            return;
        }
    }
    // With no colon, or with a prefix not in scope, the whole name, colon included, becomes the
    // attribute's name with no namespace.
    xmlNewProp(node_, Chars(name), Chars(value));
}

}  // namespace orvex::xml
