#pragma once
#include <functional>

#include "platform/runtime/Error.h"

namespace orvex::runtime {

// The runtime error number an action raises, 0 when it raises none.
inline int ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace orvex::runtime
