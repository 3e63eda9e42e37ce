#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/SAXContentHandler.h"
#include "platform/xml/SAXLexicalHandler.h"

namespace orvex::xml {

// Stands between the SAX reader parsing a file and another content handler, and passes the content on
// as reading back the xml of the file's DOM load would: text between two nodes (elements, comments,
// CDATA sections, processing instructions, entity references) arrives in one piece, and whitespace-only
// text is left out where the load drops it, that is below every element without xml:space="preserve".
// So a writer behind the filter writes from the file what it writes from the loaded document's xml,
// without the tree. The reader must report to the filter as content and as lexical handler.
class LoadedContentFilter : public SAXContentHandler, public SAXLexicalHandler {
public:
    explicit LoadedContentFilter(std::shared_ptr<SAXContentHandler> next) : next_(std::move(next)) {}

    void startDocument() override;
    void endDocument() override;
    void startPrefixMapping(std::string_view prefix, std::string_view uri) override;
    void startElement(std::string_view namespaceURI, std::string_view localName, std::string_view qName,
                      const SAXAttributes& attributes) override;
    void endElement(std::string_view namespaceURI, std::string_view localName, std::string_view qName) override;
    void characters(std::string_view text) override;
    void ignorableWhitespace(std::string_view text) override { characters(text); }
    void processingInstruction(std::string_view target, std::string_view data) override;
    void skippedEntity(std::string_view name) override;

    void comment(std::string_view text) override;
    void startCDATA() override;
    void endCDATA() override;

private:
    // Passes on the text gathered since the last node, unless the load drops it.
    void Flush();

    std::shared_ptr<SAXContentHandler> next_;
    std::string text_;
    std::vector<bool> preserve_;  // whether each open element keeps whitespace-only text
    bool inCDATA_ = false;
};

}  // namespace orvex::xml
