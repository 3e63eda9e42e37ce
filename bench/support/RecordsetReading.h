#pragma once
// What the database benchmarks share: the size of the bench table, and the measured loop, a query's every
// field of every row read through Recordset and Field.Value, as a host reads what it loads, whichever
// connection runs the query.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "platform/ado/Recordset.h"

namespace orvex::bench {

// The number of rows of the bench table: the environment variable's value, or a million.
inline int64_t BenchRows(const char* variable) {
    const char* rows = std::getenv(variable);
    return rows ? std::atoll(rows) : 1000000;
}

// Runs `execute` once per iteration and reads each row's first `fields` values; the "rows" counter
// tells how many rows one run read.
inline void ReadEveryFieldValue(benchmark::State& state, const std::function<ado::RecordsetPtr()>& execute,
                                int32_t fields) {
    int64_t rows = 0;
    for (auto _ : state) {
        ado::RecordsetPtr rs = execute();
        int64_t checksum = 0;
        while (!rs->Eof()) {
            for (int32_t i = 0; i < fields; ++i) checksum += rs->Fields().Item(i)->Value().VarType();
            rs->MoveNext();
            ++rows;
        }
        rs->Close();
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

}  // namespace orvex::bench
