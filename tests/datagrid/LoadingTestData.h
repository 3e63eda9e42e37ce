#pragma once
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/MemoryCursor.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Variant.h"

namespace orvex::datagrid::testing {

// A host's recordset made in memory: the fields and one row of values per record.
inline ado::RecordsetPtr MakeRecordset(std::vector<ado::FieldInfo> fields,
                                       std::vector<std::vector<runtime::Variant>> rows) {
    return std::make_shared<ado::Recordset>(std::make_unique<ado::MemoryCursor>(std::move(fields), std::move(rows)));
}

// A database folder of the running test, named by ORVEX_DATABASE for the life of the object: one library
// file per script, each script's statements (separated by ";", naming tables with their library) run in order.
class LoadingDatabase {
public:
    explicit LoadingDatabase(const std::vector<std::pair<std::string, std::string>>& libraries);
    ~LoadingDatabase();
    LoadingDatabase(const LoadingDatabase&) = delete;
    LoadingDatabase& operator=(const LoadingDatabase&) = delete;
};

}  // namespace orvex::datagrid::testing
