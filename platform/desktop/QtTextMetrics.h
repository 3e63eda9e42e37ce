#pragma once
#include "platform/flexgrid/TextMetrics.h"

namespace orvex::desktop {

// Text measured with the real font, as the desktop draws it: AutoSize and word-wrapped row heights
// then fit what the person sees. Twips at 15 a pixel, as the grid counts them.
class QtTextMetrics : public flexgrid::TextMetrics {
public:
    int32_t TextWidth(const flexgrid::FontValue& font, std::string_view line) const override;
    int32_t LineHeight(const flexgrid::FontValue& font) const override;
};

}  // namespace orvex::desktop
