#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvex::suite {

// A connection to a folder of library files: every "<LIBRARY>.db" SQLite file of the folder is
// attached under its library name, so "QZTDTA.CUSTMAST" names the table CUSTMAST of QZTDTA.db. The
// library QSYS2 holds the catalog: column texts (SYSCOLUMNS) and stored procedures (SYSPROCS with
// their parameters in SYSPARMS). SQL text is run as given, one statement at a time, with its "?"
// markers bound to the values; a statement that fails changes nothing. A connection and its
// recordsets are used by one thread at a time (the database does no locking of its own for them).
class SQLiteConnection : public ado::Connection {
public:
    // Error when the folder does not exist or a library file cannot be opened.
    explicit SQLiteConnection(const std::filesystem::path& folder);

    // The folder of library files: ORVEX_DATABASE when set, else the bundled sample database, looked
    // for beside the running program (<program folder>/../share/orvex/sampledb, which is where the
    // build and the installation put it), under the data folder of the prefix the components were
    // installed to, and under /usr/local/share and /usr/share. Error &H80004005 naming ORVEX_DATABASE
    // and the folders tried when none has it.
    static std::filesystem::path DefaultFolder();
    // The connection to the default folder, shared by the thread's users while any of them holds it.
    static std::shared_ptr<SQLiteConnection> OpenDefault();

    const std::filesystem::path& Folder() const { return folder_; }
    // Names of the attached libraries, in the order of their files' names.
    const std::vector<std::string>& Libraries() const { return libraries_; }

protected:
    std::unique_ptr<ado::Cursor> RunStatement(const std::string& sql, const std::vector<runtime::Variant>& values,
                                              int32_t& recordsAffected, bool readOnly) override;
    std::unique_ptr<ado::Cursor> RunStoredProcedure(const std::string& name, ado::Parameters& parameters,
                                                    int32_t& recordsAffected) override;
    void ReadProcedureParameters(const std::string& name, ado::Parameters& parameters) override;
    void Release() override { database_.reset(); }

private:
    // Prepares one statement, binds it, and runs it: the rows of a statement that returns rows, or
    // nullptr once a statement that returns none has run to its end.
    std::unique_ptr<ado::Cursor> Open(const std::string& sql, const std::function<void(sqlite3_stmt*)>& bind,
                                      int32_t& recordsAffected, bool readOnly);
    // The database's message, with the missing library file named where a library has none.
    std::string Explained(const std::string& message) const;

    std::filesystem::path folder_;
    std::vector<std::string> libraries_;
    std::shared_ptr<sqlite3> database_;
};

}  // namespace orvex::suite
