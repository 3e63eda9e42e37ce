#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orvex::forms {

inline constexpr int32_t vbCFText = 1;
inline constexpr int32_t vbCFRTF = -16639;

// Where the clipboard's texts live when not in the program itself: a driver on a real desktop puts
// the desktop's clipboard behind the Clipboard object, so what the program copies pastes elsewhere.
class ClipboardStore {
public:
    virtual ~ClipboardStore() = default;
    virtual void Clear() = 0;
    virtual void SetText(int32_t format, const std::string& text) = 0;
    // The text of that format, or nothing when the clipboard holds none.
    virtual std::optional<std::string> GetText(int32_t format) const = 0;
};

// The clipboard, shared by every window of the program: text by format, kept in the program unless a
// store is set.
class ClipboardObject {
public:
    void Clear();
    void SetText(std::string text, int32_t format = vbCFText);
    // The text of that format, or the empty text.
    std::string GetText(int32_t format = vbCFText) const;
    bool GetFormat(int32_t format) const;

    // Puts a store behind the clipboard (nullptr: the program's own texts again).
    void Store(std::shared_ptr<ClipboardStore> store) { store_ = std::move(store); }

private:
    std::map<int32_t, std::string> texts_;
    std::shared_ptr<ClipboardStore> store_;
};

}  // namespace orvex::forms
