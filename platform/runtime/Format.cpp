#include "platform/runtime/Format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::runtime {
namespace {

constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
constexpr const char* DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// ASCII letters compared without letter case: format names and tokens are ASCII.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

bool StartsWithLetters(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameLetters(text.substr(0, prefix.size()), prefix);
}

// The custom format behind a named one, or nullopt for a custom format.
std::optional<std::string_view> NamedFormat(std::string_view format) {
    static constexpr std::pair<std::string_view, std::string_view> named[] = {
        {"currency", "$#,##0.00;($#,##0.00)"},
        {"fixed", "0.00"},
        {"standard", "#,##0.00"},
        {"percent", "0.00%"},
        {"scientific", "0.00E+00"},
        {"long date", "dddd, mmmm d, yyyy"},
        {"medium date", "dd-mmm-yy"},
        {"short date", "m/d/yyyy"},
        {"long time", "h:nn:ss AM/PM"},
        {"medium time", "hh:nn AM/PM"},
        {"short time", "hh:nn"},
    };
    for (const auto& [name, custom] : named)
        if (SameLetters(format, name)) return custom;
    return std::nullopt;
}

// Walks a format, handing each character to `visit` with whether it is literal text (quoted or escaped).
template <class Visit>
void Scan(std::string_view format, Visit visit) {
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '"') {
            size_t end = format.find('"', i + 1);
            if (end == std::string_view::npos) end = format.size();
            for (size_t j = i + 1; j < end; ++j) visit(j, true);
            i = end;
        } else if (format[i] == '\\' && i + 1 < format.size()) {
            visit(++i, true);
        } else {
            visit(i, false);
        }
    }
}

std::vector<std::string_view> Sections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    Scan(format, [&](size_t i, bool literal) {
        if (!literal && format[i] == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    });
    sections.push_back(format.substr(start));
    return sections;
}

bool HasDigitPlaceholder(std::string_view format) {
    bool found = false;
    Scan(format, [&](size_t i, bool literal) { found = found || (!literal && (format[i] == '0' || format[i] == '#')); });
    return found;
}

// ---- dates ----

struct DateToken {
    char Letter = 0;  // d m y h n s w q c t, 'p' for a morning/afternoon designator, 0 for literal text
    int Count = 0;
    std::string Text;  // literal text, or the designator's form ("AM/PM", "am/pm", "A/P", "a/p", "AMPM")
};

std::vector<DateToken> DateTokens(std::string_view format) {
    std::vector<DateToken> tokens;
    auto literal = [&](std::string_view text) {
        if (tokens.empty() || tokens.back().Letter != 0) tokens.push_back({});
        tokens.back().Text += text;
    };
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        char lower = static_cast<char>(c | 0x20);
        std::string_view rest = format.substr(i);
        if (c == '"') {
            size_t end = format.find('"', i + 1);
            if (end == std::string_view::npos) end = format.size();
            literal(format.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\' && i + 1 < format.size()) {
            literal(format.substr(i + 1, 1));
            i += 2;
        } else if (StartsWithLetters(rest, "am/pm") || StartsWithLetters(rest, "ampm")) {
            size_t length = rest[2] == '/' ? 5 : 4;
            tokens.push_back({'p', 0, std::string(rest.substr(0, length))});
            i += length;
        } else if (StartsWithLetters(rest, "a/p")) {
            tokens.push_back({'p', 0, std::string(rest.substr(0, 3))});
            i += 3;
        } else if (std::string_view("dmyhnswqct").find(lower) != std::string_view::npos) {
            int count = 0;
            while (i < format.size() && (format[i] | 0x20) == lower) ++count, ++i;
            tokens.push_back({lower, count, {}});
        } else {
            literal(format.substr(i, 1));
            ++i;
        }
    }
    // "m" and "mm" are minutes right after an hour or right before seconds.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].Letter != 'm' || tokens[i].Count > 2) continue;
        auto neighbour = [&](size_t from, int step) -> char {
            for (size_t j = from + step; j < tokens.size(); j += step)
                if (tokens[j].Letter != 0) return tokens[j].Letter;
            return 0;
        };
        if ((i > 0 && neighbour(i, -1) == 'h') || neighbour(i, 1) == 's') tokens[i].Letter = 'n';
    }
    return tokens;
}

bool HasDateToken(const std::vector<DateToken>& tokens) {
    for (const DateToken& token : tokens)
        if (token.Letter != 0) return true;
    return false;
}

