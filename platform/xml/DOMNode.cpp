#include "platform/xml/DOMNode.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <vector>

#include "platform/runtime/Error.h"
#include "platform/xml/DOMAttribute.h"
#include "platform/xml/DOMElement.h"
#include "platform/xml/DOMElementWalk.h"
#include "platform/xml/DOMNamedNodeMap.h"
#include "platform/xml/DOMNodeList.h"
#include "platform/xml/XmlDocumentData.h"
#include "platform/xml/XmlErrors.h"
#include "platform/xml/XmlSerializer.h"

namespace orvex::xml {
namespace {

// A null string from the tree reads as empty.
std::string Text(const xmlChar* text) { return text != nullptr ? reinterpret_cast<const char*>(text) : ""; }

struct XPathContextDeleter {
    void operator()(xmlXPathContextPtr context) const { xmlXPathFreeContext(context); }
};
struct XPathObjectDeleter {
    void operator()(xmlXPathObjectPtr object) const { xmlXPathFreeObject(object); }
};

// Silences libxml2's XPath error reporting; a failed expression shows up as a null result instead.
void IgnoreXPathError(void*, xmlErrorPtr) {}

// The elements of a document in document order, the nodes "//*" selects: the walk, as XPath's, does not
// go into the document type or into the entity an entity reference stands for.
std::vector<_xmlNode*> Elements(const std::shared_ptr<XmlDocumentData>& data, xmlDocPtr doc) {
    std::vector<_xmlNode*> elements;
    if (doc == nullptr) return elements;
    // Each top-level node starts a walk, and a walk from anything but an element yields nothing,
    // which skips the document type, comments and processing instructions.
    for (xmlNodePtr top = doc->children; top != nullptr; top = top->next) {
        for (DOMElementWalk walk(data, top); !walk.Done(); walk.Next()) elements.push_back(walk.Native());
    }
    return elements;
}

}  // namespace

DOMNode::DOMNode(std::shared_ptr<XmlDocumentData> data, _xmlNode* node) : data_(std::move(data)), node_(node) {}

// Picks the object type by the tree node's type; null gives nullptr, so the child and sibling
// getters pass an absent link straight through.
std::shared_ptr<DOMNode> DOMNode::Wrap(const std::shared_ptr<XmlDocumentData>& data, _xmlNode* node) {
    if (node == nullptr) return nullptr;
    switch (node->type) {
        case XML_ELEMENT_NODE: return std::make_shared<DOMElement>(data, node);
        case XML_ATTRIBUTE_NODE: return std::make_shared<DOMAttribute>(data, node);
        default: return std::make_shared<DOMNode>(data, node);
    }
}

std::string DOMNode::nodeName() const {
    switch (node_->type) {
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE:
            // A prefixed namespace gives the qualified name, as in "p:a"; a default namespace or
            // none gives just the local name.
            if (node_->ns != nullptr && node_->ns->prefix != nullptr) {
                return Text(node_->ns->prefix) + ":" + Text(node_->name);
            }
            return Text(node_->name);
        case XML_PI_NODE:
        case XML_ENTITY_REF_NODE:
        // These give the target, the referenced entity's name or the document type's name.
        case XML_DTD_NODE: return Text(node_->name);
        case XML_TEXT_NODE: return "#text";
        case XML_CDATA_SECTION_NODE: return "#cdata-section";
        case XML_COMMENT_NODE: return "#comment";
        case XML_DOCUMENT_NODE: return "#document";
        case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
        // Other types, entity declarations and notations among them, have an empty name.
        default: return {};
    }
}

// The local name without the prefix that nodeName adds: for "p:a" it is "a".
std::string DOMNode::baseName() const {
    switch (node_->type) {
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE:
        case XML_PI_NODE:
        case XML_ENTITY_REF_NODE:
        case XML_DTD_NODE: return Text(node_->name);
        default: return {};
    }
}

runtime::Variant DOMNode::nodeValue() const {
    switch (node_->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
        case XML_ATTRIBUTE_NODE: return runtime::Variant(text());
        // Elements, documents and the other container types have a Null value.
        default: return runtime::Variant::Null();
    }
}

void DOMNode::nodeValue(const std::string& value) {
    switch (node_->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            // Text is stored as given: no entity in it is interpreted.
            xmlNodeSetContentLen(node_, reinterpret_cast<const xmlChar*>(value.data()), static_cast<int>(value.size()));
            return;
        // Any other type, elements included, cannot take a value.
        default: RaiseXmlError("This operation cannot be performed with a node of type " + nodeName() + ".");
    }
}

DOMNodeType DOMNode::nodeType() const {
    switch (node_->type) {
        case XML_ELEMENT_NODE: return NODE_ELEMENT;
        case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
        case XML_TEXT_NODE: return NODE_TEXT;
        case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
        case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
        case XML_ENTITY_DECL: return NODE_ENTITY;
        case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
        case XML_COMMENT_NODE: return NODE_COMMENT;
        case XML_DOCUMENT_NODE: return NODE_DOCUMENT;
        case XML_DTD_NODE:
        // Both forms of document type node map to one DOM type.
        case XML_DOCUMENT_TYPE_NODE: return NODE_DOCUMENT_TYPE;
        case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
        case XML_NOTATION_NODE: return NODE_NOTATION;
        default: return NODE_INVALID;
    }
}

bool DOMNode::hasChildNodes() const {
    // TreeNode is used, not node_, so a namespace declaration reports no children.
    xmlNodePtr tree = TreeNode();
    return tree != nullptr && tree->children != nullptr;
}

std::shared_ptr<DOMNodeList> DOMNode::childNodes() const {
    std::vector<_xmlNode*> children;
    if (xmlNodePtr tree = TreeNode()) {
        // Counting first lets the vector be sized once; the list copies the links at call time and
        // does not follow later changes.
        size_t count = 0;
        for (xmlNodePtr child = tree->children; child != nullptr; child = child->next) ++count;
        children.reserve(count);
        for (xmlNodePtr child = tree->children; child != nullptr; child = child->next) children.push_back(child);
    }
    return std::make_shared<DOMNodeList>(data_, std::move(children));
}

std::shared_ptr<DOMNode> DOMNode::firstChild() const {
    xmlNodePtr tree = TreeNode();
    return tree != nullptr ? Wrap(data_, tree->children) : nullptr;
}

std::shared_ptr<DOMNode> DOMNode::lastChild() const {
    xmlNodePtr tree = TreeNode();
    return tree != nullptr ? Wrap(data_, tree->last) : nullptr;
}

std::shared_ptr<DOMNode> DOMNode::nextSibling() const {
    xmlNodePtr tree = TreeNode();
    // An attribute's links lead to other attributes and to its element, which DOM does not treat
    // as siblings or parent, so it reports none.
    if (tree == nullptr || tree->type == XML_ATTRIBUTE_NODE) return nullptr;
    return Wrap(data_, tree->next);
}

std::shared_ptr<DOMNode> DOMNode::previousSibling() const {
    xmlNodePtr tree = TreeNode();
    if (tree == nullptr || tree->type == XML_ATTRIBUTE_NODE) return nullptr;
    return Wrap(data_, tree->prev);
}

std::shared_ptr<DOMNode> DOMNode::parentNode() const {
    xmlNodePtr tree = TreeNode();
    if (tree == nullptr || tree->type == XML_ATTRIBUTE_NODE) return nullptr;
    return Wrap(data_, tree->parent);
}

// Only element objects override this; other nodes have no attributes map.
std::shared_ptr<DOMNamedNodeMap> DOMNode::attributes() const { return nullptr; }

std::shared_ptr<DOMNode> DOMNode::appendChild(const std::shared_ptr<DOMNode>& child) {
    // A missing child raises ObjectRequired before any tree access.
    if (!child) runtime::Raise(runtime::err::ObjectRequired);
    xmlNodePtr tree = TreeNode();
    xmlNodePtr node = child->TreeNode();
    // Only elements and the document take children, and only elements, processing instructions,
    // comments and CDATA sections can be appended, so a text node raises here.
    bool containerOk = tree != nullptr && (tree->type == XML_ELEMENT_NODE || tree->type == XML_DOCUMENT_NODE);
    bool childOk = node != nullptr && (node->type == XML_ELEMENT_NODE || node->type == XML_PI_NODE ||
                                       node->type == XML_COMMENT_NODE || node->type == XML_CDATA_SECTION_NODE);
    if (!containerOk || !childOk) RaiseXmlError("This operation cannot be performed with a node of this type.");
    // Nodes of another document data object are refused, including nodes taken from this document
    // before a load.
    if (child->data_ != data_) RaiseXmlError("The node belongs to another document.");
    // The walk starts at the container itself, so appending a node to itself or to one of its
    // descendants raises.
    for (xmlNodePtr ancestor = tree; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor == node) RaiseXmlError("The node cannot be inserted below itself.");
    }
    // Unlinking first takes the node out of its old place, under a parent or unplaced, so it is
    // moved and not copied.
    xmlUnlinkNode(node);
    xmlAddChild(tree, node);
    return child;
}

