// The grid engine's speed and memory on a grid of 1,000,000 rows of 10 cells of 8 characters,
// side by side with a plain vector of 10,000,000 strings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/CellWords.h"
#include "platform/flexgrid/FlexGrid.h"

namespace {

using orvex::flexgrid::FlexGrid;

constexpr int32_t RowCount = 1'000'000;
constexpr int32_t ColCount = 10;
constexpr int Pool = orvex::bench::CellWordPool;

const std::vector<std::string>& Words() { return orvex::bench::CellWords(); }

// AddItem texts: 10 words joined by TABs.
const std::vector<std::string>& Items() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> list;
        for (int i = 0; i < Pool; ++i) {
            std::string item;
            for (int c = 0; c < ColCount; ++c) item += (c ? "\t" : "") + Words()[(i * 7 + c * 13) % Pool];
            list.push_back(item);
        }
        return list;
    }();
    return items;
}

std::unique_ptr<FlexGrid> NewGrid() {
    auto grid = std::make_unique<FlexGrid>();
    grid->Rows(1);
    grid->Cols(ColCount);
    grid->FixedCols(0);
    return grid;
}

void Fill(FlexGrid& grid) {
    for (int32_t r = 0; r < RowCount; ++r) grid.AddItem(Items()[static_cast<size_t>(r) % Pool]);
}

// One filled grid shared by the benchmarks that read it.
FlexGrid& SharedGrid() {
    static std::unique_ptr<FlexGrid> grid = [] {
        auto g = NewGrid();
        Fill(*g);
        return g;
    }();
    return *grid;
}

