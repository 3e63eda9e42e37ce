#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/OleDate.h"
#include "platform/runtime/Variant.h"

namespace orvex::runtime {

// Serial dates: whole days since 30 December 1899, the time of day as the fraction. A negative serial
// keeps its time as a positive fraction (-1.25 is 29 December 1899, 06:00). Valid dates run from
// 1 January 100 to 31 December 9999.
inline constexpr double MinSerialDate = -657434.0;
inline constexpr double MaxSerialDate = 2958465.99999;

// A serial date taken apart; the time is rounded to the nearest second.
struct DateParts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

DateParts SplitDate(double serial);
// Days of the month (1 to 12) in that year of the Gregorian calendar.
int DaysInMonth(int year, int month);
// True when year (100 to 9999), month and day name an existing calendar date.
bool IsValidDate(int year, int month, int day);
// True when hour 0 to 23, minute and second 0 to 59.
bool IsValidTime(int hour, int minute, int second);

// Serial of a calendar date and time of day; year, month and day must be valid.
double SerialOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// DateSerial: months and days outside their range carry into the year and month (month 13 is January
// of the next year, day 0 the last day of the month before); years 0 to 29 mean 2000 to 2029 and
// 30 to 99 mean 1930 to 1999. Error 5 when the result is outside the valid dates.
OleDate DateSerial(int year, int month, int day);
// TimeSerial: hours, minutes and seconds outside their range carry (TimeSerial(0, 90, 0) is 1:30).
OleDate TimeSerial(int hour, int minute, int second);

// Date parts of a value converted as CDate converts it (error 94 for Null, 13 for no date).
int Year(const Variant& date);
int Month(const Variant& date);
int Day(const Variant& date);
int Hour(const Variant& date);
int Minute(const Variant& date);
int Second(const Variant& date);
// 1 for the first day of the week (firstDayOfWeek: 1 Sunday to 7 Saturday) up to 7.
int Weekday(const Variant& date, int firstDayOfWeek = 1);

// The order of the numbers of a date: the short forms' own rule (year first when the first number
// has three or more digits, else month, day, year), or one fixed order with the year as written.
enum class DateOrder { Auto, MonthDayYear, YearMonthDay };

// Reads a date, a time or both in the US short forms: "3/15/2024", "03/15/2024", "2024/03/15",
// "2024-03-15", "3/15" (this year), "3/15/24" (two-digit years 0 to 29 are 20xx, 30 to 99 are 19xx),
// "9:30", "12:30:45", "9:30 PM", "9:30PM", "3/15/2024 9:30:00 AM". A time alone is on day 0.
// nullopt when the text names no existing date or time.
// With a fixed order, "1/23/45" read as year, month, day is no date (year 1).
std::optional<double> ParseDateText(std::string_view text, DateOrder order = DateOrder::Auto);
// True for a Date, or text that ParseDateText reads.
bool IsDate(const Variant& value);

// The short form: "3/15/2024", "9:30:00 AM", "3/15/2024 9:30:00 AM"; a date at midnight shows only
// the date, a time on day 0 only the time.
std::string DateText(double serial);

// The installed clock's date and time (see Clock.h).
OleDate Now();
OleDate Date();  // today at midnight
OleDate Time();  // the time of day on day 0
// Seconds since midnight, with hundredths.
float Timer();

// Adds a number of intervals: "yyyy" years, "q" quarters, "m" months (the day is kept, or the month's
// last day), "y", "d", "w" days, "ww" weeks, "h" hours, "n" minutes, "s" seconds. Error 5 for an
// unknown interval or a result outside the valid dates.
OleDate DateAdd(std::string_view interval, double number, const Variant& date);
// Intervals between two dates, counted as the boundaries crossed ("d": midnights, "h": hours, ...),
// negative when date2 is before date1. "w" counts whole weeks, "ww" Sundays crossed.
int64_t DateDiff(std::string_view interval, const Variant& date1, const Variant& date2);

}  // namespace orvex::runtime
