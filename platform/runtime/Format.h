#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Variant.h"

namespace orvex::runtime {

// Format with US-English settings. The format is a named format or a custom one:
//
// Named: "General Number", "Currency" ("$1,234.50", negative "($1,234.50)"), "Fixed", "Standard",
// "Percent", "Scientific", "Yes/No", "True/False", "On/Off", "General Date", "Long Date",
// "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time" (letter case ignored).
//
// Custom number formats, up to four sections separated by ";" (positive; negative; zero; Null):
// "0" a digit or 0, "#" a digit or nothing, "." the decimal point, "," digit grouping (or, directly
// before the point or at the end, division by 1000), "%" a percentage, "E+0"/"E-0" an exponent,
// "\x" and "..." literal text; every other character is shown as it is. The number's integer digits
// fill the placeholders from the right; more digits than placeholders go to the front, a "#" left
// of the first digit shows nothing, and separators between placeholders are always shown
// ("##:##" gives "9:30" for 930 and ":" for 0). Numbers round half away from zero.
//
// Custom date formats: d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm (minutes right after an hour
// or before seconds), q, y, yy yyyy, h hh, n nn, s ss, ttttt, c, AM/PM am/pm A/P a/p AMPM (a 12-hour
// clock), "/" and ":" the date and time separators ("MM/dd/yyyy", "h:nnAMPM", "hh:mmAMPM").
//
// A text value is read as a number for a number format and as a date for a date format; text that is
// neither comes back unchanged. An empty format gives the value as CStr shows it; Null gives "" (or
// the fourth section).
std::string Format(const Variant& value, std::string_view format = {});

// A format text worked out once: its kind and its parsed sections or date tokens. Every caller of this
// thread shares one compiled form per text, so a format used for a million values is parsed once.
struct CompiledFormat;
std::shared_ptr<const CompiledFormat> CompileFormat(std::string_view format);
std::string Format(const Variant& value, const CompiledFormat& format);

}  // namespace orvex::runtime
