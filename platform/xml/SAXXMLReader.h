#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Object.h"
#include "platform/xml/SAXContentHandler.h"
#include "platform/xml/SAXDeclHandler.h"
#include "platform/xml/SAXLexicalHandler.h"

namespace orvex::xml {

// Reads XML text and reports its content to a content handler, as SAX2 does: namespace declarations
// by startPrefixMapping and not among the attributes; of the document type only the entities declared
// with their text, to a declaration handler; comments and CDATA boundaries only to a lexical handler
// (CDATA content arrives as characters). As in a DOM load, an element's attributes are those it carries
// (not the defaults of the document type), and no text may be longer than SafeParser::MaxTextLength.
// Parsing is as safe as the DOM's.
class SAXXMLReader : public runtime::Object {
public:
    std::shared_ptr<SAXContentHandler> contentHandler() const { return handler_; }
    void contentHandler(std::shared_ptr<SAXContentHandler> handler) { handler_ = std::move(handler); }
    std::shared_ptr<SAXLexicalHandler> lexicalHandler() const { return lexical_; }
    void lexicalHandler(std::shared_ptr<SAXLexicalHandler> handler) { lexical_ = std::move(handler); }
    std::shared_ptr<SAXDeclHandler> declHandler() const { return decl_; }
    void declHandler(std::shared_ptr<SAXDeclHandler> handler) { decl_ = std::move(handler); }

    // Parses the text (UTF-8, whatever known encoding its declaration names). Text that is not
    // well-formed, or that declares an encoding the system does not know, raises an XML error naming the
    // line and the fault; an exception of the handler passes through unchanged.
    void parse(const std::string& text);
    // Parses the bytes of an XML file as DOMDocument::load reads a file: in the encoding the bytes
    // declare or begin with, within the same bounds, so that they parse exactly when the load succeeds.
    // Errors as for parse.
    void parseBytes(std::string_view bytes);

private:
    enum class Source { Text, FileBytes };
    void Run(std::string_view bytes, Source source);

    std::shared_ptr<SAXContentHandler> handler_;
    std::shared_ptr<SAXLexicalHandler> lexical_;
    std::shared_ptr<SAXDeclHandler> decl_;
};

// The name the system creates readers by.
using SAXXMLReader40 = SAXXMLReader;

}  // namespace orvex::xml
