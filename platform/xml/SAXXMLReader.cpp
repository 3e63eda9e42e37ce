#include "platform/xml/SAXXMLReader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml/AttributeLimit.h"
#include "platform/xml/SafeParser.h"
#include "platform/xml/StartTagNamespaces.h"
#include "platform/xml/XmlErrors.h"

namespace orvex::xml {
namespace {

// What the callbacks need; it sits in the parser context's _private.
struct ParseState {
    SAXContentHandler* Handler = nullptr;
    SAXLexicalHandler* Lexical = nullptr;
    SAXDeclHandler* Decl = nullptr;
    // Text and attribute values delivered so far, and how much the document may deliver: entities
    // expand to at most ten times the document's own size, or 10 MB when that is more, as in a DOM load.
    size_t Delivered = 0;
    size_t Allowed = 0;
    // The length of the text since the last node, held against the bound on one text.
    size_t TextRun = 0;
    std::exception_ptr Failure;
    SAXAttributes Attributes;
    std::string ElementQName;
    std::vector<std::string> AttributeQNames;
};

std::string_view View(const xmlChar* text) {
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

std::string_view QName(const xmlChar* prefix, const xmlChar* localName, std::string& buffer) {
    if (prefix == nullptr) return View(localName);
    buffer.assign(reinterpret_cast<const char*>(prefix)).append(1, ':').append(reinterpret_cast<const char*>(localName));
    return buffer;
}

// Runs one handler call; an exception is kept and ends the parse.
template <class Call>
void Deliver(void* ctx, Call call) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    auto* state = static_cast<ParseState*>(ctxt->_private);
    if (state->Failure) return;
    try {
        call(*state);
    } catch (...) {
        state->Failure = std::current_exception();
        xmlStopParser(ctxt);
    }
}

// Counts text delivered to the handler against the bound on expansion.
void Count(ParseState& s, size_t length) {
    s.Delivered += length;
    if (s.Delivered > s.Allowed) RaiseXmlError("The document's entities expand beyond the size allowed.");
}

void StartDocument(void* ctx) {
    // The parser's private document holds the entities the document declares.
    xmlSAX2StartDocument(ctx);
    Deliver(ctx, [](ParseState& s) { s.Handler->startDocument(); });
}

void EndDocument(void* ctx) {
    Deliver(ctx, [](ParseState& s) { s.Handler->endDocument(); });
}

void StartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri, int namespaceCount,
                  const xmlChar** namespaces, int attributeCount, int defaulted, const xmlChar** attributes) {
    // The attributes the document type gives by default come last; the element does not carry them, and
    // a DOM load leaves them out too.
    attributeCount -= defaulted;
    const int line = xmlSAX2GetLineNumber(ctx);
    const StartTagNamespaces declared(namespaces, namespaceCount, attributes, attributeCount);
    Deliver(ctx, [&](ParseState& s) {
        s.TextRun = 0;
        // A text read whole had its tags counted before the parse; a text in pieces has them counted here.
        if (static_cast<size_t>(namespaceCount + attributeCount) > AttributeLimit::MaxAttributes) {
            RaiseXmlError(AttributeLimit::Refusal(static_cast<size_t>(line)));
        }
        for (int i = 0; i < declared.Count(); ++i) {
            s.Handler->startPrefixMapping(View(declared.Pairs()[2 * i]), View(declared.Pairs()[2 * i + 1]));
        }
        // Qualified names are built first, so that the views on them stay put.
        s.AttributeQNames.resize(static_cast<size_t>(attributeCount));
        s.Attributes.Clear();
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + 5 * i;
            std::string_view qName = QName(a[1], a[0], s.AttributeQNames[static_cast<size_t>(i)]);
            Count(s, static_cast<size_t>(a[4] - a[3]));
            s.Attributes.Add({View(a[2]), View(a[0]), qName,
                              std::string_view(reinterpret_cast<const char*>(a[3]), static_cast<size_t>(a[4] - a[3]))});
        }
        s.Handler->startElement(View(uri), View(localName), QName(prefix, localName, s.ElementQName), s.Attributes);
    });
}

void EndElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    Deliver(ctx, [&](ParseState& s) {
        s.TextRun = 0;
        s.Handler->endElement(View(uri), View(localName), QName(prefix, localName, s.ElementQName));
    });
}

void Characters(void* ctx, const xmlChar* text, int length) {
    Deliver(ctx, [&](ParseState& s) {
        Count(s, static_cast<size_t>(length));
        s.TextRun += static_cast<size_t>(length);
        if (s.TextRun > SafeParser::MaxTextLength) RaiseXmlError(SafeParser::TextLengthError());
        s.Handler->characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
    });
}

// A CDATA section is a node of its own, with its boundaries reported to a lexical handler when there is one.
void CDATABlock(void* ctx, const xmlChar* text, int length) {
    Deliver(ctx, [](ParseState& s) {
        s.TextRun = 0;
        if (s.Lexical) s.Lexical->startCDATA();
    });
    Characters(ctx, text, length);
    Deliver(ctx, [](ParseState& s) {
        s.TextRun = 0;
        if (s.Lexical) s.Lexical->endCDATA();
    });
}

void Comment(void* ctx, const xmlChar* text) {
    Deliver(ctx, [&](ParseState& s) {
        s.TextRun = 0;
        if (s.Lexical) s.Lexical->comment(View(text));
    });
}

void EntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                xmlChar* content) {
    // The parser looks the entities up in its private tree.
    xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
    if (type == XML_INTERNAL_GENERAL_ENTITY) {
        Deliver(ctx, [&](ParseState& s) { s.Decl->internalEntityDecl(View(name), View(content)); });
    }
}

void ProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    Deliver(ctx, [&](ParseState& s) {
        s.TextRun = 0;
        s.Handler->processingInstruction(View(target), View(data));
    });
}

// A reference to an external entity, which is never loaded.
void Reference(void* ctx, const xmlChar* name) {
    Deliver(ctx, [&](ParseState& s) {
        s.TextRun = 0;
        s.Handler->skippedEntity(View(name));
    });
}

struct ContextDeleter {
    void operator()(xmlParserCtxtPtr ctxt) const {
        // The parser keeps a private tree for declarations it met, even in SAX mode.
        if (ctxt->myDoc != nullptr) xmlFreeDoc(ctxt->myDoc);
        xmlFreeParserCtxt(ctxt);
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the start of a text shows all that the check for an unknown encoding reads: its XML declaration
// up to the end, or enough to tell that the text begins with none.
bool ShowsDeclaration(std::string_view start) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    constexpr std::string_view open = "<?xml";
    if (start.size() < byteOrderMark.size() && byteOrderMark.starts_with(start)) return false;
    if (start.starts_with(byteOrderMark)) start.remove_prefix(byteOrderMark.size());
    if (start.size() <= open.size()) return !open.starts_with(start);
    if (!start.starts_with(open) || !IsSpace(start[open.size()])) return true;
    return start.find("?>") != std::string_view::npos;
}

}  // namespace

// One parse: the handlers it reports to (held to its end), what the callbacks keep, the parser's context;
// for a text in pieces, the start held back until it shows its declaration, and the bytes received.
struct SAXXMLReader::Parse {
    std::shared_ptr<SAXContentHandler> handler;
    std::shared_ptr<SAXLexicalHandler> lexical;
    std::shared_ptr<SAXDeclHandler> decl;
    SAXContentHandler none;
    ParseState state;
    std::unique_ptr<xmlParserCtxt, ContextDeleter> ctxt;
    std::string held;
    bool holding = true;
    size_t received = 0;

    // Raises what the handler raised or what the parser found.
    void Check() const {
        if (state.Failure) std::rethrow_exception(state.Failure);
        if (!ctxt->wellFormed) RaiseXmlError(SafeParser::ErrorText(ctxt.get()));
    }

    // Hands a piece to the parser of a text in pieces.
    void Push(std::string_view piece, bool last) {
        xmlParseChunk(ctxt.get(), piece.data(), static_cast<int>(piece.size()), last ? 1 : 0);
        Check();
    }

    // Parses the held start of a text in pieces, refused as parse refuses a text when its declaration
    // names an encoding the system does not know.
    void ParseHeld() {
        if (std::string refusal = SafeParser::UnknownEncodingError(held); !refusal.empty()) RaiseXmlError(refusal);
        holding = false;
        Push(std::exchange(held, {}), false);
    }
};

