#pragma once
#include <cstdint>
#include <memory>

struct _xmlNode;

namespace orvex::xml {

class DOMNode;
class XmlDocumentData;

// The elements of a tree from a root element on, in document order, found through the tree's own links:
// nothing waits on a list or on the call stack, so a document nested as deep as the parser allows is
// walked like a flat one. Text, comments and the other nodes between elements are passed over without
// node objects; an element gets one only when asked for.
class DOMElementWalk {
public:
    // A walk over nothing when the root is no element.
    explicit DOMElementWalk(const DOMNode& root);
    DOMElementWalk(std::shared_ptr<XmlDocumentData> data, _xmlNode* root);

    // Whether the walk has passed the root's last descendant.
    bool Done() const { return element_ == nullptr; }
    void Next();

    // The element reached, as a node object and as the tree's node.
    std::shared_ptr<DOMNode> Element() const;
    _xmlNode* Native() const { return element_; }
    // How far below the root it lies.
    int32_t Depth() const { return depth_; }
    // The length of its attributes map: namespace declarations and attributes.
    int32_t AttributeCount() const;

private:
    std::shared_ptr<XmlDocumentData> data_;
    _xmlNode* root_;
    _xmlNode* element_;
    int32_t depth_ = 0;
};

}  // namespace orvex::xml
