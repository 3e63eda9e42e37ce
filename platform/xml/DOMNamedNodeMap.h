#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"

struct _xmlNode;
struct _xmlNs;

namespace orvex::xml {

class DOMNode;
class XmlDocumentData;

// The attributes of an element when it was asked for them: its namespace declarations ("xmlns", "xmlns:p") first,
// in the order written, then its other attributes in the order written.
class DOMNamedNodeMap : public runtime::Object {
public:
    DOMNamedNodeMap(std::shared_ptr<XmlDocumentData> data, _xmlNode* element);

    int32_t length() const { return static_cast<int32_t>(entries_.size()); }
    // The attribute at a position from 0; nullptr outside the map.
    std::shared_ptr<DOMNode> item(int32_t index) const;
    // The attribute of that qualified name, or nullptr.
    std::shared_ptr<DOMNode> getNamedItem(const std::string& name) const;

    // The length of an element's map, without making it.
    static int32_t Count(const _xmlNode* element);

private:
    std::shared_ptr<XmlDocumentData> data_;
    _xmlNode* element_;
    // Each entry is a namespace declaration (first) or an attribute node (second).
    std::vector<std::pair<_xmlNs*, _xmlNode*>> entries_;
};

}  // namespace orvex::xml
