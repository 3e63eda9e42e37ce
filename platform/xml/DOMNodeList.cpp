/*
 * Keeps tree nodes with their document's data and wraps one into a node object on request.
 */
#include "platform/xml/DOMNodeList.h"

#include "platform/xml/DOMNode.h"

namespace orvex::xml {

DOMNodeList::DOMNodeList(std::shared_ptr<XmlDocumentData> data, std::vector<_xmlNode*> nodes)
    : data_(std::move(data)), nodes_(std::move(nodes)) {}

std::shared_ptr<DOMNode> DOMNodeList::item(int32_t index) const {
    if (index < 0 || index >= length()) return nullptr;
    // Each call wraps anew, so two calls for one index give two objects.
    return DOMNode::Wrap(data_, nodes_[static_cast<size_t>(index)]);
}

}  // namespace orvex::xml
