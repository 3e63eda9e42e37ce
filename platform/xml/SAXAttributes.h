#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex::xml {

// The attributes of one start tag, as the SAX reader reports them. The texts are valid only during the
// content handler's call that receives them.
class SAXAttributes {
public:
    struct Attribute {
        std::string_view URI;
        std::string_view LocalName;
        std::string_view QName;
        std::string_view Value;
    };

    int32_t length() const { return static_cast<int32_t>(attributes_.size()); }
    // Position from 0; error 5 outside the list.
    std::string_view getURI(int32_t index) const { return At(index).URI; }
    std::string_view getLocalName(int32_t index) const { return At(index).LocalName; }
    std::string_view getQName(int32_t index) const { return At(index).QName; }
    std::string_view getValue(int32_t index) const { return At(index).Value; }

    void Clear() { attributes_.clear(); }
    void Add(Attribute attribute) { attributes_.push_back(attribute); }

private:
    const Attribute& At(int32_t index) const;

    std::vector<Attribute> attributes_;
};

}  // namespace orvex::xml
