/*
 * Steps through a subtree in preorder with one pointer and a depth counter. It moves down to a
 * first child element, or else across to the next sibling element of the current node or of its
 * nearest ancestor below the root.
 */
#include "platform/xml/DOMElementWalk.h"

#include <libxml/tree.h>

#include <utility>

#include "platform/xml/DOMNamedNodeMap.h"
#include "platform/xml/DOMNode.h"

namespace orvex::xml {
namespace {

// The first element among a node and the siblings after it.
xmlNodePtr FirstElement(xmlNodePtr node) {
    while (node != nullptr && node->type != XML_ELEMENT_NODE) node = node->next;
    return node;
}

}  // namespace

DOMElementWalk::DOMElementWalk(const DOMNode& root) : DOMElementWalk(root.Data(), root.Native()) {}

// A null or non-element root leaves element_ null, so Done holds from the start.
DOMElementWalk::DOMElementWalk(std::shared_ptr<XmlDocumentData> data, _xmlNode* root)
    : data_(std::move(data)),
      root_(root != nullptr && root->type == XML_ELEMENT_NODE ? root : nullptr),
      element_(root_) {}

void DOMElementWalk::Next() {
    if (xmlNodePtr child = FirstElement(element_->children)) {
        element_ = child;
        ++depth_;
        return;
    }
    // Climbing stops at the root, so its own siblings are never visited: for root R with children
    // A (holding A1) and B, Next from A1 climbs to A at depth 1 and moves on to B.
    for (; element_ != root_; element_ = element_->parent, --depth_) {
        if (xmlNodePtr sibling = FirstElement(element_->next)) {
            element_ = sibling;
            return;
        }
    }
    element_ = nullptr;
}

std::shared_ptr<DOMNode> DOMElementWalk::Element() const { return DOMNode::Wrap(data_, element_); }

int32_t DOMElementWalk::AttributeCount() const { return DOMNamedNodeMap::Count(element_); }

}  // namespace orvex::xml