std::string Padded(int value, int width) {
    std::string text = std::to_string(value);
    return text.size() < static_cast<size_t>(width) ? std::string(width - text.size(), '0') + text : text;
}

std::string FormatDate(double serial, const std::vector<DateToken>& tokens);

std::string FormatDate(double serial, std::string_view format);

std::string DateTokenText(const DateToken& token, double serial, const DateParts& p, bool twelveHour) {
    Variant date(OleDate{serial});
    int count = token.Count;
    switch (token.Letter) {
        case 0: return token.Text;
        case 'd':
            if (count <= 2) return Padded(p.Day, count);
            if (count == 3) return std::string(DayNames[Weekday(date) - 1]).substr(0, 3);
            if (count == 4) return DayNames[Weekday(date) - 1];
            return FormatDate(serial, count == 5 ? "m/d/yyyy" : "dddd, mmmm d, yyyy");
        case 'm':
            if (count <= 2) return Padded(p.Month, count);
            return count == 3 ? std::string(MonthNames[p.Month - 1]).substr(0, 3) : MonthNames[p.Month - 1];
        case 'y':
            if (count == 1 || count == 3) {
                int dayOfYear = static_cast<int>(DateDiff("d", Variant(DateSerial(p.Year, 1, 1)), date)) + 1;
                return count == 1 ? std::to_string(dayOfYear) : Padded(p.Year % 100, 2) + std::to_string(dayOfYear);
            }
            return count == 2 ? Padded(p.Year % 100, 2) : std::to_string(p.Year);
        case 'h': {
            int hour = twelveHour ? (p.Hour % 12 == 0 ? 12 : p.Hour % 12) : p.Hour;
            return Padded(hour, std::min(count, 2));
        }
        case 'n': return Padded(p.Minute, std::min(count, 2));
        case 's': return Padded(p.Second, std::min(count, 2));
        case 'w':
            if (count == 1) return std::to_string(Weekday(date));
            return std::to_string(DateDiff("ww", Variant(DateSerial(p.Year, 1, 1)), date) + 1);
        case 'q': return std::to_string((p.Month - 1) / 3 + 1);
        case 'c': return DateText(serial);
        case 't': return FormatDate(serial, "h:nn:ss AM/PM");
        case 'p': {
            bool morning = p.Hour < 12;
            const std::string& form = token.Text;
            if (form.size() == 3) return std::string(1, morning ? form[0] : form[2]);  // "A/P" or "a/p"
            if (form.size() == 4) return morning ? "AM" : "PM";                      // system designators
            return morning ? form.substr(0, 2) : form.substr(3, 2);                 // "AM/PM" as written
        }
        default: return {};
    }
}

std::string FormatDate(double serial, const std::vector<DateToken>& tokens) {
    bool twelveHour = false;
    for (const DateToken& token : tokens) twelveHour = twelveHour || token.Letter == 'p';
    DateParts parts = SplitDate(serial);
    std::string result;
    for (const DateToken& token : tokens) result += DateTokenText(token, serial, parts, twelveHour);
    return result;
}

// ---- numbers ----

struct Piece {
    char Kind = 0;  // '0' or '#' for a digit placeholder, 0 for literal text
    std::string Text;
};

struct NumberFormat {
    std::vector<Piece> Integer, Fraction, Exponent;
    bool Point = false;
    bool Grouping = false;
    int Scaling = 0;  // divisions by 1000
    int Percent = 0;  // multiplications by 100
    std::string ExponentMarker;  // "E+", "E-", "e+" or "e-" when the format is scientific
};

size_t Placeholders(const std::vector<Piece>& pieces) {
    size_t count = 0;
    for (const Piece& piece : pieces) count += piece.Kind != 0;
    return count;
}

