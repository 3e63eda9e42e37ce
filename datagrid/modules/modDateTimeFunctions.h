#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Variant.h"

// The suite's numeric dates and times: IBM i decimal fields that hold a date as YYYYMMDD or MMDDYYYY and a
// time as hhmm or hhmmss, shown through a number mask and read back as a date or time.
namespace orvex::datagrid::modDateTimeFunctions {

// The number shown through the mask ("####/##/##" YYYYMMDD, "##/##/####" MMDDYYYY), read as a date in
// the mask's own order. Empty when that names no existing date; the date value when OutputFormat is
// empty; otherwise the date as text in OutputFormat.
runtime::Variant FormatNumericDate(int32_t InputDate, const std::string& InputFormat, const std::string& OutputFormat);

// The hhmm number shown through "##:##" and read as a time, as text in OutputFormat; empty text when
// it names no time of day.
std::string FormatNumericTime(int16_t InputTime, const runtime::Variant& OutputFormat);

// Masked text ("9:30", "12:30:45") read as a time of day (hours 0 to 23, minutes and seconds 0 to 59);
// nothing when it names none. The mask leaves out leading zeros, so text that starts at the first
// separator (":24" from 24, ":24:00" from 2400) is in the first hour after midnight; text without any
// digit (":" from 0) names no time.
std::optional<double> ReadMaskedTime(std::string_view text);

}  // namespace orvex::datagrid::modDateTimeFunctions