int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Resident memory of a 1,000,000 x 10 grid after a range colour assignment over all its cells;
// registered first, so that no memory freed by another benchmark is counted as reused.
void BM_ResidentBytesPerCell(benchmark::State& state) {
    for (auto _ : state) {
        const int64_t before = ResidentBytes();
        auto grid = NewGrid();
        Fill(*grid);
        grid->SetCell(orvex::flexgrid::flexcpForeColor, 1, 0, grid->Rows() - 1, ColCount - 1, 0x800000);
        const int64_t after = ResidentBytes();
        state.counters["bytes_per_cell"] = static_cast<double>(after - before) / (double{RowCount} * ColCount);
        state.counters["resident_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_ResidentBytesPerCell)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BaselineVectorOf10MStrings(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> strings;
        for (int64_t i = 0; i < int64_t{RowCount} * ColCount; ++i) strings.push_back(Words()[static_cast<size_t>(i) % Pool]);
        benchmark::DoNotOptimize(strings.data());
        state.PauseTiming();
        strings = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BaselineVectorOf10MStrings)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with the vector's room reserved first: the baseline without reallocation.
void BM_BaselineReservedVectorOf10MStrings(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> strings;
        strings.reserve(size_t{RowCount} * ColCount);
        for (int64_t i = 0; i < int64_t{RowCount} * ColCount; ++i) strings.push_back(Words()[static_cast<size_t>(i) % Pool]);
        benchmark::DoNotOptimize(strings.data());
        state.PauseTiming();
        strings = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BaselineReservedVectorOf10MStrings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddItem1MRowsOf10Cells(benchmark::State& state) {
    for (auto _ : state) {
        auto grid = NewGrid();
        Fill(*grid);
        benchmark::DoNotOptimize(grid->Rows());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddItem1MRowsOf10Cells)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RangeForeColorOver10MCells(benchmark::State& state) {
    FlexGrid& grid = SharedGrid();
    int32_t color = 0x800000;
    for (auto _ : state) {
        grid.SetCell(orvex::flexgrid::flexcpForeColor, 1, 0, grid.Rows() - 1, ColCount - 1, color);
        color ^= 0x000080;
    }
    state.counters["styles"] = static_cast<double>(grid.StyleCount());
}
BENCHMARK(BM_RangeForeColorOver10MCells)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AutoSize10ColsOver1MRows(benchmark::State& state) {
    FlexGrid& grid = SharedGrid();
    for (auto _ : state) grid.AutoSize(0, ColCount - 1);
}
BENCHMARK(BM_AutoSize10ColsOver1MRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// A formatted column: AutoSize shows each cell through the column's format.
void BM_AutoSizeFormattedColOver1MRows(benchmark::State& state) {
    auto grid = NewGrid();
    for (int32_t r = 0; r < RowCount; ++r) grid->AddItem(std::to_string(int64_t{r} * 7919 % 100'000) + ".5");
    grid->ColFormat(0, "#,##0.00");
    for (auto _ : state) grid->AutoSize(0);
}
BENCHMARK(BM_AutoSizeFormattedColOver1MRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// A grid filled the way a database load fills it: 1,000,000 records of 10 fields written cell by cell
// after an empty AddItem, display formats on the date, time and money columns, and a colour on each row.
// The texts are what the loader writes: dates, 12-hour times, money, ZIP codes, numbers and words.
std::string LoadedText(int32_t record, int32_t field) {
    const int64_t n = int64_t{record} * 7919 + field * 104'729;
    switch (field) {
        case 0: {
            char date[11];
            std::snprintf(date, sizeof date, "%02d/%02d/%04d", static_cast<int>(n % 12 + 1), static_cast<int>(n % 28 + 1),
                          static_cast<int>(1990 + n % 40));
            return date;
        }
        case 1: return std::to_string(n % 12 + 1) + ":" + std::to_string(10 + n % 50) + (n % 2 ? "PM" : "AM");
        case 2:
        case 3: return "$" + std::to_string(n % 9000 + 1000).insert(1, ",") + "." + std::to_string(10 + n % 90);
        case 4: return std::to_string(10'000 + n % 90'000);
        case 5:
        case 6: return std::to_string(n % 1'000'000);
        default: return Words()[static_cast<size_t>(n) % Pool];
    }
}

void FormatLoadedColumns(FlexGrid& grid) {
    grid.ColFormat(0, "MM/dd/yyyy");
    grid.ColFormat(1, "h:nnAMPM");
    grid.ColFormat(2, "Currency");
    grid.ColFormat(3, "Currency");
}

std::unique_ptr<FlexGrid> LoadedGrid(int32_t records = RowCount) {
    auto grid = NewGrid();
    FormatLoadedColumns(*grid);
    for (int32_t r = 0; r < records; ++r) {
        grid->AddItem("");
        const int32_t row = grid->Rows() - 1;
        for (int32_t c = 0; c < ColCount; ++c) grid->TextMatrix(row, c, LoadedText(r, c));
        grid->CellColor(orvex::flexgrid::flexcpBackColor, row, 0, row, ColCount - 1, r % 2 ? 0xF0F0F0 : 0xFFFFFF);
    }
    return grid;
}

// Filling the loaded grid, and the resident memory it takes a cell; the smaller size is for callgrind.
void BM_LoadedFill(benchmark::State& state) {
    const auto records = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        const int64_t before = ResidentBytes();
        auto grid = LoadedGrid(records);
        const int64_t after = ResidentBytes();
        state.counters["bytes_per_cell"] = static_cast<double>(after - before) / (static_cast<double>(records) * ColCount);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadedFill)->Arg(100'000)->Arg(RowCount)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first fit of all 10 columns of a freshly loaded grid (the smaller size is for callgrind), and a
// second fit of the same grid.
void BM_LoadedFirstAutoSize(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = LoadedGrid(static_cast<int32_t>(state.range(0)));
        state.ResumeTiming();
        grid->AutoSize(0, ColCount - 1);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadedFirstAutoSize)->Arg(100'000)->Arg(RowCount)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadedRepeatAutoSize(benchmark::State& state) {
    auto grid = LoadedGrid();
    grid->AutoSize(0, ColCount - 1);
    for (auto _ : state) grid->AutoSize(0, ColCount - 1);
}
BENCHMARK(BM_LoadedRepeatAutoSize)->Unit(benchmark::kMillisecond)->Iterations(3);

// Scrolling through 1,000,000 rows of different heights, some hidden: where each of 100,000 offsets
// falls, and where that row starts.
void BM_RowAtOffsetOver1MRowsOfMixedHeights(benchmark::State& state) {
    FlexGrid& grid = SharedGrid();
    for (int32_t r = 1; r < grid.Rows(); r += 7) grid.RowHeight(r, 240 + r % 300);
    for (int32_t r = 3; r < grid.Rows(); r += 11) grid.RowHidden(r, true);
    const int64_t total = grid.RowStart(grid.Rows());
    std::mt19937_64 random(3);
    for (auto _ : state) {
        for (int i = 0; i < 100'000; ++i) {
            const int32_t row = grid.RowAtOffset(static_cast<int64_t>(random() % static_cast<uint64_t>(total)));
            benchmark::DoNotOptimize(grid.RowStart(row));
        }
    }
    for (int32_t r = 1; r < grid.Rows(); ++r) {
        grid.RowHeight(r, -1);
        grid.RowHidden(r, false);
    }
}
BENCHMARK(BM_RowAtOffsetOver1MRowsOfMixedHeights)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindRowMissingOver1MRows(benchmark::State& state) {
    FlexGrid& grid = SharedGrid();
    for (auto _ : state) benchmark::DoNotOptimize(grid.FindRow("missing!", 0, 3));
}
BENCHMARK(BM_FindRowMissingOver1MRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortTextColumnOf1MRows(benchmark::State& state) {
    FlexGrid& grid = SharedGrid();
    grid.Select(1, 2);
    bool ascending = true;
    for (auto _ : state) {
        grid.Sort(ascending ? orvex::flexgrid::flexSortStringAscending : orvex::flexgrid::flexSortStringDescending);
        ascending = !ascending;
    }
}
BENCHMARK(BM_SortTextColumnOf1MRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Growth with the number of rows: each operation runs at 125,000 to 1,000,000 rows and the fitted
// complexity must stay linear (or n log n for sorting), never quadratic.
std::unique_ptr<FlexGrid> GridOf(int64_t rows) {
    auto grid = NewGrid();
    for (int64_t r = 0; r < rows; ++r) grid->AddItem(Items()[static_cast<size_t>(r) % Pool]);
    return grid;
}

void BM_ScalingSubtotal(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = GridOf(state.range(0));
        grid->Select(1, 0);
        grid->Sort(orvex::flexgrid::flexSortStringAscending);
        state.ResumeTiming();
        grid->Subtotal(orvex::flexgrid::flexSTCount, 0, 1);
        grid->Outline(0);
        grid->Subtotal(orvex::flexgrid::flexSTClear);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScalingSubtotal)->RangeMultiplier(2)->Range(125'000, 1'000'000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Complexity();

void BM_ScalingSortAndFind(benchmark::State& state) {
    auto grid = GridOf(state.range(0));
    grid->Select(1, 4);
    for (auto _ : state) {
        grid->Sort(orvex::flexgrid::flexSortStringNoCaseAscending);
        benchmark::DoNotOptimize(grid->FindRow("MISSING!", 0, 4, false, false));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScalingSortAndFind)->RangeMultiplier(2)->Range(125'000, 1'000'000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Complexity(benchmark::oNLogN);



}  // namespace

BENCHMARK_MAIN();
