#include "platform/desktop/QtTextMetrics.h"

#include <cmath>

#include <QFontMetricsF>

#include "platform/desktop/Fonts.h"

namespace orvex::desktop {
namespace {

constexpr double TwipsPerPixel = 15;

}  // namespace

int32_t QtTextMetrics::TextWidth(const flexgrid::FontValue& font, std::string_view line) const {
    QFontMetricsF metrics(ToQFont(font));
    const double pixels = metrics.horizontalAdvance(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    return static_cast<int32_t>(std::ceil(pixels)) * static_cast<int32_t>(TwipsPerPixel);
}

int32_t QtTextMetrics::LineHeight(const flexgrid::FontValue& font) const {
    QFontMetricsF metrics(ToQFont(font));
    return static_cast<int32_t>(std::ceil(metrics.height())) * static_cast<int32_t>(TwipsPerPixel);
}

}  // namespace orvex::desktop
