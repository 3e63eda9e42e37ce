#pragma once
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/runtime/Object.h"

struct _xmlNode;

namespace orvex::xml {

class DOMNode;
class XmlDocumentData;

// An ordered list of nodes (children, or what an XPath expression selected), fixed when it is made.
class DOMNodeList : public runtime::Object {
public:
    DOMNodeList(std::shared_ptr<XmlDocumentData> data, std::vector<_xmlNode*> nodes);

    int32_t length() const { return static_cast<int32_t>(nodes_.size()); }
    // The node at a position from 0; nullptr outside the list.
    std::shared_ptr<DOMNode> item(int32_t index) const;

    // For each over the list, in order.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::shared_ptr<DOMNode>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        Iterator(const DOMNodeList* list, int32_t index) : list_(list), index_(index) {}
        value_type operator*() const { return list_->item(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const DOMNodeList* list_;
        int32_t index_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, length()); }

private:
    std::shared_ptr<XmlDocumentData> data_;
    std::vector<_xmlNode*> nodes_;
};

}  // namespace orvex::xml
