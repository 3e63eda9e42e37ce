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
    SAXXMLReader();
    ~SAXXMLReader() override;
    SAXXMLReader(const SAXXMLReader&) = delete;
    SAXXMLReader& operator=(const SAXXMLReader&) = delete;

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

    // Parses a text that arrives in pieces as parse parses the pieces joined, without the text ever being
    // held whole: beginPieces, then parsePiece for each piece in order, then endPieces. The handlers are
    // those set at beginPieces. Nothing scans the whole text first, so two bounds are held otherwise: an
    // element with too many attributes is refused when the parser reports it (after the parser's own
    // check, whose time is quadratic in the attributes: the pieces should come from a tree whose elements
    // were bounded when they were loaded), and what entities may deliver grows with the text received.
    // A text raises an XML error where parse raises one (the parser words some faults otherwise when it
    // reads in pieces), from the call that meets it; the parse is over after an error.
    void beginPieces();
    void parsePiece(std::string_view piece);
    void endPieces();

private:
    enum class Source { Text, FileBytes, Pieces };
    struct Parse;
    std::unique_ptr<Parse> Begin(Source source, std::string_view bytes);
    void Run(std::string_view bytes, Source source);
    // Runs the call on the parse in pieces under way, which ends when the call raises.
    template <class Call>
    void OrEndPieces(Call call);

    std::shared_ptr<SAXContentHandler> handler_;
    std::shared_ptr<SAXLexicalHandler> lexical_;
    std::shared_ptr<SAXDeclHandler> decl_;
    std::unique_ptr<Parse> pieces_;  // the parse in pieces under way
};

// The name the system creates readers by.
using SAXXMLReader40 = SAXXMLReader;

}  // namespace orvex::xml
