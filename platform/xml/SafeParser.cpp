#include "platform/xml/SafeParser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/xml/XmlDocumentData.h"

namespace orvex::xml::SafeParser {
namespace {

// No entity, DTD or schema is ever fetched from outside, whatever a document names.
xmlParserInputPtr RefuseExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void StopParse(void* ctx) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    ctxt->wellFormed = 0;
    xmlStopParser(ctxt);
}

void RefuseEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) { StopParse(ctx); }
void RefuseUnparsedEntityDecl(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
    StopParse(ctx);
}

bool IsWhitespace(const xmlChar* text) {
    if (text == nullptr) return true;
    for (; *text != 0; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    }
    return true;
}

// xml:space on an element: 1 preserve, 0 default, -1 not given (inherit).
int SpaceSetting(xmlNodePtr element) {
    for (xmlAttrPtr attr = element->properties; attr != nullptr; attr = attr->next) {
        if (attr->ns == nullptr || attr->ns->prefix == nullptr) continue;
        if (std::strcmp(reinterpret_cast<const char*>(attr->ns->prefix), "xml") != 0) continue;
        if (std::strcmp(reinterpret_cast<const char*>(attr->name), "space") != 0) continue;
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr));
        int setting = value != nullptr && std::strcmp(reinterpret_cast<char*>(value), "preserve") == 0 ? 1 : 0;
        xmlFree(value);
        return setting;
    }
    return -1;
}

// Drops whitespace-only text nodes below elements that do not preserve space.
void DropWhitespaceText(xmlDocPtr doc) {
    std::vector<std::pair<xmlNodePtr, bool>> pending;  // element, preserve
    for (xmlNodePtr node = doc->children; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) pending.emplace_back(node, false);
    }
    while (!pending.empty()) {
        auto [element, inherited] = pending.back();
        pending.pop_back();
        int setting = element->properties != nullptr ? SpaceSetting(element) : -1;
        bool preserve = setting == -1 ? inherited : setting == 1;
        xmlNodePtr child = element->children;
        while (child != nullptr) {
            xmlNodePtr next = child->next;
            if (child->type == XML_ELEMENT_NODE) {
                pending.emplace_back(child, preserve);
            } else if (!preserve && child->type == XML_TEXT_NODE && IsWhitespace(child->content)) {
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            }
            child = next;
        }
    }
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

std::shared_ptr<XmlDocumentData> Finish(xmlDocPtr doc) {
    if (doc == nullptr) return nullptr;
    auto data = std::make_shared<XmlDocumentData>(doc);
    // The parser records standalone -1 only when the text carried no declaration.
    data->HasDeclaration = doc->standalone != -1;
    DropWhitespaceText(doc);
    return data;
}

}  // namespace

void Initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternal);
    });
}

int Options() { return XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT; }

void Secure(_xmlSAXHandler* sax) {
    sax->entityDecl = RefuseEntityDecl;
    sax->unparsedEntityDecl = RefuseUnparsedEntityDecl;
    sax->externalSubset = nullptr;
    sax->resolveEntity = nullptr;
}

std::string ErrorText(_xmlParserCtxt* ctxt) {
    if (ctxt->errNo == XML_ERR_USER_STOP) return "The document declares entities, which are not accepted.";
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    if (error == nullptr || error->code == XML_ERR_OK) return "The document is not well-formed.";
    std::string text = error->message != nullptr ? error->message : "The document is not well-formed.";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return "line " + std::to_string(error->line) + ": " + text;
}

std::shared_ptr<XmlDocumentData> ParseFile(const std::string& path) {
    Context ctxt = NewContext();
    if (!ctxt) return nullptr;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    // Only a regular file is a document: a folder, a pipe or a device is refused before any read.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    xmlDocPtr doc = xmlCtxtReadFd(ctxt.get(), fd, path.c_str(), nullptr, Options());
    ::close(fd);
    return Finish(doc);
}

std::shared_ptr<XmlDocumentData> ParseText(const std::string& text) {
    Context ctxt = NewContext();
    if (!ctxt || text.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                      Options() | XML_PARSE_IGNORE_ENC);
    return Finish(doc);
}

}  // namespace orvex::xml::SafeParser
