#include "datagrid/FieldWriter.h"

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
    if (scale == 2) rule_ = Rule::Currency, format_ = runtime::CompileFormat("Currency");
    else if (fixedText) rule_ = Rule::FixedText;
    else if (scale == 0 && precision == 8 && upperName.ends_with("UDT")) rule_ = Rule::MonthFirstDate;
    else if (scale == 0 && precision == 4 && isTime) rule_ = Rule::ShortTime;
    else if (scale == 0 && precision == 6 && isTime)
        rule_ = Rule::LongTime, format_ = runtime::CompileFormat("##:##:##");
    else if (scale == 0 && precision == 9 && (upperName.ends_with("ZIP") || upperName.ends_with("ZP")))
        rule_ = Rule::ZipCode, format_ = runtime::CompileFormat("00000-0000");
    else if (scale == 0 && precision == 10) rule_ = Rule::Telephone, format_ = runtime::CompileFormat("(000)000-0000");
    else if (scale == 0 && precision == 8) rule_ = Rule::YearFirstDate;
    else rule_ = Rule::Plain;
}

std::optional<std::string> FieldWriter::Text() const {
    Variant value = field_->Value();
    if (rule_ == Rule::Currency) return runtime::Format(value, *format_);
    if (rule_ == Rule::FixedText) {
        if (value.IsNull()) return std::nullopt;
        return TextOf(std::move(value));
    }
    // Every other rule converts the value to a number or to text; a Null is no value for either.
    if (value.IsNull()) runtime::Raise(runtime::err::InvalidUseOfNull);
    switch (rule_) {
        case Rule::MonthFirstDate:
        case Rule::YearFirstDate: {
            const bool yearFirst = rule_ == Rule::YearFirstDate;
            const int32_t number = runtime::CLng(value);
            if (auto text = WholeNumericDate(number, yearFirst)) return text;
            return runtime::CStr(
                dates::FormatNumericDate(number, yearFirst ? "####/##/##" : "##/##/####", "MM/dd/yyyy"));
        }
        case Rule::ShortTime: {
            const int16_t number = runtime::CInt(value);
            if (number >= 100 && number <= 2359 && number % 100 < 60)
                return TwelveHourTime(number / 100, number % 100, std::nullopt);
            return dates::FormatNumericTime(number, Variant("hh:mmAMPM"));
        }
        case Rule::LongTime: {
            // Four digits or fewer are hhmm: give them 00 seconds.
            const double given = runtime::CDbl(value);
            const int32_t n = given <= 9999 ? runtime::CLng(Variant(given * 100)) : runtime::CLng(value);
            if (n >= 10000 && n <= 235959 && n / 100 % 100 < 60 && n % 100 < 60)
                return TwelveHourTime(n / 10000, n / 100 % 100, n % 100);
            const std::optional<double> time = dates::ReadMaskedTime(runtime::Format(Variant(n), *format_));
            if (!time) return std::nullopt;
            return runtime::Format(Variant(runtime::OleDate{*time}), "h:nn:ssAMPM");
        }
        case Rule::ZipCode:
        case Rule::Telephone: return runtime::Format(value, *format_);
        default: return TextOf(std::move(value));
    }
}

}  // namespace orvex::datagrid
