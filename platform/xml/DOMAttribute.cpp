/*
 * Presents either an attribute node of the tree or a namespace declaration of an element as one
 * attribute object; a set declaration_ chooses the declaration form, and node_ is then the
 * element. Reads and writes go to the attribute's text children or to the declaration's href.
 * Names and markup come from the node's qualified name or from the declaration's prefix.
 */
#include "platform/xml/DOMAttribute.h"

#include <libxml/tree.h>

#include "platform/xml/XmlEscape.h"

namespace orvex::xml {
namespace {

const xmlChar* Chars(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

}  // namespace

DOMAttribute::DOMAttribute(std::shared_ptr<XmlDocumentData> data, _xmlNode* attribute)
    : DOMNode(std::move(data), attribute) {}

DOMAttribute::DOMAttribute(std::shared_ptr<XmlDocumentData> data, _xmlNode* element, _xmlNs* declaration)
    : DOMNode(std::move(data), element), declaration_(declaration) {}

// A declaration has no tree node of its own, so navigation through TreeNode finds nothing for it
// rather than the element's children.
_xmlNode* DOMAttribute::TreeNode() const { return declaration_ != nullptr ? nullptr : node_; }

std::string DOMAttribute::value() const {
    if (declaration_ != nullptr) {
        // A declaration with no namespace name reads as the empty string.
        return declaration_->href != nullptr ? reinterpret_cast<const char*>(declaration_->href) : "";
    }
    return DOMNode::text();
}

void DOMAttribute::value(const std::string& text) {
    if (declaration_ == nullptr) {
        SetValue(node_, text);
        return;
    }
    // The declaration owns its href: the old string is freed before a copy of the new text takes
    // its place.
    xmlFree(const_cast<xmlChar*>(declaration_->href));
    declaration_->href = xmlStrdup(Chars(text));
}

void DOMAttribute::SetValue(_xmlNode* attribute, const std::string& text) {
    xmlNodePtr only = attribute->children;
    if (only != nullptr && only->next == nullptr && only->type == XML_TEXT_NODE) {
        // Keep the text node, so that node objects already handed out for it stay valid.
        xmlNodeSetContentLen(only, Chars(text), static_cast<int>(text.size()));
        return;
    }
    // Otherwise (no children, several, or a non-text child) the value is set through the element,
    // by the attribute's namespace and name.
    xmlSetNsProp(attribute->parent, attribute->ns, attribute->name, Chars(text));
}

std::string DOMAttribute::nodeName() const {
    if (declaration_ == nullptr) return DOMNode::nodeName();
    if (declaration_->prefix == nullptr) return "xmlns";
    return "xmlns:" + std::string(reinterpret_cast<const char*>(declaration_->prefix));
}

std::string DOMAttribute::baseName() const {
    if (declaration_ == nullptr) return DOMNode::baseName();
    if (declaration_->prefix == nullptr) return "xmlns";
    return reinterpret_cast<const char*>(declaration_->prefix);
}

runtime::Variant DOMAttribute::nodeValue() const { return runtime::Variant(value()); }

std::string DOMAttribute::xml() const {
    std::string out = nodeName() + "=\"";
    AppendEscaped(out, value(), EscapeFor::AttributeValue);
    return out + "\"";
}

}  // namespace orvex::xml
