#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado::testing {

// The number of the error the action raises (0 when it raises none); text receives its description.
inline int32_t ErrorNumber(const std::function<void()>& action, std::string* text = nullptr) {
    try {
        action();
    } catch (const runtime::Error& error) {
        if (text) *text = error.Description();
        return error.Number();
    }
    return 0;
}

// A Variant holding an array of the values, as a host passes parameter values.
inline runtime::Variant ArrayOf(std::vector<runtime::Variant> items) {
    return runtime::Variant(runtime::VariantArray::FromList(std::move(items)));
}

}  // namespace orvex::ado::testing
