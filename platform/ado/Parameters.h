#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ado/Parameter.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// The parameters of a command, in order, by position (from 0) or by name (letter case ignored).
class Parameters {
public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Error 3265 when there is no such parameter.
    const ParameterPtr& Item(int32_t index) const;
    const ParameterPtr& Item(std::string_view name) const;
    const ParameterPtr& Item(const char* name) const { return Item(std::string_view(name)); }
    const ParameterPtr& Item(const runtime::Variant& index) const;
    // Error 3001 for nothing.
    void Append(ParameterPtr parameter);
    void Clear() { items_.clear(); }

    // The values of a parameter argument: the elements of an array in order, nothing for a missing,
    // Empty or Nothing argument, else the one value.
    static std::vector<runtime::Variant> ValuesOf(const runtime::Variant& argument);

    std::vector<ParameterPtr>::const_iterator begin() const { return items_.begin(); }
    std::vector<ParameterPtr>::const_iterator end() const { return items_.end(); }

private:
    std::vector<ParameterPtr> items_;
};

}  // namespace orvex::ado
