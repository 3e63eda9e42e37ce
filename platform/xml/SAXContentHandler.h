#pragma once
#include <string_view>

#include "platform/runtime/Object.h"
#include "platform/xml/SAXAttributes.h"

namespace orvex::xml {

// Receives the content of a document from the SAX reader, in document order. Texts are valid only during
// the call. Every member has an empty default body; an exception thrown by one ends the parse and
// reaches the caller of parse.
class SAXContentHandler : public runtime::Object {
public:
    virtual void startDocument() {}
    virtual void endDocument() {}
    // A namespace declaration of the next start tag ("" for the default namespace).
    virtual void startPrefixMapping(std::string_view /*prefix*/, std::string_view /*uri*/) {}
    virtual void endPrefixMapping(std::string_view /*prefix*/) {}
    virtual void startElement(std::string_view /*namespaceURI*/, std::string_view /*localName*/,
                              std::string_view /*qName*/, const SAXAttributes& /*attributes*/) {}
    virtual void endElement(std::string_view /*namespaceURI*/, std::string_view /*localName*/,
                            std::string_view /*qName*/) {}
    // Character data, CDATA content included, possibly in several pieces.
    virtual void characters(std::string_view /*text*/) {}
    virtual void ignorableWhitespace(std::string_view /*text*/) {}
    virtual void processingInstruction(std::string_view /*target*/, std::string_view /*data*/) {}
    virtual void skippedEntity(std::string_view /*name*/) {}
};

}  // namespace orvex::xml
