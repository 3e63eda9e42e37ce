#pragma once
#include <memory>
#include <string>

#include "platform/xml/DOMNode.h"

struct _xmlNs;

namespace orvex::xml {

// An attribute of an element, or one of its namespace declarations, which are listed among the
// attributes ("xmlns" or "xmlns:p", valued by the namespace name). Writing the value changes the
// document.
class DOMAttribute : public DOMNode {
public:
    DOMAttribute(std::shared_ptr<XmlDocumentData> data, _xmlNode* attribute);
    DOMAttribute(std::shared_ptr<XmlDocumentData> data, _xmlNode* element, _xmlNs* declaration);

    std::string name() const { return nodeName(); }
    std::string value() const;
    void value(const std::string& text);

    std::string nodeName() const override;
    std::string baseName() const override;
    runtime::Variant nodeValue() const override;
    void nodeValue(const std::string& text) override { value(text); }
    DOMNodeType nodeType() const override { return NODE_ATTRIBUTE; }
    std::string text() const override { return value(); }
    std::string xml() const override;

    // Stores a new value in an attribute node, keeping the node; the text is taken as it is.
    static void SetValue(_xmlNode* attribute, const std::string& text);

protected:
    _xmlNode* TreeNode() const override;

private:
    _xmlNs* declaration_ = nullptr;
};

}  // namespace orvex::xml
