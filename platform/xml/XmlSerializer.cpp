#include "platform/xml/XmlSerializer.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <memory>

#include "platform/xml/XmlDocumentData.h"

namespace orvex::xml::XmlSerializer {
namespace {

struct BufferDeleter {
    void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};

void Append(std::string& out, xmlNodePtr node) {
    std::unique_ptr<xmlBuffer, BufferDeleter> buffer(xmlBufferCreate());
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    xmlSaveTree(save, node);
    xmlSaveClose(save);
    out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
               static_cast<size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace

std::string Node(_xmlNode* node) {
    std::string out;
    Append(out, node);
    return out;
}

std::string Document(const XmlDocumentData& data) {
    std::string out;
    xmlDocPtr doc = data.Doc();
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
