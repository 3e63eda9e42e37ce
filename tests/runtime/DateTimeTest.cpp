/*
 * Tests the date layer built on serial numbers, where day 0 is 30 December 1899 and the fraction
 * is the time of day. It covers splitting serials into parts and building them back, DateSerial
 * and TimeSerial carrying, text parsing with optional fixed field orders, and DateAdd and
 * DateDiff. A ScopedClock object makes the clock functions read a VirtualClock set to 45366.375,
 * which fixes Now, Date, Time, Timer and the year used when text gives none. Failures are checked
 * as runtime error numbers through ErrorOf.
 */
#include "platform/runtime/DateTime.h"

#include <gtest/gtest.h>

#include "platform/runtime/Clock.h"
#include "tests/support/ErrorOf.h"

namespace orvex::runtime {
namespace {

using orvex::testing::ErrorOf;

// Each row checks SplitDate, then SerialOf back to the same serial within 1e-5, since times round
// to whole seconds. A negative serial counts whole days back but keeps its fraction as a positive
// time: -1.25 is 29 December 1899 at 06:00. Serials 60 and 61 are 28 February and 1 March 1900, so
// 1900 has no 29 February.
TEST(DateTime, SerialsAndTheirParts) {
    struct Case {
        double serial;
        DateParts parts;
    };
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0}},
        {1.0, {1899, 12, 31, 0, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0}},
        {60.0, {1900, 2, 28, 0, 0, 0}},
        {61.0, {1900, 3, 1, 0, 0, 0}},
        {45351.0, {2024, 2, 29, 0, 0, 0}},
        {45366.375, {2024, 3, 15, 9, 0, 0}},
        {45366.99999999, {2024, 3, 16, 0, 0, 0}},  // rounds to the nearest second
        {MinSerialDate, {100, 1, 1, 0, 0, 0}},
        {2958465.0, {9999, 12, 31, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        DateParts p = SplitDate(c.serial);
        EXPECT_EQ(std::tie(p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second),
                  std::tie(c.parts.Year, c.parts.Month, c.parts.Day, c.parts.Hour, c.parts.Minute, c.parts.Second))
            << c.serial;
        const DateParts& e = c.parts;
        EXPECT_NEAR(SerialOf(e.Year, e.Month, e.Day, e.Hour, e.Minute, e.Second), c.serial, 1e-5) << c.serial;
    }
    EXPECT_FALSE(IsValidDate(2023, 2, 29));
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_FALSE(IsValidDate(99, 12, 31));
    EXPECT_FALSE(IsValidTime(24, 0, 0));
}

// DateSerial carries out-of-range parts: month 13 is January of the next year, day 0 is the
// previous month's last day (29 February 2024), and month 0 is December of the year before.
// Two-digit years widen, with 24 becoming 2024 and 99 becoming 1999. Year 10000 raises 5.
TEST(DateTime, DateSerialAndTimeSerialCarry) {
    const std::tuple<int, int, int, double> dates[] = {
        {2024, 3, 15, 45366.0}, {2024, 13, 1, 45658.0}, {2024, 3, 0, 45351.0},
        {2024, 0, 1, 45261.0},  {24, 3, 15, 45366.0},   {99, 1, 1, 36161.0},
    };
    for (const auto& [y, m, d, serial] : dates) EXPECT_DOUBLE_EQ(DateSerial(y, m, d).Serial, serial) << y << m << d;
    EXPECT_EQ(ErrorOf([] { DateSerial(10000, 1, 1); }), 5);
    // Minutes and hours carry too: 90 minutes is 1.5 hours, and 25 hours is one day plus an hour.
    // Minus one hour becomes day -1 at 23:00, which is -1 - 23/24.
    EXPECT_DOUBLE_EQ(TimeSerial(0, 90, 0).Serial, 1.5 / 24);
    EXPECT_DOUBLE_EQ(TimeSerial(25, 0, 0).Serial, 1 + 1.0 / 24);
    EXPECT_DOUBLE_EQ(TimeSerial(-1, 0, 0).Serial, -1 - 23.0 / 24);

    // Weekday counts Sunday as 1 by default, so this Friday is 6. A first day of 2 makes Monday 1
    // and Friday 5. Serial -1.0, 29 December 1899, is also a Friday.
    Variant friday(OleDate{45366.5});
    EXPECT_EQ(Year(friday), 2024);
    EXPECT_EQ(Month(friday), 3);
    EXPECT_EQ(Day(friday), 15);
    EXPECT_EQ(Hour(friday), 12);
    EXPECT_EQ(Weekday(friday), 6);
    EXPECT_EQ(Weekday(friday, 2), 5);
    EXPECT_EQ(Weekday(Variant(OleDate{-1.0})), 6);
    EXPECT_EQ(Year(Variant("2024/03/15")), 2024);
    EXPECT_EQ(ErrorOf([] { Year(Variant::Null()); }), 94);
    EXPECT_EQ(ErrorOf([] { Month(Variant("soon")); }), 13);
}

// Each row checks ParseDateText, and IsDate must agree with it. Text without a year takes the
// clock's year. Two-digit years 24 and 30 land in 2024 and 1930. A time alone gives only a
// fraction, and date and time may come in either order. Day-first or impossible dates are
// rejected, as are hour 24, minute 60, 13 PM, extra fields, stray words, a bare year, a five-digit
// year and a trailing newline. Surrounding tabs are allowed.
TEST(DateTime, ReadsShortFormsAndGridMasks) {
    ScopedClock clock(std::make_shared<VirtualClock>(45366.375));  // 15 March 2024
    struct Case {
        const char* text;
        std::optional<double> serial;
    };
    const double nineThirty = 9.5 / 24;
    const Case cases[] = {
        {"3/15/2024", 45366.0},
        {"03/15/2024", 45366.0},
        {"2024/03/15", 45366.0},
        {"2024-03-15", 45366.0},
        {"1/31/2024", 45322.0},
        {"3/15", 45366.0},
        {"3/15/24", 45366.0},
        {"3/15/30", 11032.0},
        {" 3/15/2024 ", 45366.0},
        {"9:30", nineThirty},
        {"12:30:45", (12 * 3600 + 30 * 60 + 45) / 86400.0},
        {"9:30 PM", nineThirty + 0.5},
        {"9:30pm", nineThirty + 0.5},
        {"12:15 AM", 0.25 / 24},
        {"9 AM", 9.0 / 24},
        {"3/15/2024 9:30:00 AM", 45366.0 + nineThirty},
        {"9:30 3/15/2024", 45366.0 + nineThirty},
        {"2/29/2023", std::nullopt},
        {"1234/56/78", std::nullopt},
        {"13/1/2024", std::nullopt},
        {"31/12/2024", std::nullopt},
        {"//", std::nullopt},
        {"::", std::nullopt},
        {":", std::nullopt},
        {"24:00", std::nullopt},
        {"9:60", std::nullopt},
        {"13:00 PM", std::nullopt},
        {"1/23/45/6", std::nullopt},
        {"3/15/2024 x", std::nullopt},
        {"2024", std::nullopt},
        {"", std::nullopt},
        {"3/15/99999", std::nullopt},
        {"C0000001", std::nullopt},
        {"3/15/2024 9:30 XM", std::nullopt},
        {"3/15/2024\n", std::nullopt},
        {"\t3/15/2024 9:30 am\t", 45366.0 + nineThirty},
    };
    for (const auto& c : cases) {
        auto serial = ParseDateText(c.text);
        ASSERT_EQ(serial.has_value(), c.serial.has_value()) << c.text;
        if (serial) {
            EXPECT_NEAR(*serial, *c.serial, 1e-9) << c.text;
        }
        EXPECT_EQ(IsDate(Variant(c.text)), c.serial.has_value()) << c.text;
    }
    // With a fixed DateOrder only that layout is read: YearMonthDay needs a four-digit year first,
    // and MonthDayYear needs a four-digit year last and rejects 0024 and two-digit years. Auto
    // reads 1/23/45 as 23 January 1945 (16460).
    const std::tuple<const char*, DateOrder, std::optional<double>> ordered[] = {
        {"2024/03/15", DateOrder::YearMonthDay, 45366.0},
        {"1/23/45", DateOrder::YearMonthDay, std::nullopt},
        {"1/23/45", DateOrder::Auto, 16460.0},
        {"1/31/2024", DateOrder::MonthDayYear, 45322.0},
        {"1/31/0024", DateOrder::MonthDayYear, std::nullopt},
        {"1/31/24", DateOrder::MonthDayYear, std::nullopt},
        {"2024/03/15", DateOrder::MonthDayYear, std::nullopt},
        {"3/15", DateOrder::MonthDayYear, std::nullopt},
    };
    for (const auto& [text, order, serial] : ordered) EXPECT_EQ(ParseDateText(text, order), serial) << text;
    // IsDate is true for a Date Variant but false for a plain Double, even one that lies in the
    // date range.
    EXPECT_TRUE(IsDate(Variant(OleDate{1.0})));
    EXPECT_FALSE(IsDate(Variant(45366.0)));
}

// Advancing by 1500 moves the clock 1.5 seconds, so Advance takes milliseconds. Timer is seconds
// since midnight: 0.375 days is 32400 seconds, plus 1.5.
TEST(DateTime, ClockFunctionsAndArithmetic) {
    auto virtualClock = std::make_shared<VirtualClock>(45366.375);
    ScopedClock clock(virtualClock);
    virtualClock->Advance(1500);
    EXPECT_NEAR(Now().Serial, 45366.375 + 1.5 / 86400, 1e-9);
    EXPECT_DOUBLE_EQ(Date().Serial, 45366.0);
    EXPECT_NEAR(Time().Serial, 0.375 + 1.5 / 86400, 1e-9);
    EXPECT_FLOAT_EQ(Timer(), 32401.5f);

    // Adding months, quarters or years clamps the day to the target month's last day, so 31
    // January plus a month is 29 February. Days add only their whole part, so 1.9 adds 1. An
    // unknown interval or a result out of range raises 5, even for an absurd count of seconds.
    Variant jan31(OleDate{45322.25});  // 31 January 2024, 06:00
    const std::tuple<const char*, double, double> adds[] = {
        {"m", 1, 45351.25},       // 29 February: the month's last day
        {"yyyy", 1, 45688.25},    // 31 January 2025
        {"q", -1, 45230.25},      // 31 October 2023
        {"d", 1.9, 45323.25},     // whole days only
        {"ww", 1, 45329.25},
        {"h", -7, 45321.0 + 23.0 / 24},
        {"n", 90, 45322.3125},
        {"s", 3600, 45322.25 + 1.0 / 24},
    };
    for (const auto& [interval, number, serial] : adds)
        EXPECT_NEAR(DateAdd(interval, number, jan31).Serial, serial, 1e-9) << interval;
    EXPECT_EQ(ErrorOf([&] { DateAdd("x", 1, jan31); }), 5);
    EXPECT_EQ(ErrorOf([&] { DateAdd("yyyy", 8000, jan31); }), 5);
    EXPECT_EQ(ErrorOf([&] { DateAdd("s", 1e300, jan31); }), 5);
    // A serial far outside the date range raises 6 when split.
    EXPECT_EQ(ErrorOf([] { SplitDate(1e300); }), 6);

    // a and b are two seconds apart across a year boundary. Years through minutes each count one
    // crossed boundary, and seconds count 2. "w" and "ww" give 0: no whole week passes, and 31
    // December 2023, a Sunday, is where a starts, so no week start is crossed. Swapping the
    // arguments only flips the sign.
    Variant a(OleDate{SerialOf(2023, 12, 31, 23, 59, 59)}), b(OleDate{SerialOf(2024, 1, 1, 0, 0, 1)});
    const std::tuple<const char*, int64_t> diffs[] = {
        {"yyyy", 1}, {"q", 1}, {"m", 1}, {"d", 1}, {"h", 1}, {"n", 1}, {"s", 2}, {"w", 0}, {"ww", 0},
    };
    for (const auto& [interval, expected] : diffs) {
        EXPECT_EQ(DateDiff(interval, a, b), expected) << interval;
        EXPECT_EQ(DateDiff(interval, b, a), -expected) << interval;
    }
    EXPECT_EQ(DateDiff("ww", Variant("3/16/2024"), Variant("3/17/2024")), 1);  // Saturday to Sunday
    EXPECT_EQ(DateDiff("w", Variant("3/1/2024"), Variant("3/15/2024")), 2);
    // -1.25 is 29 December at 06:00 and 0.25 is 30 December at 06:00, exactly one day apart,
    // although their serials differ by 1.5.
    EXPECT_EQ(DateDiff("s", Variant(OleDate{-1.25}), Variant(OleDate{0.25})), 86400);
}

// DateText omits a zero time or a zero date, and prints the minimum year unpadded as 1/1/100.
TEST(DateTime, ShortTextOfDates) {
    const std::pair<double, const char*> cases[] = {
        {45366.0, "3/15/2024"},
        {45366.375, "3/15/2024 9:00:00 AM"},
        {45366.5 + 1.0 / 86400, "3/15/2024 12:00:01 PM"},
        {0.75, "6:00:00 PM"},
        {MinSerialDate, "1/1/100"},
    };
    for (const auto& [serial, text] : cases) EXPECT_EQ(DateText(serial), text);
}

}  // namespace
}  // namespace orvex::runtime
