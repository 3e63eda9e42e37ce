/*
 * Reads ISO date and time text from left to right; ReadNumber and Separator each consume from the
 * view only when they match. ReadIsoDate reads the date unless the form is Time, which keeps day 0
 * (1899-12-30) as its date. It then requires everything after the date to be a time.
 */
#include "platform/suite/IsoDateText.h"

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Strings.h"

namespace orvex::suite {

namespace {

// Needs exactly `digits` digits: with 4, "2024-" reads 2024 and leaves "-". On failure the view is
// unchanged.
bool ReadNumber(std::string_view& text, size_t digits, int& value) {
    if (text.size() < digits) return false;
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(digits);
    return true;
}

bool Separator(std::string_view& text, std::string_view allowed) {
    if (text.empty() || allowed.find(text.front()) == std::string_view::npos) return false;
    text.remove_prefix(1);
    return true;
}

// A time "hh:mm[:ss[.fff]]" (also "hh.mm.ss"), consuming it; the fraction is passed over. False when
// not a time.
bool ReadTime(std::string_view& text, int& hour, int& minute, int& second) {
    if (!ReadNumber(text, 2, hour) || !Separator(text, ":.") || !ReadNumber(text, 2, minute)) return false;
    second = 0;
    if (Separator(text, ":.")) {
        if (!ReadNumber(text, 2, second)) return false;
        // After a dot, the fraction digits are skipped rather than read, so 09:30:59.9 keeps
        // second 59.
        if (Separator(text, ".")) {
            while (!text.empty() && text.front() >= '0' && text.front() <= '9') text.remove_prefix(1);
        }
    }
    return runtime::IsValidTime(hour, minute, second);
}

}  // namespace

std::optional<double> ReadIsoDate(std::string_view text, IsoDateForm form) {
    text = runtime::TrimBlanks(text);
    int year = 1899;
    int month = 12;
    int day = 30;
    if (form != IsoDateForm::Time) {
        if (!ReadNumber(text, 4, year) || !Separator(text, "-") || !ReadNumber(text, 2, month) ||
            !Separator(text, "-") || !ReadNumber(text, 2, day) || !runtime::IsValidDate(year, month, day)) {
            return std::nullopt;
        }
        // A date with nothing after it is midnight, whatever the form.
        if (text.empty()) return runtime::SerialOf(year, month, day);
        if (!Separator(text, " T-")) return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Anything left after the time, such as a zone, makes the text unreadable.
    if (!ReadTime(text, hour, minute, second) || !text.empty()) return std::nullopt;
    return runtime::SerialOf(year, month, day, hour, minute, second);
}

}  // namespace orvex::suite