SAXXMLReader::SAXXMLReader() = default;

SAXXMLReader::~SAXXMLReader() = default;

void SAXXMLReader::parse(const std::string& text) { Run(text, Source::Text); }

void SAXXMLReader::parseBytes(std::string_view bytes) { Run(bytes, Source::FileBytes); }

std::unique_ptr<SAXXMLReader::Parse> SAXXMLReader::Begin(Source source, std::string_view bytes) {
    auto parse = std::make_unique<Parse>();
    parse->handler = handler_;
    parse->lexical = lexical_;
    parse->decl = decl_;
    ParseState& state = parse->state;
    state.Handler = handler_ ? handler_.get() : &parse->none;
    state.Lexical = lexical_.get();
    state.Decl = decl_.get();
    // A file's bytes are bound by the parser's own limits on entities, as in a DOM load; a text also by
    // what it may deliver.
    state.Allowed = source == Source::FileBytes ? SIZE_MAX : std::max<size_t>(XML_MAX_TEXT_LENGTH, 10 * bytes.size());

    SafeParser::Initialise();
    parse->ctxt.reset(source == Source::Pieces
                          ? xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr)
                          : xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
    if (!parse->ctxt) RaiseXmlError("The parser cannot be started.");
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    // A file's declarations are recorded as a DOM load records them, so that they bear on the content alike.
    if (source == Source::FileBytes) xmlSAXVersion(&sax, 2);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startDocument = StartDocument;
    sax.endDocument = EndDocument;
    sax.startElement = nullptr;
    sax.endElement = nullptr;
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.characters = Characters;
    sax.ignorableWhitespace = Characters;
    sax.cdataBlock = CDATABlock;
    sax.comment = Comment;
    sax.processingInstruction = ProcessingInstruction;
    sax.reference = Reference;
    SafeParser::Secure(&sax);
    if (decl_) sax.entityDecl = EntityDecl;
    std::memcpy(parse->ctxt->sax, &sax, sizeof sax);
    parse->ctxt->_private = &state;
    // References are replaced as the DOM load replaces them, so attribute values and text arrive as the
    // document means them.
    xmlCtxtUseOptions(parse->ctxt.get(),
                      SafeParser::Options() | (source == Source::FileBytes ? 0 : XML_PARSE_IGNORE_ENC));
    return parse;
}

void SAXXMLReader::Run(std::string_view bytes, Source source) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) RaiseXmlError("The text is too long to parse.");
    if (std::string refusal = SafeParser::AttributeLimitError(bytes); !refusal.empty()) RaiseXmlError(refusal);
    if (source == Source::Text) {
        if (std::string refusal = SafeParser::UnknownEncodingError(bytes); !refusal.empty()) RaiseXmlError(refusal);
    }
    std::unique_ptr<Parse> parse = Begin(source, bytes);
    xmlParseDocument(parse->ctxt.get());
    parse->Check();
}

template <class Call>
void SAXXMLReader::OrEndPieces(Call call) {
    if (!pieces_) RaiseXmlError("No text is being parsed in pieces.");
    try {
        call(*pieces_);
    } catch (...) {
        pieces_.reset();
        throw;
    }
}

void SAXXMLReader::beginPieces() { pieces_ = Begin(Source::Pieces, {}); }

void SAXXMLReader::parsePiece(std::string_view piece) {
    OrEndPieces([&](Parse& parse) {
        parse.received += piece.size();
        if (parse.received > static_cast<size_t>(INT32_MAX)) RaiseXmlError("The text is too long to parse.");
        parse.state.Allowed = std::max<size_t>(XML_MAX_TEXT_LENGTH, 10 * parse.received);
        if (!parse.holding) return parse.Push(piece, false);
        parse.held += piece;
        if (ShowsDeclaration(parse.held)) parse.ParseHeld();
    });
}

void SAXXMLReader::endPieces() {
    OrEndPieces([&](Parse& parse) {
        if (parse.holding) parse.ParseHeld();
        parse.Push({}, true);
    });
    pieces_.reset();
}

}  // namespace orvex::xml
