#include "datagrid/FieldWriter.h"

#include <algorithm>
#include <charconv>

#include "datagrid/modules/modDateTimeFunctions.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid {

using runtime::Variant;
namespace dates = modDateTimeFunctions;

namespace {

bool IsTimeName(std::string_view name) { return name.ends_with("TM") || name.ends_with("TIM"); }

// Two-digit month and day and four-digit year ("01/31/2024"), the "MM/dd/yyyy" form.
std::string MonthDayYear(int year, int month, int day) {
    std::string text = "00/00/0000";
    text[0] = static_cast<char>('0' + month / 10), text[1] = static_cast<char>('0' + month % 10);
    text[3] = static_cast<char>('0' + day / 10), text[4] = static_cast<char>('0' + day % 10);
    for (int i = 9; i >= 6; --i, year /= 10) text[static_cast<size_t>(i)] = static_cast<char>('0' + year % 10);
    return text;
}

// A numeric date whose number holds every digit of a four-digit year, read as its mask reads it and
// shown as "MM/dd/yyyy"; nothing for any other number (fewer digits, a date that does not exist), which
// goes through the mask and the date reader instead.
std::optional<std::string> WholeNumericDate(int32_t number, bool yearFirst) {
    if (number < 1000000) return std::nullopt;
    const int year = yearFirst ? number / 10000 : number % 10000;
    const int month = yearFirst ? number / 100 % 100 : number / 1000000;
    const int day = yearFirst ? number % 100 : number / 10000 % 100;
    if (year < 1000 || year > 9999 || !runtime::IsValidDate(year, month, day)) return std::nullopt;
    return MonthDayYear(year, month, day);
}

// A time of day on a 12-hour clock with the designator right after it: "09:30AM" with a two-digit
// hour ("hh:mmAMPM"), "9:30:45AM" with the hour as it is and seconds ("h:nn:ssAMPM").
std::string TwelveHourTime(int hour, int minute, std::optional<int> second) {
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    std::string text;
    if (!second || shown >= 10) text += static_cast<char>('0' + shown / 10);
    text += static_cast<char>('0' + shown % 10);
    text += ':';
    text += static_cast<char>('0' + minute / 10);
    text += static_cast<char>('0' + minute % 10);
    if (second) {
        text += ':';
        text += static_cast<char>('0' + *second / 10);
        text += static_cast<char>('0' + *second % 10);
    }
    text += hour < 12 ? "AM" : "PM";
    return text;
}

// A decimal in hundredths, rounded half away from zero as the Currency format rounds; nothing beyond 64 bits.
std::optional<uint64_t> Hundredths(const runtime::Decimal& value) {
    runtime::UInt128 units = value.Mantissa();
    for (int scale = value.Scale(); scale < 2; ++scale) units *= 10;
    if (value.Scale() > 2) {
        runtime::UInt128 dropped = 1;
        for (int i = 2; i < value.Scale(); ++i) dropped *= 10;
        units = units / dropped + (units % dropped >= dropped / 2 ? 1 : 0);
    }
    if (units > UINT64_MAX) return std::nullopt;
    return static_cast<uint64_t>(units);
}

// The Currency format ("$#,##0.00;($#,##0.00)") of a decimal, written from its digits: "$1,234.50", or
// "($1,234.50)" below zero; nothing for a value the format writes itself.
std::optional<std::string> CurrencyText(const runtime::Decimal& value) {
    const std::optional<uint64_t> cents = Hundredths(value);
    if (!cents) return std::nullopt;
    char digits[24];
    const auto count = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, *cents / 100).ptr - digits);
    std::string text;
    if (value.IsNegative()) text += '(';
    text += '$';
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    text += '.';
    text += static_cast<char>('0' + *cents % 100 / 10);
    text += static_cast<char>('0' + *cents % 10);
    if (value.IsNegative()) text += ')';
    return text;
}

// A whole number from 0 with no more digits than the shape's "0"s, zero-filled into them in order with
// the shape's other characters between ("00000-0000" makes "97204-1234"), as the format of that shape
// writes it; nothing for any other number.
std::optional<std::string> DigitsInShape(int64_t number, std::string_view shape) {
    if (number < 0) return std::nullopt;
    const auto width = static_cast<size_t>(std::count(shape.begin(), shape.end(), '0'));
    char digits[24];
    const auto count = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    if (count > width) return std::nullopt;
    std::string text(shape);
    size_t placeholder = 0;
    for (char& c : text) {
        if (c != '0') continue;
        if (placeholder >= width - count) c = digits[placeholder - (width - count)];
        ++placeholder;
    }
    return text;
}

// The value as CStr shows it; text is moved out rather than copied.
std::string TextOf(Variant&& value) {
    if (std::string* text = value.Get<std::string>()) return std::move(*text);
    return runtime::CStr(value);
}

}  // namespace

