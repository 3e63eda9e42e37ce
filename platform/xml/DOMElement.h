#pragma once
#include <memory>
#include <string>

#include "platform/xml/DOMNode.h"

namespace orvex::xml {

class DOMElement : public DOMNode {
public:
    using DOMNode::DOMNode;

    std::string tagName() const { return nodeName(); }
    // The value of the attribute of that qualified name, or Null when the element has none.
    runtime::Variant getAttribute(const std::string& name) const;
    // Adds the attribute, or replaces the value of the one the element already has. A name that is no
    // valid XML name raises an error and changes nothing.
    void setAttribute(const std::string& name, const std::string& value);

    std::shared_ptr<DOMNamedNodeMap> attributes() const override;
};

}  // namespace orvex::xml
