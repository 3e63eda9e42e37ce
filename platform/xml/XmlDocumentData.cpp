#include "platform/xml/XmlDocumentData.h"

#include <libxml/tree.h>

namespace orvex::xml {

XmlDocumentData::XmlDocumentData(_xmlDoc* doc) : doc_(doc) {
    // Text is held and written in UTF-8, so nothing needs character references when written.
    xmlFree(const_cast<xmlChar*>(doc_->encoding));
    doc_->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
}

XmlDocumentData::~XmlDocumentData() {
    // Collect the detached roots first: freeing one frees the created nodes appended below it.
    std::vector<xmlNodePtr> detached;
    for (xmlNodePtr node : created_) {
        if (node->parent == nullptr) detached.push_back(node);
    }
    for (xmlNodePtr node : detached) xmlFreeNode(node);
    xmlFreeDoc(doc_);
}

}  // namespace orvex::xml
