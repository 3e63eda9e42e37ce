#pragma once
#include <cstdlib>

namespace orvex::fuzz {

// A property every input must keep: a broken one ends the run as a crash, so the fuzzer keeps the input.
inline void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace orvex::fuzz