FieldWriter::FieldWriter(ado::FieldPtr field, std::string_view upperName) : field_(std::move(field)) {
    const uint8_t precision = field_->Precision();
    const uint8_t scale = field_->NumericScale();
    const bool fixedText =
        field_->Type() == ado::adChar && precision == ado::NotApplicable && scale == ado::NotApplicable;
    const bool isTime = IsTimeName(upperName);
    if (scale == 2) rule_ = Rule::Currency, format_ = runtime::CompileFormat(CurrencyFormat);
    else if (fixedText) rule_ = Rule::FixedText;
    else if (scale == 0 && precision == 8 && upperName.ends_with("UDT")) rule_ = Rule::MonthFirstDate;
    else if (scale == 0 && precision == 4 && isTime) rule_ = Rule::ShortTime;
    else if (scale == 0 && precision == 6 && isTime)
        rule_ = Rule::LongTime, format_ = runtime::CompileFormat("##:##:##");
    else if (scale == 0 && precision == 9 && (upperName.ends_with("ZIP") || upperName.ends_with("ZP")))
        rule_ = Rule::ZipCode, shape_ = "00000-0000", format_ = runtime::CompileFormat(shape_);
    else if (scale == 0 && precision == 10)
        rule_ = Rule::Telephone, shape_ = "(000)000-0000", format_ = runtime::CompileFormat(shape_);
    else if (scale == 0 && precision == 8) rule_ = Rule::YearFirstDate;
    else rule_ = Rule::Plain;
}

std::optional<FieldWriter::CellText> FieldWriter::WholeNumberText(int64_t number) const {
    switch (rule_) {
        case Rule::MonthFirstDate:
        case Rule::YearFirstDate: {
            if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
            std::optional<std::string> text = WholeNumericDate(static_cast<int32_t>(number), rule_ == Rule::YearFirstDate);
            if (!text) return std::nullopt;
            return CellText{std::move(*text), DateFormat, 0};
        }
        case Rule::ShortTime: {
            if (number < 100 || number > 2359 || number % 100 >= 60) return std::nullopt;
            // "09:30AM" shows its hour without the leading zero.
            std::string text = TwelveHourTime(static_cast<int>(number / 100), static_cast<int>(number % 100), std::nullopt);
            const size_t from = text.front() == '0' ? 1 : 0;
            return CellText{std::move(text), ShortTimeFormat, from};
        }
        case Rule::ZipCode:
        case Rule::Telephone: {
            std::optional<std::string> text = DigitsInShape(number, shape_);
            if (!text) return std::nullopt;
            return CellText{std::move(*text), {}, 0};
        }
        case Rule::Plain: {
            char digits[24];
            return CellText{std::string(digits, std::to_chars(digits, digits + sizeof digits, number).ptr), {}, 0};
        }
        default: return std::nullopt;
    }
}

std::optional<FieldWriter::CellText> FieldWriter::Text() const {
    // Text the writer does not know the display text of.
    auto unknown = [](std::string text) { return CellText{std::move(text), {}, 0}; };
    // A whole number the rule writes from its digits is read as that number, without a Variant; every
    // other value, and every number the rule leaves to its format, is read as a Variant below.
    const bool writesWholeNumbers = rule_ != Rule::Currency && rule_ != Rule::FixedText && rule_ != Rule::LongTime;
    if (const std::optional<int64_t> number = writesWholeNumbers ? field_->WholeNumber() : std::nullopt) {
        if (std::optional<CellText> text = WholeNumberText(*number)) return text;
    }
    Variant value = field_->Value();
    if (rule_ == Rule::Currency) {
        if (const runtime::Decimal* number = value.Get<runtime::Decimal>()) {
            // "$1,234.50" reads back as the number it shows; "($1,234.50)" is no number and is shown as it is.
            if (std::optional<std::string> text = CurrencyText(*number)) return CellText{std::move(*text), CurrencyFormat, 0};
        }
        return unknown(runtime::Format(value, *format_));
    }
    if (rule_ == Rule::FixedText) {
        if (value.IsNull()) return std::nullopt;
        return unknown(TextOf(std::move(value)));
    }
    // Every other rule converts the value to a number or to text; a Null is no value for either.
    if (value.IsNull()) runtime::Raise(runtime::err::InvalidUseOfNull);
    switch (rule_) {
        case Rule::MonthFirstDate:
        case Rule::YearFirstDate: {
            const bool yearFirst = rule_ == Rule::YearFirstDate;
            const int32_t number = runtime::CLng(value);
            if (std::optional<CellText> text = WholeNumberText(number)) return text;
            return unknown(runtime::CStr(
                dates::FormatNumericDate(number, yearFirst ? "####/##/##" : "##/##/####", "MM/dd/yyyy")));
        }
        case Rule::ShortTime: {
            const int16_t number = runtime::CInt(value);
            if (std::optional<CellText> text = WholeNumberText(number)) return text;
            return unknown(dates::FormatNumericTime(number, Variant("hh:mmAMPM")));
        }
        case Rule::LongTime: {
            // Four digits or fewer are hhmm: give them 00 seconds.
            const double given = runtime::CDbl(value);
            const int32_t n = given <= 9999 ? runtime::CLng(Variant(given * 100)) : runtime::CLng(value);
            if (n >= 10000 && n <= 235959 && n / 100 % 100 < 60 && n % 100 < 60)
                return CellText{TwelveHourTime(n / 10000, n / 100 % 100, n % 100), LongTimeFormat, 0};
            const std::optional<double> time = dates::ReadMaskedTime(runtime::Format(Variant(n), *format_));
            if (!time) return std::nullopt;
            return unknown(runtime::Format(Variant(runtime::OleDate{*time}), LongTimeFormat));
        }
        case Rule::ZipCode:
        case Rule::Telephone: {
            const runtime::Decimal* number = value.Get<runtime::Decimal>();
            if (number && number->Scale() == 0 && !number->IsNegative() && number->Mantissa() <= INT64_MAX) {
                if (std::optional<CellText> text = WholeNumberText(static_cast<int64_t>(number->Mantissa()))) return text;
            }
            return unknown(runtime::Format(value, *format_));
        }
        default: return unknown(TextOf(std::move(value)));
    }
}

}  // namespace orvex::datagrid
