#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/runtime/Variant.h"

struct _xmlNode;

namespace orvex::xml {

class XmlDocumentData;
class DOMNodeList;
class DOMNamedNodeMap;

// The node types, numbered as the DOM numbers them.
enum DOMNodeType : int32_t {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

// A node of a document tree. Node objects are views: asking twice for the same node gives two objects
// on one node, and every object keeps its tree alive.
class DOMNode : public runtime::Object {
public:
    DOMNode(std::shared_ptr<XmlDocumentData> data, _xmlNode* node);

    // The right node object for a tree node (element, attribute or plain node); nullptr for none.
    static std::shared_ptr<DOMNode> Wrap(const std::shared_ptr<XmlDocumentData>& data, _xmlNode* node);

    // Qualified name ("p:name"), a PI's target, or "#text", "#comment", "#cdata-section", "#document".
    virtual std::string nodeName() const;
    // The name without its prefix; empty for nodes without a name.
    virtual std::string baseName() const;
    // Text of attributes, text, CDATA, comments and PIs; Null for elements and documents.
    virtual runtime::Variant nodeValue() const;
    // Error for elements and documents, which have no value.
    virtual void nodeValue(const std::string& value);
    virtual DOMNodeType nodeType() const;
    bool hasChildNodes() const;
    // The children at the moment of the call, in order.
    std::shared_ptr<DOMNodeList> childNodes() const;
    std::shared_ptr<DOMNode> firstChild() const;
    std::shared_ptr<DOMNode> lastChild() const;
    // Siblings and parent; attributes have none.
    std::shared_ptr<DOMNode> nextSibling() const;
    std::shared_ptr<DOMNode> previousSibling() const;
    std::shared_ptr<DOMNode> parentNode() const;
    // An element's attributes, namespace declarations first; nullptr for other nodes.
    virtual std::shared_ptr<DOMNamedNodeMap> attributes() const;
    // Moves or adds the node (of the same document) as the last child; returns it.
    virtual std::shared_ptr<DOMNode> appendChild(const std::shared_ptr<DOMNode>& child);
    // The text of the node and everything below it.
    virtual std::string text() const;
    // The node written as XML.
    virtual std::string xml() const;
    // The nodes an XPath expression selects from this node, in document order.
    std::shared_ptr<DOMNodeList> selectNodes(const std::string& expression) const;
    std::shared_ptr<DOMNode> selectSingleNode(const std::string& expression) const;

    _xmlNode* Native() const { return node_; }
    const std::shared_ptr<XmlDocumentData>& Data() const { return data_; }

protected:
    // The tree node that children and siblings hang on; nullptr for nodes outside the tree.
    virtual _xmlNode* TreeNode() const { return node_; }

    std::shared_ptr<XmlDocumentData> data_;
    _xmlNode* node_;
};

}  // namespace orvex::xml
