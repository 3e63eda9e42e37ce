/*
 * Converts between serial dates and calendar parts and implements the date functions. Arithmetic
 * uses linear seconds, a straight int64 time line from day 0. LinearSeconds and SerialFromLinear
 * translate between it and the serial, whose negative days keep a positive time fraction.
 * DayNumber and CivilDate map whole days to calendar dates, and CheckedDate bounds the results of
 * DateSerial, TimeSerial and DateAdd. ParseDateText splits text into blank-separated words and
 * reads each one as a time (it has a colon or AM/PM) or as a date, allowing at most one of each.
 * The clock functions all read CurrentClock.
 */
#include "platform/runtime/DateTime.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::runtime {
namespace {

constexpr int64_t SecondsPerDay = 86400;
constexpr int64_t DaysFrom1970ToSerialZero = -25569;  // 30 December 1899 counted from 1 January 1970

// Rounds toward negative infinity, unlike the / operator: FloorDivide(-7, 2) is -4 and
// FloorDivide(-1, 86400) is -1.
int64_t FloorDivide(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Day number (days since 30 December 1899) of a calendar date, by the civil-from-days algorithm.
int64_t DayNumber(int year, int month, int day) {
    // These are the standard days-from-civil steps. The year starts in March so the leap day falls
    // last, and January and February count with the year before. 719468 shifts the algorithm's
    // epoch to 1970, and subtracting DaysFrom1970ToSerialZero moves that to serial 0: 30 December
    // 1899 gives 0 and 1 January 1970 gives 25569.
    int64_t y = year - (month <= 2);
    int64_t era = FloorDivide(y, 400);
    int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives (0 + 2) / 5 + 0 = 0, and 1 January gives (153 *
    // 10 + 2) / 5 = 306.
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 - DaysFrom1970ToSerialZero;
}

void CivilDate(int64_t dayNumber, int& year, int& month, int& day) {
    // Reverses DayNumber: the serial day is moved back to the algorithm's epoch, then split into
    // 400-year eras and a March-based year.
    int64_t z = dayNumber + DaysFrom1970ToSerialZero + 719468;
    int64_t era = FloorDivide(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next calendar year, because the March-based year began in
    // the year before.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Seconds on a straight time line, so that arithmetic does not need to care that a negative serial
// keeps its time of day as a positive fraction.
int64_t LinearSeconds(double serial) {
    if (!(std::fabs(serial) < 1e9)) Raise(err::Overflow);  // far beyond every valid date, or no number
    double days = std::trunc(serial);
    // The whole days are truncated toward zero, and the time fraction is always added forward in
    // time. So -1.25 gives -86400 + 21600 = -64800, which is day -1 at 06:00. The time is rounded
    // to the nearest second.
    return static_cast<int64_t>(days) * SecondsPerDay + std::llround(std::fabs(serial - days) * SecondsPerDay);
}

double SerialFromLinear(int64_t seconds) {
    // Floor division keeps the time non-negative, and a negative day subtracts it again to rebuild
    // the serial: -64800 gives day -1 and time 0.25, so -1.25.
    int64_t days = FloorDivide(seconds, SecondsPerDay);
    double time = static_cast<double>(seconds - days * SecondsPerDay) / SecondsPerDay;
    return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

OleDate CheckedDate(int64_t linearSeconds) {
    double serial = SerialFromLinear(linearSeconds);
    // The upper bound is MaxSerialDate's last whole second in linear seconds. Error 5 is raised
    // where CDate would raise 6.
    if (serial < MinSerialDate || LinearSeconds(serial) >= LinearSeconds(MaxSerialDate) + 1)
        Raise(err::InvalidProcedureCall);
    return OleDate{serial};
}

// Goes through CDate, so text is parsed, Null raises 94 and text that is no date raises 13.
int64_t LinearOf(const Variant& date) { return LinearSeconds(CDate(date).Serial); }

int ExpandYear(int year, int digits) {
    // Years with three or more written digits stay as written: "0024" gives year 24, which
    // IsValidDate rejects later. Two digits give 29 -> 2029 and 30 -> 1930.
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

bool AllDigits(std::string_view text) {
    // Nine digits at most keep from_chars within an int. Empty parts, as in "3//2024", are
    // rejected.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The parts of text between the separators, as views on the text.
std::vector<std::string_view> Parts(std::string_view text, char separator) {
    // Keeps empty parts: "a  b" with two blanks gives "a", "", "b". The views point into text,
    // which must outlive them.
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Numbers of a date or time written with one separator ("3/15/2024", "12:30:45"), 2 or 3 of them.
bool ReadNumbers(std::string_view text, char separator, std::vector<int>& numbers, std::vector<size_t>& digits) {
    // Appends to numbers and digits; one part or more than three parts fail.
    for (std::string_view part : Parts(text, separator)) {
        if (!AllDigits(part)) return false;
        int number = 0;
        std::from_chars(part.data(), part.data() + part.size(), number);
        numbers.push_back(number);
        digits.push_back(part.size());
    }
    return numbers.size() == 2 || numbers.size() == 3;
}

std::optional<int64_t> ReadDate(std::string_view text, DateOrder order) {
    // The first of '/' or '-' found is the separator, else '.'. Mixed text such as "3/15-2024"
    // leaves "15-2024" as a part, which fails AllDigits.
    char separator = text.find('/') != std::string_view::npos   ? '/'
                     : text.find('-') != std::string_view::npos ? '-'
                                                                : '.';
    std::vector<int> n;
    std::vector<size_t> digits;
    if (!ReadNumbers(text, separator, n, digits)) return std::nullopt;
    int year, month, day;
    if (n.size() == 2) {
        // Month and day alone take the current year from the installed clock.
        if (order != DateOrder::Auto) return std::nullopt;
        month = n[0];
        day = n[1];
        year = Year(Variant(Date()));
    } else if (order == DateOrder::YearMonthDay || (order == DateOrder::Auto && digits[0] >= 3)) {
        year = n[0];
        month = n[1];
        day = n[2];
    } else {
        month = n[0];
        day = n[1];
        // With a fixed order the year stays as written, so a two-digit year falls below 100 and
        // the text is no date.
        year = order == DateOrder::Auto ? ExpandYear(n[2], static_cast<int>(digits[2])) : n[2];
    }
    // Rejects dates such as "2/30/2024" and years outside 100 to 9999.
    if (!IsValidDate(year, month, day)) return std::nullopt;
    return DayNumber(year, month, day);
}

// Seconds since midnight; meridiem is 'A', 'P' or 0 for a 24-hour time.
std::optional<int64_t> ReadTime(std::string_view text, char meridiem) {
    std::vector<int> n;
    std::vector<size_t> digits;
    if (text.find(':') == std::string_view::npos) {
        // A bare hour is accepted only with AM or PM, as in "9 AM".
        if (!meridiem || !AllDigits(text)) return std::nullopt;  // "9 AM"
        int hour = 0;
        std::from_chars(text.data(), text.data() + text.size(), hour);
        n = {hour, 0};
    } else if (!ReadNumbers(text, ':', n, digits)) {
        return std::nullopt;
    }
    // Two numbers are hours and minutes: "12:30" has 0 seconds.
    int hour = n[0], minute = n[1], second = n.size() == 3 ? n[2] : 0;
    if (meridiem) {
        // 12 AM becomes 0 and 12 PM stays 12; 9 PM becomes 21. A 24-hour hour with AM or PM, such
        // as "13:00 PM", is no time.
        if (hour > 12) return std::nullopt;
        if (hour == 12) hour = 0;
        if (meridiem == 'P') hour += 12;
    }
    if (!IsValidTime(hour, minute, second)) return std::nullopt;
    return hour * 3600 + minute * 60 + second;
}

// "AM" or "PM" at the end of a word, with what comes before it.
char SplitMeridiem(std::string_view& word) {
    if (word.size() < 2) return 0;
    // Clearing bit 0x20 turns a lowercase ASCII letter into uppercase, so "pm" matches as well.
    // The suffix is cut from word, so "9:30PM" leaves "9:30".
    const char first = static_cast<char>(word[word.size() - 2] & ~0x20);
    if ((first != 'A' && first != 'P') || (word.back() & ~0x20) != 'M') return 0;
    word.remove_suffix(2);
    return first;
}

std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    // Only one digit is padded: 5 becomes "05".
    if (value < 10) text.insert(text.begin(), '0');
    return text;
}

// Date and time text is made of digits, the separators "-./:", blanks and the letters of AM and PM
// alone; text with any other character (most text in a date column that holds no date) is no date,
// and is told at once.
bool OnlyDateCharacters(std::string_view text) {
    for (const char c : text) {
        const char upper = static_cast<char>(c & ~0x20);
        // The range from '-' to ':' covers "-./", the digits and ':'. Masking lets lowercase a, p
        // and m through as well.
        if (!((c >= '-' && c <= ':') || c == ' ' || c == '\t' || upper == 'A' || upper == 'P' || upper == 'M'))
            return false;
    }
    return true;
}

}  // namespace

DateParts SplitDate(double serial) {
    // Floor division keeps the time of day non-negative: -1.25 splits into 29 December 1899 at
    // 6:00:00.
    int64_t linear = LinearSeconds(serial);
    int64_t dayNumber = FloorDivide(linear, SecondsPerDay);
    int64_t seconds = linear - dayNumber * SecondsPerDay;
    DateParts parts;
    CivilDate(dayNumber, parts.Year, parts.Month, parts.Day);
    parts.Hour = static_cast<int>(seconds / 3600);
    parts.Minute = static_cast<int>(seconds / 60 % 60);
    parts.Second = static_cast<int>(seconds % 60);
    return parts;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 1900 is no leap year, 2000 is. month must be 1 to 12 because it indexes
    // days.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    // The && stops before DaysInMonth when month is out of range, so days is never indexed out of
    // bounds.
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

double SerialOf(int year, int month, int day, int hour, int minute, int second) {
    return SerialFromLinear(DayNumber(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second);
}

OleDate DateSerial(int year, int month, int day) {
    // Only years 0 to 99 are expanded; negative years are not.
    if (year >= 0 && year <= 99) year = ExpandYear(year, 2);
    // Months carry through a total count of months: DateSerial(2024, 13, 1) gives 24300 months,
    // which is year 2025 and month index 0, so January 2025.
    int64_t months = static_cast<int64_t>(year) * 12 + month - 1;
    int64_t carriedYear = FloorDivide(months, 12);
    if (carriedYear < 100 || carriedYear > 9999) Raise(err::InvalidProcedureCall);
    int64_t first = DayNumber(static_cast<int>(carriedYear), static_cast<int>(months - carriedYear * 12) + 1, 1);
    // Days carry through plain day arithmetic: day 0 is first - 1, the last day of the month
    // before. CheckedDate catches days that carry past the valid dates.
    return CheckedDate((first + day - 1) * SecondsPerDay);
}

OleDate TimeSerial(int hour, int minute, int second) {
    // Negative parts carry backward: TimeSerial(0, -30, 0) is -1800 seconds, which is 29 December
    // 1899 at 23:30.
    return CheckedDate(static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second);
}

// Each part function converts and splits the whole date on its own.
int Year(const Variant& date) { return SplitDate(CDate(date).Serial).Year; }
int Month(const Variant& date) { return SplitDate(CDate(date).Serial).Month; }
int Day(const Variant& date) { return SplitDate(CDate(date).Serial).Day; }
int Hour(const Variant& date) { return SplitDate(CDate(date).Serial).Hour; }
int Minute(const Variant& date) { return SplitDate(CDate(date).Serial).Minute; }
int Second(const Variant& date) { return SplitDate(CDate(date).Serial).Second; }

int Weekday(const Variant& date, int firstDayOfWeek) {
    if (firstDayOfWeek < 0 || firstDayOfWeek > 7) Raise(err::InvalidProcedureCall);
    // 0 is taken as Sunday.
    if (firstDayOfWeek == 0) firstDayOfWeek = 1;
    int64_t dayNumber = FloorDivide(LinearOf(date), SecondsPerDay);
    // Day 0, 30 December 1899, was a Saturday: weekday 7 when the week starts on Sunday.
    int64_t offset = dayNumber + 6 - (firstDayOfWeek - 1);
    // With Monday first (2), day 0 gives offset 5, so 6. FloorDivide keeps the result between 1
    // and 7 on negative days: day -1 with Sunday first gives 6.
    return static_cast<int>(offset - FloorDivide(offset, 7) * 7) + 1;
}

std::optional<double> ParseDateText(std::string_view text, DateOrder order) {
    // Most text that is no date is rejected here, before any splitting.
    if (!OnlyDateCharacters(text)) return std::nullopt;
    const std::vector<std::string_view> words = Parts(TrimBlanks(text), ' ');
    std::optional<int64_t> day, time;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        // Empty words from repeated blanks are skipped; empty text leaves only an empty word and
        // so returns nullopt below.
        if (word.empty()) continue;
        char meridiem = SplitMeridiem(word);
        if (!meridiem && i + 1 < words.size()) {
            std::string_view next = words[i + 1];
            // An "AM" or "PM" standing alone as the next word belongs to this word, and ++i
            // consumes it. next is a copy, so words is not changed.
            if (next.size() == 2 && (meridiem = SplitMeridiem(next)) != 0) ++i;
        }
        if (meridiem || word.find(':') != std::string_view::npos) {
            // A second time or a second date makes the whole text no date.
            if (time) return std::nullopt;
            time = ReadTime(word, meridiem);
            if (!time) return std::nullopt;
        } else {
            if (day) return std::nullopt;
            day = ReadDate(word, order);
            if (!day) return std::nullopt;
        }
    }
    if (!day && !time) return std::nullopt;
    // A date alone is at midnight, and a time alone is on day 0.
    return SerialFromLinear(day.value_or(0) * SecondsPerDay + time.value_or(0));
}

bool IsDate(const Variant& value) {
    if (value.IsDate()) return true;
    const std::string* text = value.Get<std::string>();
    return text && ParseDateText(*text).has_value();
}

std::string DateText(double serial) {
    int64_t linear = LinearSeconds(serial);
    int64_t dayNumber = FloorDivide(linear, SecondsPerDay);
    // The test uses whole seconds, so a time that rounds to midnight shows the date alone.
    bool hasTime = linear != dayNumber * SecondsPerDay;
    DateParts parts = SplitDate(serial);
    std::string date = std::to_string(parts.Month) + "/" + std::to_string(parts.Day) + "/" + std::to_string(parts.Year);
    int hour12 = parts.Hour % 12 == 0 ? 12 : parts.Hour % 12;
    std::string time = std::to_string(hour12) + ":" + TwoDigits(parts.Minute) + ":" + TwoDigits(parts.Second) +
                       (parts.Hour < 12 ? " AM" : " PM");
    // Day 0 shows only the time, even at midnight: serial 0 gives "12:00:00 AM" and 0.5 gives
    // "12:00:00 PM".
    if (dayNumber == 0) return time;
    return hasTime ? date + " " + time : date;
}

OleDate Now() { return OleDate{CurrentClock().Now()}; }

OleDate Date() { return OleDate{std::floor(CurrentClock().Now())}; }

OleDate Time() {
    double now = CurrentClock().Now();
    return OleDate{now - std::floor(now)};
}

float Timer() {
    double now = CurrentClock().Now();
    // The seconds are cut to whole hundredths. The 1e-6 keeps a product that lands just below a
    // hundredth through binary rounding from losing it.
    return static_cast<float>(std::floor((now - std::floor(now)) * SecondsPerDay * 100.0 + 1e-6) / 100.0);
}

OleDate DateAdd(std::string_view interval, double number, const Variant& date) {
    std::string unit = LCase(interval);
    // The bound also rejects NaN. It keeps count * 7 * 86400 within int64_t.
    if (!(std::fabs(number) < 1e12)) Raise(err::InvalidProcedureCall);
    // Fractions are cut toward zero: 1.9 adds 1 and -1.9 adds -1.
    int64_t count = static_cast<int64_t>(std::trunc(number));
    int64_t linear = LinearOf(date);
    int64_t months = unit == "yyyy" ? 12 : unit == "q" ? 3 : unit == "m" ? 1 : 0;
    if (months != 0) {
        DateParts parts = SplitDate(CDate(date).Serial);
        int64_t total = static_cast<int64_t>(parts.Year) * 12 + parts.Month - 1 + count * months;
        int64_t year = FloorDivide(total, 12);
        if (year < 100 || year > 9999) Raise(err::InvalidProcedureCall);
        int month = static_cast<int>(total - year * 12) + 1;
        // The day is clamped to the target month and the time of day is kept: one month after 31
        // January 2024 is 29 February 2024.
        int day = std::min(parts.Day, DaysInMonth(static_cast<int>(year), month));
        return CheckedDate(DayNumber(static_cast<int>(year), month, day) * SecondsPerDay + parts.Hour * 3600 +
                           parts.Minute * 60 + parts.Second);
    }
    // "y" and "w" add days, the same as "d".
    int64_t seconds = unit == "d" || unit == "y" || unit == "w" ? SecondsPerDay
                      : unit == "ww"                            ? 7 * SecondsPerDay
                      : unit == "h"                             ? 3600
                      : unit == "n"                             ? 60
                      : unit == "s"                             ? 1
                                                                : 0;
    if (seconds == 0) Raise(err::InvalidProcedureCall);
    return CheckedDate(linear + count * seconds);
}

int64_t DateDiff(std::string_view interval, const Variant& date1, const Variant& date2) {
    std::string unit = LCase(interval);
    int64_t first = LinearOf(date1), second = LinearOf(date2);
    if (unit == "yyyy" || unit == "q" || unit == "m") {
        DateParts a = SplitDate(CDate(date1).Serial), b = SplitDate(CDate(date2).Serial);
        if (unit == "yyyy") return b.Year - a.Year;
        // Calendar units compare only years, quarters or months: 31 December 2023 to 1 January
        // 2024 is 1 year.
        if (unit == "q") return (b.Year * 4 + (b.Month - 1) / 3) - (a.Year * 4 + (a.Month - 1) / 3);
        return (b.Year * 12 + b.Month) - (a.Year * 12 + a.Month);
    }
    int64_t dayA = FloorDivide(first, SecondsPerDay), dayB = FloorDivide(second, SecondsPerDay);
    if (unit == "d" || unit == "y") return dayB - dayA;
    // C++ division truncates toward zero: 13 days gives 1, and -13 gives -1.
    if (unit == "w") return (dayB - dayA) / 7;
    // Day 0, a Saturday, is in week -1 and day 1 is in week 0, so Saturday to Sunday counts 1.
    if (unit == "ww") return FloorDivide(dayB - 1, 7) - FloorDivide(dayA - 1, 7);  // weeks begin on Sunday, day 1
    // Counts hour boundaries crossed: 9:59 to 10:00 is 1.
    if (unit == "h") return FloorDivide(second, 3600) - FloorDivide(first, 3600);
    if (unit == "n") return FloorDivide(second, 60) - FloorDivide(first, 60);
    if (unit == "s") return second - first;
    Raise(err::InvalidProcedureCall);
}

}  // namespace orvex::runtime
