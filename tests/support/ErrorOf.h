#pragma once
#include <cstdint>
#include <functional>

#include "platform/runtime/Error.h"

namespace orvex::testing {

// The number of the runtime error an action raises, 0 when it raises none.
inline int32_t ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const runtime::Error& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace orvex::testing
