#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ado/Field.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// The fields of a recordset, by position (from 0) or by name (letter case ignored).
class Fields {
public:
    explicit Fields(std::vector<FieldPtr> items) : items_(std::move(items)) {}

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Error 3265 when there is no such field.
    const FieldPtr& Item(int32_t index) const;
    const FieldPtr& Item(std::string_view name) const;
    const FieldPtr& Item(const char* name) const { return Item(std::string_view(name)); }
    // A number picks by position, a text by name.
    const FieldPtr& Item(const runtime::Variant& index) const;

    std::vector<FieldPtr>::const_iterator begin() const { return items_.begin(); }
    std::vector<FieldPtr>::const_iterator end() const { return items_.end(); }

private:
    std::vector<FieldPtr> items_;
};

}  // namespace orvex::ado
