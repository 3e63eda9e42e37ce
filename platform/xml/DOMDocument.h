#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/xml/DOMElement.h"
#include "platform/xml/DOMNode.h"

namespace orvex::xml {

// An XML document: parsed from a file or a text, or built node by node, and written back as text.
// Loading is synchronous: when load or loadXML reports True the whole document is there. Whitespace-only
// text between elements is dropped on loading. Parsing is safe against hostile text (see SafeParser).
class DOMDocument : public DOMNode {
public:
    DOMDocument();

    // Replaces the document by the parsed file. False, and an empty document, when the file cannot be
    // read or does not parse; nothing is raised.
    bool load(const std::string& path);
    // Replaces the document by the parsed bytes of a file, read as load reads the file's.
    bool loadBytes(std::string_view bytes);
    // Replaces the document by the parsed text; False and an empty document when it does not parse.
    bool loadXML(const std::string& text);
    // The document as text: the declaration when it had one, then each top-level node on its own line.
    std::string xml() const override;
    // Hands the same text to write piece by piece as it is made, so that a large document's text need
    // never be held whole. An exception of write ends the writing and reaches the caller.
    void WriteXml(const std::function<void(std::string_view)>& write) const;
    // Writes xml to the file in UTF-8, replacing it whole (see win32::FileReplacement); the runtime's file
    // errors when it cannot be written, and the old file is then kept.
    void save(const std::string& path) const;

    // A new element of this document, not yet placed; an invalid name raises an error.
    std::shared_ptr<DOMElement> createElement(const std::string& tagName);
    // A new processing instruction; target "xml" with data "version=\"1.0\"" makes the declaration.
    std::shared_ptr<DOMNode> createProcessingInstruction(const std::string& target, const std::string& data);
    // The root element, or nullptr.
    std::shared_ptr<DOMElement> documentElement() const;

    // A document holds one element at its top level; a second one raises an error.
    std::shared_ptr<DOMNode> appendChild(const std::shared_ptr<DOMNode>& child) override;

private:
    void Replace(std::shared_ptr<XmlDocumentData> data);
    // Replaces the document by what the parse gives, letting the old tree go first.
    bool Load(const std::function<std::shared_ptr<XmlDocumentData>()>& parse);
    // Replaces the document by a parsed one; an empty document and False when there is none.
    bool Take(std::shared_ptr<XmlDocumentData> data);
};

// The name the system creates documents by.
using DOMDocument40 = DOMDocument;

}  // namespace orvex::xml