NumberFormat ParseNumberFormat(std::string_view section) {
    NumberFormat format;
    std::vector<Piece>* part = &format.Integer;
    auto literal = [&](std::string_view text) {
        if (part->empty() || part->back().Kind != 0) part->push_back({});
        part->back().Text += text;
    };
    std::vector<bool> isLiteral(section.size(), false), visited(section.size(), false);
    Scan(section, [&](size_t i, bool quoted) {
        isLiteral[i] = quoted;
        visited[i] = true;
    });
    for (size_t i = 0; i < section.size(); ++i) {
        if (!visited[i]) continue;  // quote marks and escape characters
        char c = section[i];
        if (isLiteral[i]) {
            literal(section.substr(i, 1));
        } else if (c == '0' || c == '#') {
            part->push_back({c, {}});
        } else if (c == '.' && part == &format.Integer) {
            format.Point = true;
            part = &format.Fraction;
        } else if (c == ',' && part == &format.Integer && Placeholders(format.Integer) > 0) {
            size_t run = 0;
            while (i + run < section.size() && section[i + run] == ',') ++run;
            char next = i + run < section.size() ? section[i + run] : 0;
            if (next == '0' || next == '#') format.Grouping = true;
            else format.Scaling += static_cast<int>(run);
            i += run - 1;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-') &&
                   part != &format.Exponent) {
            format.ExponentMarker = std::string(section.substr(i, 2));
            part = &format.Exponent;
            ++i;
        } else {
            if (c == '%') ++format.Percent;
            literal(section.substr(i, 1));
        }
    }
    return format;
}

// Integer digits (no leading zeros) into the placeholders from the right, added to text; the leftmost
// placeholder takes every digit left over.
void AppendInteger(std::string& text, const std::vector<Piece>& pieces, std::string_view digits, bool grouping) {
    const size_t count = Placeholders(pieces);
    if (count == 0) {
        text += digits;
        for (const Piece& piece : pieces) text += piece.Text;
        return;
    }
    if (grouping) {
        // Pad to the placeholders from the first "0" on, group the digits, and keep the text around them.
        size_t width = 0, seen = 0, first = pieces.size(), last = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].Kind == 0) continue;
            ++seen;
            if (pieces[i].Kind == '0' && width == 0) width = count - seen + 1;
            first = std::min(first, i), last = i;
        }
        const size_t pad = digits.size() < width ? width - digits.size() : 0;
        const size_t total = pad + digits.size();
        for (size_t i = 0; i < first; ++i) text += pieces[i].Text;
        // A comma before every third digit from the right.
        for (size_t i = 0; i < total; ++i) {
            if (i > 0 && (total - i) % 3 == 0) text += ',';
            text += i < pad ? '0' : digits[i - pad];
        }
        for (size_t i = last + 1; i < pieces.size(); ++i) text += pieces[i].Text;
        return;
    }
    // The placeholder at `ordinal` (from the left, from 0) takes digit n - count + ordinal, and the first
    // one every digit up to there; one without a digit shows "0" or nothing.
    const size_t n = digits.size();
    size_t p = 0;
    for (const Piece& piece : pieces) {
        if (piece.Kind == 0) {
            text += piece.Text;
            continue;
        }
        const size_t ordinal = p++;
        if (ordinal == 0 && n >= count) text += digits.substr(0, n - count + 1);
        else if (ordinal > 0 && n + ordinal >= count) text += digits[n + ordinal - count];
        else if (piece.Kind == '0') text += '0';
    }
}

// Fraction digits (exactly one per placeholder) into the placeholders, added to text; "#" drops
// trailing zeros.
void AppendFraction(std::string& text, const std::vector<Piece>& pieces, std::string_view digits) {
    size_t lastZero = 0, index = 0;
    for (const Piece& piece : pieces)
        if (piece.Kind != 0 && (++index, piece.Kind == '0')) lastZero = index;
    size_t keep = digits.size();
    while (keep > lastZero && digits[keep - 1] == '0') --keep;
    index = 0;
    for (const Piece& piece : pieces) {
        if (piece.Kind == 0) text += piece.Text;
        else if (index < keep) text += digits[index++];
        else ++index;
    }
}

// The digits of a non-negative decimal rounded half away from zero to `places` decimals: the last
// `places` of them are the fraction, and at least one comes before it. The mantissa is counted in
// units of the last place kept: digits beyond it are dropped (rounding on the first one dropped), and
// missing places are zeros added to the text.
std::string RoundedDigits(const Decimal& value, size_t places) {
    unsigned __int128 units = value.Mantissa();
    const size_t scale = static_cast<size_t>(value.Scale());
    if (scale > places) {
        unsigned __int128 dropped = 1;
        for (size_t i = places; i < scale; ++i) dropped *= 10;
        const bool up = units % dropped >= dropped / 2;
        units = units / dropped + (up ? 1 : 0);
    }
    std::string digits;
    if (units <= UINT64_MAX) {
        char buffer[24];
        digits.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint64_t>(units)).ptr);
    } else {
        digits = Decimal::FromParts(units, 0, false).ToString();
    }
    if (scale < places) digits.append(places - scale, '0');
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    return digits;
}

