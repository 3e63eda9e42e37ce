#pragma once
#include "platform/forms/ClipboardObject.h"

namespace orvex::desktop {

// The desktop's clipboard behind the Clipboard object: text as plain text, vbCFRTF as "text/rtf",
// any other format under a type of its own. Setting one format keeps the others the clipboard holds,
// as the Clipboard object does.
class DesktopClipboard : public forms::ClipboardStore {
public:
    void Clear() override;
    void SetText(int32_t format, const std::string& text) override;
    std::optional<std::string> GetText(int32_t format) const override;
};

}  // namespace orvex::desktop
