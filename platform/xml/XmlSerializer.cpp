#include "platform/xml/XmlSerializer.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <exception>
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

// The library hands its text over in pieces of a few kilobytes, so a large tree is held once more as
// text at most, and not also in a buffer of the library's own. No exception may pass through the library:
// a writer that fails stops the writing, and its exception is raised once the library has let go.
struct PieceSink {
    const PieceWriter& Write;
    std::exception_ptr Failure;

    static int Take(void* context, const char* bytes, int length) {
        auto* sink = static_cast<PieceSink*>(context);
        if (sink->Failure) return -1;
        try {
            sink->Write(std::string_view(bytes, static_cast<size_t>(length)));
        } catch (...) {
            sink->Failure = std::current_exception();
            return -1;
        }
        return length;
    }
};

void Write(const PieceWriter& write, xmlNodePtr node) {
    PieceSink sink{write, nullptr};
    xmlSaveCtxtPtr save = xmlSaveToIO(PieceSink::Take, nullptr, &sink, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    xmlSaveTree(save, node);
    xmlSaveClose(save);
    if (sink.Failure) std::rethrow_exception(sink.Failure);
}

// A writer that appends each piece to the text.
PieceWriter Appending(std::string& out) {
    return [&out](std::string_view piece) { out.append(piece); };
}

}  // namespace

std::string Node(_xmlNode* node) {
    std::string out;
    EscapedNamespaceURIs escaped(node);
    Write(Appending(out), node);
    return out;
}

std::string Document(const XmlDocumentData& data) {
    std::string out;
    Document(data, Appending(out));
    return out;
}

void Document(const XmlDocumentData& data, const PieceWriter& write) {
    xmlDocPtr doc = data.Doc();
    EscapedNamespaceURIs escaped(reinterpret_cast<xmlNodePtr>(doc));
    if (data.HasDeclaration) {
        write(doc->standalone == 1   ? "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
              : doc->standalone == 0 ? "<?xml version=\"1.0\" standalone=\"no\"?>\r\n"
                                     : "<?xml version=\"1.0\"?>\r\n");
    }
    for (xmlNodePtr node = doc->children; node != nullptr; node = node->next) {
        Write(write, node);
        write("\r\n");
    }
}

}  // namespace orvex::xml::XmlSerializer