std::string FormatNumber(const Decimal& value, const NumberFormat& format, bool showSign) {
    Decimal magnitude = value.IsNegative() ? -value : value;
    for (int i = 0; i < format.Percent; ++i) magnitude = magnitude * Decimal(100);
    for (int i = 0; i < format.Scaling; ++i) magnitude = magnitude / Decimal(1000);
    size_t places = Placeholders(format.Fraction);
    std::string digits, exponent;  // the integer and fraction digits side by side, then the exponent
    size_t point = 0;              // where the fraction digits start
    if (!format.ExponentMarker.empty()) {
        size_t integerPlaces = std::max<size_t>(Placeholders(format.Integer), 1);
        // The mantissa takes one digit per placeholder: room for all of them, the point and the exponent,
        // however long the format is.
        const size_t precision = std::min<size_t>(integerPlaces - 1 + places, INT_MAX);
        std::string text(precision + 16, '\0');
        const char* end = std::to_chars(text.data(), text.data() + text.size(), magnitude.ToDouble(),
                                        std::chars_format::scientific, static_cast<int>(precision)).ptr;
        text.resize(static_cast<size_t>(end - text.data()));
        const size_t e = text.find('e');
        for (char c : std::string_view(text).substr(0, e))
            if (c != '.') digits += c;
        int written = 0;
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), written);
        int power = magnitude.IsZero() ? 0 : written - static_cast<int>(integerPlaces - 1);
        point = std::min(integerPlaces, digits.size());
        std::string powerDigits = power == 0 ? "" : std::to_string(std::abs(power));
        bool sign = power < 0 || format.ExponentMarker[1] == '+';
        exponent = format.ExponentMarker.substr(0, 1) + (sign ? (power < 0 ? "-" : "+") : "");
        AppendInteger(exponent, format.Exponent, powerDigits, false);
    } else {
        digits = RoundedDigits(magnitude, places);
        point = digits.size() - places;
    }
    const std::string_view all(digits);
    const size_t firstDigit = std::min(all.find_first_not_of('0'), point);
    const std::string_view integer = all.substr(firstDigit, point - firstDigit), fraction = all.substr(point);
    const bool shownZero = integer.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
    std::string text;
    if (showSign && value.IsNegative() && !shownZero) text += '-';
    AppendInteger(text, format.Integer, integer, format.Grouping);
    if (format.Point) {
        text += '.';
        AppendFraction(text, format.Fraction, fraction);
    }
    text += exponent;
    return text;
}

// The number a value stands for in a number format, or nullopt for text that is no number.
std::optional<Decimal> NumberOf(const Variant& value) {
    if (const std::string* text = value.Get<std::string>()) {
        try {
            auto number = ParseNumericText(*text);
            if (!number) return std::nullopt;
            return CDec(*number);
        } catch (const Error&) {
            return std::nullopt;
        }
    }
    return CDec(value);
}

// A number format's sections: positive; negative; zero; Null. An empty section gives way to the first.
struct NumberSection {
    bool Empty = true;
    NumberFormat Format;
};

std::vector<NumberSection> NumberSections(std::string_view format) {
    std::vector<NumberSection> sections;
    for (std::string_view section : Sections(format)) sections.push_back({section.empty(), ParseNumberFormat(section)});
    return sections;
}

std::string FormatNumberValue(const Variant& value, const std::vector<NumberSection>& sections) {
    if (value.IsNull()) return sections.size() >= 4 ? FormatNumber(Decimal(0), sections[3].Format, false) : "";
    std::optional<Decimal> number;
    try {
        number = NumberOf(value);
    } catch (const Error& e) {
        if (e.Number() != err::Overflow) throw;
        return CStr(value);  // beyond the exact range: shown as the runtime's general number
    }
    if (!number) return *value.Get<std::string>();
    if (number->IsNegative() && sections.size() >= 2 && !sections[1].Empty)
        return FormatNumber(*number, sections[1].Format, false);
    if (number->IsZero() && sections.size() >= 3 && !sections[2].Empty)
        return FormatNumber(*number, sections[2].Format, false);
    return FormatNumber(*number, sections[0].Format, true);
}

