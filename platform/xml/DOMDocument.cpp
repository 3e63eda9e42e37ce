/*
 * Holds the document's tree as shared document data and swaps it whole on each load. Every load
 * first puts an empty tree in place, then takes the parse result, or a fresh empty tree when the
 * parse gives none. Node objects handed out earlier keep the old data, so after a load they belong
 * to a different document. Creation methods make nodes inside the current tree, and appendChild
 * adds a single-root check before the general move in DOMNode.
 */
#include "platform/xml/DOMDocument.h"

#include <libxml/tree.h>

#include "platform/runtime/Error.h"
#include "platform/win32/FileReplacement.h"
#include "platform/xml/SafeParser.h"
#include "platform/xml/XmlDocumentData.h"
#include "platform/xml/XmlErrors.h"
#include "platform/xml/XmlSerializer.h"

namespace orvex::xml {
namespace {

const xmlChar* Chars(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

std::shared_ptr<XmlDocumentData> EmptyDocument() {
    return std::make_shared<XmlDocumentData>(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
}

void CheckName(const std::string& name, const char* what) {
    // xmlValidateName returns 0 for a valid name; the empty name is refused before it is asked.
    if (name.empty() || xmlValidateName(Chars(name), 0) != 0) {
        RaiseXmlError("\"" + name + "\" is not a valid " + what + " name.");
    }
}

}  // namespace

// The base starts with neither data nor node, and Replace sets both together.
DOMDocument::DOMDocument() : DOMNode(nullptr, nullptr) { Replace(EmptyDocument()); }

void DOMDocument::Replace(std::shared_ptr<XmlDocumentData> data) {
    data_ = std::move(data);
    // The document itself serves as the node, so navigation from the document starts at its
    // top-level nodes.
    node_ = reinterpret_cast<xmlNodePtr>(data_->Doc());
}

bool DOMDocument::load(const std::string& path) {
    return Load([&] { return SafeParser::ParseFile(path); });
}

bool DOMDocument::loadBytes(std::string_view bytes) {
    return Load([&] { return SafeParser::ParseFileBytes(bytes); });
}

bool DOMDocument::loadXML(const std::string& text) {
    return Load([&] { return SafeParser::ParseText(text); });
}

bool DOMDocument::Load(const std::function<std::shared_ptr<XmlDocumentData>()>& parse) {
    // The tree held so far goes before the new one is built, unless node objects still hold it.
    Replace(EmptyDocument());
    return Take(parse());
}

bool DOMDocument::Take(std::shared_ptr<XmlDocumentData> data) {
    const bool parsed = data != nullptr;
    // A failed parse leaves a new empty tree, not the one held before the load.
    Replace(parsed ? std::move(data) : EmptyDocument());
    return parsed;
}

std::string DOMDocument::xml() const { return XmlSerializer::Document(*data_); }

void DOMDocument::WriteXml(const std::function<void(std::string_view)>& write) const {
    XmlSerializer::Document(*data_, write);
}

// The whole text is made in memory before the file is replaced.
void DOMDocument::save(const std::string& path) const { win32::FileReplacement::Replace(path, xml()); }

std::shared_ptr<DOMElement> DOMDocument::createElement(const std::string& tagName) {
    CheckName(tagName, "element");
    xmlNodePtr node = xmlNewDocNode(data_->Doc(), nullptr, Chars(tagName), nullptr);
    data_->Adopt(node);
    return std::make_shared<DOMElement>(data_, node);
}

std::shared_ptr<DOMNode> DOMDocument::createProcessingInstruction(const std::string& target, const std::string& data) {
    CheckName(target, "processing instruction");
    xmlNodePtr node = xmlNewDocPI(data_->Doc(), Chars(target), Chars(data));
    data_->Adopt(node);
    return std::make_shared<DOMNode>(data_, node);
}

std::shared_ptr<DOMElement> DOMDocument::documentElement() const {
    xmlNodePtr root = xmlDocGetRootElement(data_->Doc());
    return root != nullptr ? std::make_shared<DOMElement>(data_, root) : nullptr;
}

std::shared_ptr<DOMNode> DOMDocument::appendChild(const std::shared_ptr<DOMNode>& child) {
    if (child && child->nodeType() == NODE_ELEMENT) {
        xmlNodePtr root = xmlDocGetRootElement(data_->Doc());
        // Appending the root element itself again is let through, and it moves to the end of the
        // top level.
        if (root != nullptr && root != child->Native()) {
            RaiseXmlError("Only one top level element is allowed in an XML document.");
        }
    }
    return DOMNode::appendChild(child);
}

}  // namespace orvex::xml
