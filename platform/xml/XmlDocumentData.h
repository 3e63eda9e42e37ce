#pragma once
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace orvex::xml {

// One parsed or built tree. Every node object of a document shares it, so the tree lives as long as
// any of its nodes is held, also after the document object has loaded another tree. Nodes created by
// the document and never attached to its tree are freed with it.
class XmlDocumentData {
public:
    explicit XmlDocumentData(_xmlDoc* doc);
    ~XmlDocumentData();
    XmlDocumentData(const XmlDocumentData&) = delete;
    XmlDocumentData& operator=(const XmlDocumentData&) = delete;

    _xmlDoc* Doc() const { return doc_; }
    // Remembers a node created for this tree, so that it is freed if it is never attached.
    void Adopt(_xmlNode* node) { created_.push_back(node); }

    // Whether the text began with an XML declaration; the document's xml then starts with one.
    bool HasDeclaration = false;

private:
    _xmlDoc* doc_;
    std::vector<_xmlNode*> created_;
};

}  // namespace orvex::xml
