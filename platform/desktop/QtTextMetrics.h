#pragma once
#include <memory>
#include <thread>
#include <vector>

#include "platform/flexgrid/TextMetrics.h"

namespace orvex::desktop {

// Text measured with the real font, as the desktop draws it: AutoSize and word-wrapped row heights
// then fit what the person sees. Twips at 15 a pixel, as the grid counts them.
//
// A fit measures every cell of its columns, a million rows of them after a large load, so on the thread
// that made the metrics (the one Qt draws on) each font is resolved once and keeps what its texts
// measured: the width of each plain character, whether two of them side by side are as wide as the two
// apart (no kerning or ligature joins them), and the widths of the texts Qt had to lay out whole. A
// text of such characters is as wide as the sum of theirs; only a text holding a pair that joins, or
// characters beyond plain ASCII, is laid out by Qt, once. Every width is the one Qt's own layout of the
// text gives. Other threads measure each text through Qt as it comes.
class QtTextMetrics : public flexgrid::TextMetrics {
public:
    QtTextMetrics();
    ~QtTextMetrics() override;
    QtTextMetrics(const QtTextMetrics&) = delete;
    QtTextMetrics& operator=(const QtTextMetrics&) = delete;

    int32_t TextWidth(const flexgrid::FontValue& font, std::string_view line) const override;
    int32_t LineHeight(const flexgrid::FontValue& font) const override;

private:
    class Face;
    // The face of the font, made on first use; on the owning thread only.
    Face& FaceOf(const flexgrid::FontValue& font) const;

    std::thread::id owner_;
    mutable std::vector<std::unique_ptr<Face>> faces_;
    mutable Face* last_ = nullptr;  // the face asked for last: a fit asks for one font many times over
};

}  // namespace orvex::desktop
