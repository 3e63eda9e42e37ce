// The conversions a grid load makes once per cell: numbers to text, masks, currency, date text.
#include <benchmark/benchmark.h>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

namespace orvex::runtime {
namespace {

void CStrOfDouble(benchmark::State& state) {
    // The value is built once, before the loop, so only the conversion to text is timed.
    Variant value(1234.5678);
    for (auto _ : state) benchmark::DoNotOptimize(CStr(value));
}
BENCHMARK(CStrOfDouble);

void CLngOfNumericText(benchmark::State& state) {
    // Both texts carry spaces around the number, so each CLng call gets padded text, as a cell
    // read from a grid might hold.
    Variant value("  &H80000005 ");
    Variant decimal(" 12345.5 ");
    for (auto _ : state) {
        benchmark::DoNotOptimize(CLng(value));
        benchmark::DoNotOptimize(CLng(decimal));
    }
}
BENCHMARK(CLngOfNumericText);

void FormatMask(benchmark::State& state) {
    Variant value(int32_t{123456789});
    for (auto _ : state) benchmark::DoNotOptimize(Format(value, "00000-0000"));
}
BENCHMARK(FormatMask);

void FormatCurrency(benchmark::State& state) {
    Variant value(*Decimal::Parse("1234567.89"));
    for (auto _ : state) benchmark::DoNotOptimize(Format(value, "Currency"));
}
BENCHMARK(FormatCurrency);

void MaskedDateToText(benchmark::State& state) {
    Variant value(int32_t{20240131});
    for (auto _ : state) {
        // Each iteration runs the whole chain: the number through a mask to text, that text read
        // year-month-day into a date serial, and the serial formatted again.
        std::string text = Format(value, "####/##/##");
        auto serial = ParseDateText(text, DateOrder::YearMonthDay);
        benchmark::DoNotOptimize(Format(Variant(OleDate{*serial}), "MM/dd/yyyy"));
    }
}
BENCHMARK(MaskedDateToText);

void MidOfLongText(benchmark::State& state) {
    std::string text;
    // In UTF-8, ü and ß take two bytes each, so these 6,000 characters span 8,000 bytes and
    // position 3000 lies deep inside them.
    for (int i = 0; i < 1000; ++i) text += "Grüße ";
    for (auto _ : state) benchmark::DoNotOptimize(Mid(text, 3000, 10));
}
BENCHMARK(MidOfLongText);

}  // namespace
}  // namespace orvex::runtime

// BENCHMARK_MAIN supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
