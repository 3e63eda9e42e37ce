#pragma once
// The XML benchmarks' documents: one record after another until the document holds the bytes asked for.
#include <cstddef>
#include <ostream>
#include <string>

namespace orvex::bench {

// Writes record(0), record(1), ... to out until `bytes` are written.
template <class Record>
void WriteRecords(std::ostream& out, size_t bytes, Record record) {
    size_t written = 0;
    for (long i = 0; written < bytes; ++i) {
        const std::string text = record(i);
        out << text;
        written += text.size();
    }
}

}  // namespace orvex::bench
