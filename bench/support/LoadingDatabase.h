#pragma once
// What the loading benchmarks share: the bench table of nine fields (dates, times, ZIP codes, currency,
// numbers, text) as a library file with its catalog captions, the query that loads it, and one LoadSQL in
// a host of its own, as a host program pays for it from start to end.
// ORVEX_BENCH_GRID_ROWS sets the number of rows (100,000 by default).
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "datagrid/DataGrid.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "bench/support/BenchFolder.h"

namespace orvex::bench {

inline const char* const ColumnsQuery =
    "SELECT ID, CODE, NAME, AMOUNT, QTY, DTE, UPDUDT, STRTM, ZIP FROM QZTBNC.BIG";

inline int64_t GridRows() {
    const char* rows = std::getenv("ORVEX_BENCH_GRID_ROWS");
    return rows ? std::atoll(rows) : 100000;
}

inline void RunScript(sqlite3* database, const std::string& script) {
    char* message = nullptr;
    if (sqlite3_exec(database, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// QZTBNC.db with the table BIG, and QSYS2.db with the column texts of its fields, in a folder of their
// own that ORVEX_DATABASE names for this process and the hosts it starts.
class LoadingDatabase {
public:
    LoadingDatabase() : folder_(MakeBenchFolder("grid")) {
        sqlite3* data = nullptr;
        sqlite3_open((folder_ / "QZTBNC.db").c_str(), &data);
        RunScript(data,
                  "CREATE TABLE BIG (ID INTEGER PRIMARY KEY, CODE CHAR(10), NAME VARCHAR(40), AMOUNT DECIMAL(11,2), "
                  "QTY DECIMAL(7,0), DTE DECIMAL(8,0), UPDUDT DECIMAL(8,0), STRTM DECIMAL(4,0), ZIP DECIMAL(9,0));"
                  "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
                      std::to_string(GridRows()) +
                      ") INSERT INTO BIG SELECT I, printf('C%07d', I), 'Customer name ' || I, "
                      "(I * 37 % 10000000) / 100.0, I % 1000, 20240101 + I % 28, 1012024 + (I % 28) * 10000, "
                      "(I % 24) * 100 + I % 60, 970000000 + I FROM N;");
        sqlite3_close(data);
        sqlite3* catalog = nullptr;
        sqlite3_open((folder_ / "QSYS2.db").c_str(), &catalog);
        RunScript(catalog,
                  "CREATE TABLE SYSCOLUMNS (TABLE_SCHEMA VARCHAR(128), TABLE_NAME VARCHAR(128), "
                  "COLUMN_NAME VARCHAR(128), COLUMN_TEXT VARCHAR(50));"
                  "INSERT INTO SYSCOLUMNS VALUES ('QZTBNC','BIG','ID','Number'), ('QZTBNC','BIG','CODE','Code'), "
                  "('QZTBNC','BIG','NAME','Name'), ('QZTBNC','BIG','AMOUNT','Amount'), "
                  "('QZTBNC','BIG','QTY','Quantity'), ('QZTBNC','BIG','DTE','Date'), "
                  "('QZTBNC','BIG','UPDUDT','Updated'), ('QZTBNC','BIG','STRTM','Start'), "
                  "('QZTBNC','BIG','ZIP','ZIP code');");
        sqlite3_close(catalog);
        ::setenv("ORVEX_DATABASE", folder_.c_str(), 1);
    }
    ~LoadingDatabase() { std::filesystem::remove_all(folder_); }
    LoadingDatabase(const LoadingDatabase&) = delete;
    LoadingDatabase& operator=(const LoadingDatabase&) = delete;
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// The table of this process, made on first use and removed when the process ends.
inline LoadingDatabase& BenchLoadingDatabase() {
    static LoadingDatabase database;
    return database;
}

// One LoadSQL of the bench table into a grid on a form of a host running on `driver`; 0 when every row
// arrived. The database is the one ORVEX_DATABASE names (the parent benchmark's).
inline int LoadOnce(std::shared_ptr<forms::Driver> driver) {
    forms::Application application(std::move(driver));
    auto form = std::make_shared<forms::Form>("frmBench");
    datagrid::DataGrid grid(*form, "DataGrid1");
    grid.LoadStart();
    grid.LoadSQL(ColumnsQuery);
    grid.LoadFinish(false);
    return grid.Rows() == grid.FixedRows() + GridRows() ? 0 : 1;
}

}  // namespace orvex::bench
