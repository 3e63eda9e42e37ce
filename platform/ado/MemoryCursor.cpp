/*
 * Holds rows made in memory, each checked against the field count when built, and walks them with
 * two indexes: next_ for the row Fetch reads, current_ for the row Value reads.
 */
#include "platform/ado/MemoryCursor.h"

#include "platform/ado/AdoError.h"

namespace orvex::ado {

MemoryCursor::MemoryCursor(std::vector<FieldInfo> fields, std::vector<std::vector<runtime::Variant>> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {
    for (const auto& row : rows_) {
        if (row.size() != fields_.size()) RaiseAdo(adErr::InvalidArgument, "ADODB.Recordset");
    }
}

bool MemoryCursor::Fetch() {
    if (next_ >= rows_.size()) return false;
    // When Fetch returns false, current_ stays on the last row read, and Rewind resets only next_.
    current_ = next_++;
    return true;
}

}  // namespace orvex::ado
