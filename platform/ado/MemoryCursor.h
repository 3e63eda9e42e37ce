#pragma once
#include <vector>

#include "platform/ado/Cursor.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// Rows made in memory, for a recordset that no database returned (a host's own list, a test's data).
class MemoryCursor : public Cursor {
public:
    // Every row has one value per field; error 3001 otherwise.
    MemoryCursor(std::vector<FieldInfo> fields, std::vector<std::vector<runtime::Variant>> rows);

    const std::vector<FieldInfo>& Describe() const override { return fields_; }
    bool Fetch() override;
    runtime::Variant Value(int index) const override { return rows_[current_][static_cast<size_t>(index)]; }
    void Rewind() override { next_ = 0; }

private:
    std::vector<FieldInfo> fields_;
    std::vector<std::vector<runtime::Variant>> rows_;
    size_t next_ = 0;
    size_t current_ = 0;
};

}  // namespace orvex::ado
