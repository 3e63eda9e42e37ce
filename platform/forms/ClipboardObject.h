#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace orvex::forms {

inline constexpr int32_t vbCFText = 1;
inline constexpr int32_t vbCFRTF = -16639;

// The clipboard, shared by every window of the program: text by format.
class ClipboardObject {
public:
    void Clear() { texts_.clear(); }
    void SetText(std::string text, int32_t format = vbCFText) { texts_[format] = std::move(text); }
    // The text of that format, or the empty text.
    std::string GetText(int32_t format = vbCFText) const;
    bool GetFormat(int32_t format) const { return texts_.contains(format); }

private:
    std::map<int32_t, std::string> texts_;
};

}  // namespace orvex::forms
