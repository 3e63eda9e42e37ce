#include "datagrid/modules/modDateTimeFunctions.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"

namespace orvex::datagrid::modDateTimeFunctions {

using runtime::Variant;

namespace {

// The order a date mask writes its numbers in: year first for "####/##/##", else month, day, year.
runtime::DateOrder OrderOf(const std::string& mask) {
    return mask.starts_with("####") ? runtime::DateOrder::YearMonthDay : runtime::DateOrder::MonthDayYear;
}

}  // namespace

Variant FormatNumericDate(int32_t InputDate, const std::string& InputFormat, const std::string& OutputFormat) {
    const std::string masked = runtime::Format(Variant(InputDate), InputFormat);
    const std::optional<double> serial = runtime::ParseDateText(masked, OrderOf(InputFormat));
    if (!serial) return Variant();
    const Variant date(runtime::OleDate{*serial});
    if (OutputFormat.empty()) return date;
    return Variant(runtime::Format(date, OutputFormat));
}

std::string FormatNumericTime(int16_t InputTime, const Variant& OutputFormat) {
    const std::optional<double> time = ReadMaskedTime(runtime::Format(Variant(InputTime), "##:##"));
    if (!time) return {};
    return runtime::Format(Variant(runtime::OleDate{*time}), runtime::CStr(OutputFormat));
}

std::optional<double> ReadMaskedTime(std::string_view text) {
    const bool hoursLeftOut = text.starts_with(':') && text.find_first_of("0123456789") != std::string_view::npos;
    const std::optional<double> serial =
        hoursLeftOut ? runtime::ParseDateText("0" + std::string(text)) : runtime::ParseDateText(text);
    // A time alone lies on day 0; anything with a date part is no time of day.
    if (!serial || *serial < 0 || *serial >= 1) return std::nullopt;
    return serial;
}

}  // namespace orvex::datagrid::modDateTimeFunctions
