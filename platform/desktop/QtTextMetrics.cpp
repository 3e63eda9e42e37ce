#include "platform/desktop/QtTextMetrics.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include <QFontMetricsF>

#include "platform/desktop/Fonts.h"

namespace orvex::desktop {
namespace {

constexpr int32_t TwipsPerPixel = 15;

int32_t Twips(double pixels) { return static_cast<int32_t>(std::ceil(pixels)) * TwipsPerPixel; }

// The width of a line as Qt lays it out whole, in pixels.
double LaidOut(const QFontMetricsF& metrics, std::string_view line) {
    return metrics.horizontalAdvance(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

// Printable ASCII: the characters whose widths a face keeps one by one (a tab, for one, is not: its
// width depends on where it stands).
bool IsPlain(char c) { return c >= ' ' && c <= '~'; }

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

}  // namespace

// One font and what its texts measured.
class QtTextMetrics::Face {
public:
    explicit Face(const flexgrid::FontValue& font) : font_(font), metrics_(ToQFont(font)) { advances_.fill(-1); }

    const flexgrid::FontValue& Font() const { return font_; }
    double Height() const { return metrics_.height(); }

    // The line's width in pixels, as Qt lays the line out.
    double Width(std::string_view line) {
        if (const std::optional<double> sum = SumOfCharacters(line)) return *sum;
        if (const auto found = texts_.find(line); found != texts_.end()) return found->second;
        const double width = LaidOut(metrics_, line);
        if (texts_.size() < RememberedTexts) texts_.emplace(line, width);
        return width;
    }

private:
    // Texts laid out whole that a face remembers: enough for the repeated texts of a large fit.
    static constexpr size_t RememberedTexts = 65536;
    enum class Pair : uint8_t { Unknown, Adds, Joins };

    // The sum of the widths of the line's characters, when they are all plain and no two neighbours join.
    std::optional<double> SumOfCharacters(std::string_view line) {
        double sum = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            if (!IsPlain(line[i])) return std::nullopt;
            if (i > 0 && !Adds(line[i - 1], line[i])) return std::nullopt;
            sum += Advance(line[i]);
        }
        return sum;
    }
    double Advance(char c) {
        double& advance = advances_[static_cast<unsigned char>(c)];
        if (advance < 0) advance = LaidOut(metrics_, std::string_view(&c, 1));
        return advance;
    }
    // Whether the two characters laid out side by side are exactly as wide as each alone.
    bool Adds(char a, char b) {
        Pair& pair = pairs_[static_cast<unsigned char>(a) * 128 + static_cast<unsigned char>(b)];
        if (pair == Pair::Unknown) {
            const char both[] = {a, b};
            pair = LaidOut(metrics_, std::string_view(both, 2)) == Advance(a) + Advance(b) ? Pair::Adds : Pair::Joins;
        }
        return pair == Pair::Adds;
    }

    flexgrid::FontValue font_;
    QFontMetricsF metrics_;
    std::array<double, 128> advances_;  // of each plain character, -1 until measured
    std::array<Pair, 128 * 128> pairs_{};
    std::unordered_map<std::string, double, TextHash, std::equal_to<>> texts_;
};

QtTextMetrics::QtTextMetrics() : owner_(std::this_thread::get_id()) {}

QtTextMetrics::~QtTextMetrics() = default;

QtTextMetrics::Face& QtTextMetrics::FaceOf(const flexgrid::FontValue& font) const {
    if (last_ && last_->Font() == font) return *last_;
    for (const std::unique_ptr<Face>& face : faces_) {
        if (face->Font() == font) return *(last_ = face.get());
    }
    return *(last_ = faces_.emplace_back(std::make_unique<Face>(font)).get());
}

int32_t QtTextMetrics::TextWidth(const flexgrid::FontValue& font, std::string_view line) const {
    if (std::this_thread::get_id() != owner_) return Twips(LaidOut(QFontMetricsF(ToQFont(font)), line));
    return Twips(FaceOf(font).Width(line));
}

int32_t QtTextMetrics::LineHeight(const flexgrid::FontValue& font) const {
    if (std::this_thread::get_id() != owner_) return Twips(QFontMetricsF(ToQFont(font)).height());
    return Twips(FaceOf(font).Height());
}

}  // namespace orvex::desktop
