#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datagrid/DataGrid.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid::testing {

// Tables and catalog, in SQL that both storages run. Field names are quoted, as the server keeps the IBM
// i's upper-case names only when they are; library and table names are folded alike on both sides of a
// query, so the catalog's "QZTDTA.CUSTMAST" conditions still name them.
extern const char* const CustomerLibrary;
extern const char* const CatalogLibrary;

// A database the loading methods read from, filled with the customer library and the catalog, named to
// the database services for its life; and what its answers look like where storages differ.
class LoadingStorage {
public:
    LoadingStorage(std::string largeAmount, std::string missingColumnMessage)
        : LargeAmount(std::move(largeAmount)), MissingColumnMessage(std::move(missingColumnMessage)) {}
    virtual ~LoadingStorage() = default;
    LoadingStorage(const LoadingStorage&) = delete;
    LoadingStorage& operator=(const LoadingStorage&) = delete;

    // The credit limit 12345678901234.56 as the grid shows it: a library file keeps it as a
    // floating-point number of 15 digits, the server keeps every digit.
    const std::string LargeAmount;
    // How the database's own message begins for a query that names a field the table lacks.
    const std::string MissingColumnMessage;
};

struct StorageKind {
    std::string Name;
    // Why this storage cannot be used on this machine; empty when it can.
    std::function<std::string()> Unavailable;
    std::function<std::unique_ptr<LoadingStorage>()> Open;
};

// The storage of library files in a database folder.
StorageKind LibraryFiles();

std::string NameOf(const ::testing::TestParamInfo<StorageKind>& info);
// A storage in test names and messages: its name.
void PrintTo(const StorageKind& kind, std::ostream* out);

// The loading methods of the data grid run the same SQL with the same results on every storage; each
// test program instantiates the suite for the storages it can reach.
class DatabaseLoadingTest : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override;
    std::vector<std::string> Column(int32_t col) const;

    std::unique_ptr<LoadingStorage> storage;
    GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
};

}  // namespace orvex::datagrid::testing