std::string DOMNode::text() const {
    // An attribute's value or an element's text held in one text node is read where it lies.
    xmlNodePtr only = node_->children;
    if ((node_->type == XML_ATTRIBUTE_NODE || node_->type == XML_ELEMENT_NODE) && only != nullptr &&
        only->next == nullptr && only->type == XML_TEXT_NODE) {
        return Text(only->content);
    }
    // Otherwise libxml2 joins the text of all descendants into a new string, which is copied here
    // and then freed.
    xmlChar* content = xmlNodeGetContent(node_);
    std::string result = Text(content);
    xmlFree(content);
    return result;
}

std::string DOMNode::xml() const { return XmlSerializer::Node(node_); }

std::shared_ptr<DOMNodeList> DOMNode::selectNodes(const std::string& expression) const {
    xmlNodePtr tree = TreeNode();
    // A namespace declaration has no tree node to evaluate from.
    if (tree == nullptr) RaiseXmlError("This node cannot be the context of an XPath expression.");
    // Hosts ask for "//*" to count a document's elements (the XML viewer sizes its progress bar by it).
    // XPath would set up a context of every function and build, sort and copy a set of the nodes; the
    // walk gives the same list in a fraction of the time.
    if (expression == "//*") return std::make_shared<DOMNodeList>(data_, Elements(data_, tree->doc));
    std::unique_ptr<xmlXPathContext, XPathContextDeleter> context(xmlXPathNewContext(tree->doc));
    context->error = IgnoreXPathError;
    // Relative expressions start at this node; absolute ones still start at the document.
    context->node = tree;
    std::unique_ptr<xmlXPathObject, XPathObjectDeleter> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context.get()));
    if (!result) RaiseXmlError("The XPath expression \"" + expression + "\" cannot be evaluated.");
    // An expression with another result type, such as "count(//a)", which gives a number, is
    // refused.
    if (result->type != XPATH_NODESET) RaiseXmlError("The XPath expression \"" + expression + "\" selects no nodes.");
    std::vector<_xmlNode*> nodes;
    if (xmlNodeSetPtr set = result->nodesetval) {
        nodes.reserve(static_cast<size_t>(set->nodeNr));
        for (int i = 0; i < set->nodeNr; ++i) {
            // Namespace nodes are copies owned by the result and cannot outlive it.
            if (set->nodeTab[i]->type != XML_NAMESPACE_DECL) nodes.push_back(set->nodeTab[i]);
        }
    }
    return std::make_shared<DOMNodeList>(data_, std::move(nodes));
}

std::shared_ptr<DOMNode> DOMNode::selectSingleNode(const std::string& expression) const {
    // Builds the whole set and wraps only its first node.
    return selectNodes(expression)->item(0);
}

}  // namespace orvex::xml