// The serial date a value stands for in a date format: date text as that date, numeric text as the
// number of days (as a number would be), anything else through CDate. nullopt for text that is neither.
std::optional<double> DateSerialOf(const Variant& value) {
    if (const std::string* text = value.Get<std::string>()) {
        if (auto serial = ParseDateText(*text)) return serial;
        if (!IsNumeric(value)) return std::nullopt;
        return CDate(Variant(CDbl(value))).Serial;
    }
    return CDate(value).Serial;
}

std::string FormatDateValue(const Variant& value, const std::vector<DateToken>& tokens) {
    if (value.IsNull()) return {};
    auto serial = DateSerialOf(value);
    return serial ? FormatDate(*serial, tokens) : *value.Get<std::string>();
}

struct TwoWayFormat {
    std::string_view Name;
    const char* Yes;
    const char* No;
};
constexpr TwoWayFormat TwoWayFormats[] = {
    {"yes/no", "Yes", "No"}, {"true/false", "True", "False"}, {"on/off", "On", "Off"}};

}  // namespace

// What a format text asks for, worked out once: its kind, and the parsed sections or date tokens.
struct CompiledFormat {
    enum class Kind { General, GeneralNumber, GeneralDate, TwoWay, Number, Date };
    Kind What = Kind::General;
    const TwoWayFormat* Words = nullptr;
    std::vector<NumberSection> Sections;
    std::vector<DateToken> Tokens;
};

namespace {

CompiledFormat Compile(std::string_view format) {
    CompiledFormat compiled;
    using Kind = CompiledFormat::Kind;
    if (format.empty()) return compiled;
    if (auto custom = NamedFormat(format)) format = *custom;
    if (SameLetters(format, "general number")) {
        compiled.What = Kind::GeneralNumber;
        return compiled;
    }
    if (SameLetters(format, "general date")) {
        compiled.What = Kind::GeneralDate;
        return compiled;
    }
    for (const TwoWayFormat& words : TwoWayFormats) {
        if (!SameLetters(format, words.Name)) continue;
        compiled.What = Kind::TwoWay;
        compiled.Words = &words;
        return compiled;
    }
    if (!HasDigitPlaceholder(format)) {
        compiled.Tokens = DateTokens(format);
        if (HasDateToken(compiled.Tokens)) {
            compiled.What = Kind::Date;
            return compiled;
        }
        compiled.Tokens.clear();
    }
    compiled.What = Kind::Number;
    compiled.Sections = NumberSections(format);
    return compiled;
}

// Compiled formats of this thread by their text. A program uses a handful of formats; text built at
// run time could bring any number, so the cache starts over when it is full.
constexpr size_t CachedFormats = 256;

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

thread_local std::unordered_map<std::string, std::shared_ptr<const CompiledFormat>, TextHash, std::equal_to<>>
    FormatCache;

std::string FormatDate(double serial, std::string_view format) { return FormatDate(serial, CompileFormat(format)->Tokens); }

}  // namespace

std::shared_ptr<const CompiledFormat> CompileFormat(std::string_view format) {
    if (auto found = FormatCache.find(format); found != FormatCache.end()) return found->second;
    if (FormatCache.size() >= CachedFormats) FormatCache.clear();
    auto compiled = std::make_shared<const CompiledFormat>(Compile(format));
    FormatCache.emplace(std::string(format), compiled);
    return compiled;
}

std::string Format(const Variant& given, std::string_view format) { return Format(given, *CompileFormat(format)); }

std::string Format(const Variant& given, const CompiledFormat& format) {
    using Kind = CompiledFormat::Kind;
    Variant holder;
    const Variant& value = ValueOf(given, holder);
    switch (format.What) {
        case Kind::General: return value.IsNull() ? "" : CStr(value);
        case Kind::GeneralNumber: {
            if (value.IsNull()) return {};
            auto number = NumberOf(value);
            return number ? CStr(Variant(*number)) : *value.Get<std::string>();
        }
        case Kind::GeneralDate: {
            if (value.IsNull()) return {};
            auto serial = DateSerialOf(value);
            return serial ? DateText(*serial) : *value.Get<std::string>();
        }
        case Kind::TwoWay: {
            if (value.IsNull()) return {};
            auto number = NumberOf(value);
            if (!number) return *value.Get<std::string>();
            return number->IsZero() ? format.Words->No : format.Words->Yes;
        }
        case Kind::Number: return FormatNumberValue(value, format.Sections);
        case Kind::Date: return FormatDateValue(value, format.Tokens);
    }
    return {};
}

}  // namespace orvex::runtime
