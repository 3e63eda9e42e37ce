#include "platform/xml/SafeParser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/globals.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cerrno>
#include <climits>
#include <new>
#include <mutex>

#include "platform/xml/AttributeLimit.h"
#include "platform/xml/WhitespaceDropper.h"
#include "platform/xml/XmlDocumentData.h"

namespace orvex::xml::SafeParser {
namespace {

// No entity, DTD or schema is ever fetched from outside, whatever a document names.
xmlParserInputPtr RefuseExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// The parser decides whether to replace a reference by the entity's text right after looking the entity
// up: an entity declared with its text in the document is replaced (within the parser's bound on the
// total expansion), an external one is never loaded and stays a reference.
xmlEntityPtr LookUpEntity(void* ctx, const xmlChar* name) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    // Not replacing while looking up keeps the look-up itself from trying to load an external entity.
    ctxt->replaceEntities = 0;
    xmlEntityPtr entity = xmlSAX2GetEntity(ctx, name);
    const bool external = entity != nullptr && entity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY;
    ctxt->replaceEntities = external ? 0 : 1;
    ctxt->options = external ? ctxt->options & ~XML_PARSE_NOENT : ctxt->options | XML_PARSE_NOENT;
    return entity;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The encoding the text's XML declaration names, or the empty text when it names none. The parser reads
// the declaration itself; this only finds the name in one that is written as it should be.
std::string_view DeclaredEncoding(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!text.starts_with("<?xml") || text.size() < 6 || !IsSpace(text[5])) return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    at += 8;
    while (at < declaration.size() && IsSpace(declaration[at])) ++at;
    if (at >= declaration.size() || declaration[at] != '=') return {};
    ++at;
    while (at < declaration.size() && IsSpace(declaration[at])) ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
    const size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return {};
    return declaration.substr(at + 1, end - at - 1);
}

struct ContextDeleter {
    void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};
using Context = std::unique_ptr<xmlParserCtxt, ContextDeleter>;

Context NewContext() {
    Initialise();
    Context ctxt(xmlNewParserCtxt());
    if (ctxt) Secure(ctxt->sax);
    return ctxt;
}

// Parses bytes the caller has held against the bounds on size and attributes.
std::shared_ptr<XmlDocumentData> Parse(std::string_view bytes, int options) {
    Context ctxt = NewContext();
    if (!ctxt) return nullptr;
    WhitespaceDropper dropper(ctxt.get());
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                      options);
    if (doc == nullptr) return nullptr;
    auto data = std::make_shared<XmlDocumentData>(doc);
    // The parser records standalone -1 only when the text carried no declaration.
    data->HasDeclaration = doc->standalone != -1;
    return dropper.Finish(doc) ? data : nullptr;
}

}  // namespace

void Initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternal);
        // The parser refuses an element only when more than xmlParserMaxDepth are already open.
        xmlParserMaxDepth = MaxDepth - 1;
    });
}

int Options() {
    return XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
}

void Secure(_xmlSAXHandler* sax) {
    sax->internalSubset = xmlSAX2InternalSubset;
    sax->entityDecl = xmlSAX2EntityDecl;
    sax->unparsedEntityDecl = xmlSAX2UnparsedEntityDecl;
    sax->getEntity = LookUpEntity;
    sax->getParameterEntity = xmlSAX2GetParameterEntity;
    sax->externalSubset = nullptr;
    sax->resolveEntity = nullptr;
}

std::string AttributeLimitError(std::string_view bytes) {
    size_t line = AttributeLimit::FirstCrowdedLine(bytes);
    return line == 0 ? std::string() : AttributeLimit::Refusal(line);
}

std::string UnknownEncodingError(std::string_view text) {
    const std::string name(DeclaredEncoding(text));
    if (name.empty()) return {};
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name.c_str());
    if (handler != nullptr) {
        xmlCharEncCloseFunc(handler);
        return {};
    }
    return "line 1: Unsupported encoding " + name;
}

std::string TextLengthError() {
    return "A text of the document is longer than " + std::to_string(MaxTextLength) + " bytes.";
}

std::string ErrorText(_xmlParserCtxt* ctxt) {
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    if (error == nullptr || error->code == XML_ERR_OK) return "The document is not well-formed.";
    std::string text = error->message != nullptr ? error->message : "The document is not well-formed.";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return "line " + std::to_string(error->line) + ": " + text;
}

std::optional<std::string> ReadFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= INT32_MAX) {
        try {
            bytes.emplace(static_cast<size_t>(info.st_size), '\0');
            size_t done = 0;
            while (bytes && done < bytes->size()) {
                ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n > 0) {
                    done += static_cast<size_t>(n);
                } else {
                    bytes.reset();
                }
            }
        } catch (const std::bad_alloc&) {
            bytes.reset();
        }
    }
    ::close(fd);
    return bytes;
}

std::shared_ptr<XmlDocumentData> ParseFile(const std::string& path) {
    std::optional<std::string> bytes = ReadFile(path);
    return bytes ? ParseFileBytes(*bytes) : nullptr;
}

std::shared_ptr<XmlDocumentData> ParseFileBytes(std::string_view bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX) || !AttributeLimitError(bytes).empty()) return nullptr;
    return Parse(bytes, Options());
}

std::shared_ptr<XmlDocumentData> ParseText(const std::string& text) {
    if (text.size() > static_cast<size_t>(INT32_MAX) || !AttributeLimitError(text).empty() ||
        !UnknownEncodingError(text).empty()) {
        return nullptr;
    }
    return Parse(text, Options() | XML_PARSE_IGNORE_ENC);
}

}  // namespace orvex::xml::SafeParser
