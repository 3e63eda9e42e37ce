#include "platform/xml/XmlSerializer.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml/DOMElementWalk.h"
#include "platform/xml/XmlDocumentData.h"
#include "platform/xml/XmlEscape.h"

namespace orvex::xml::XmlSerializer {
namespace {

// The library writes the URI of a namespace declaration between quotes as it is held, so a URI with "&"
// or "<" would be written as text no parser reads, and one with a line end or tab would read back
// changed. While the tree below a node is written, each such URI is held in its escaped form; the URIs
// are put back when the writing is done.
class EscapedNamespaceURIs {
public:
    explicit EscapedNamespaceURIs(xmlNodePtr top) {
        xmlNodePtr root = top->type == XML_DOCUMENT_NODE ? xmlDocGetRootElement(top->doc) : top;
        for (DOMElementWalk walk(nullptr, root); !walk.Done(); walk.Next()) {
            for (xmlNsPtr ns = walk.Native()->nsDef; ns != nullptr; ns = ns->next) Escape(ns);
        }
    }
    ~EscapedNamespaceURIs() {
        for (auto& [ns, uri] : held_) {
            xmlFree(const_cast<xmlChar*>(ns->href));
            ns->href = uri;
        }
    }
    EscapedNamespaceURIs(const EscapedNamespaceURIs&) = delete;
    EscapedNamespaceURIs& operator=(const EscapedNamespaceURIs&) = delete;

private:
    void Escape(xmlNsPtr ns) {
        if (ns->href == nullptr) return;
        const std::string_view uri(reinterpret_cast<const char*>(ns->href));
        std::string escaped;
        AppendEscaped(escaped, uri, EscapeFor::AttributeValue);
        if (escaped == uri) return;
        held_.emplace_back(ns, ns->href);
        ns->href = xmlStrdup(reinterpret_cast<const xmlChar*>(escaped.c_str()));
    }

    std::vector<std::pair<xmlNsPtr, const xmlChar*>> held_;  // each changed declaration and its own URI
};

// The library writes straight onto the end of the text, so a large tree is held once more as text and
// not also in a buffer of the library's own. No exception may pass through the library: a text that
// cannot grow stops the writing, and the failure is raised once the library has let go.
struct TextSink {
    std::string& Out;
    bool OutOfMemory = false;

    static int Write(void* context, const char* bytes, int length) {
        auto* sink = static_cast<TextSink*>(context);
        try {
            sink->Out.append(bytes, static_cast<size_t>(length));
        } catch (const std::bad_alloc&) {
            sink->OutOfMemory = true;
            return -1;
        }
        return length;
    }
};

void Append(std::string& out, xmlNodePtr node) {
    TextSink sink{out};
    xmlSaveCtxtPtr save = xmlSaveToIO(TextSink::Write, nullptr, &sink, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    xmlSaveTree(save, node);
    xmlSaveClose(save);
    if (sink.OutOfMemory) throw std::bad_alloc();
}

}  // namespace

std::string Node(_xmlNode* node) {
    std::string out;
    EscapedNamespaceURIs escaped(node);
    Append(out, node);
    return out;
}

std::string Document(const XmlDocumentData& data) {
    std::string out;
    xmlDocPtr doc = data.Doc();
    EscapedNamespaceURIs escaped(reinterpret_cast<xmlNodePtr>(doc));
    if (data.HasDeclaration) {
        out += "<?xml version=\"1.0\"";
        if (doc->standalone == 1) out += " standalone=\"yes\"";
        if (doc->standalone == 0) out += " standalone=\"no\"";
        out += "?>\r\n";
    }
    for (xmlNodePtr node = doc->children; node != nullptr; node = node->next) {
        Append(out, node);
        out += "\r\n";
    }
    return out;
}

}  // namespace orvex::xml::XmlSerializer
