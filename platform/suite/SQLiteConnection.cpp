/*
 * Builds an in-memory SQLite database and attaches each .db file of a folder to it under its
 * library name. Once the files are attached, an authorizer refuses any further ATTACH or DETACH.
 * Open is the one path that prepares, binds and runs a statement. RunStatement reaches it with
 * values bound in order, and RunStoredProcedure with markers bound from the catalog through
 * ProcedureCatalog. Explained adds the missing library file to "no such table" messages.
 */
#include "platform/suite/SQLiteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ado/AdoError.h"
#include "platform/ado/CollectionLookup.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/suite/ProcedureCatalog.h"
#include "platform/suite/SQLiteCursor.h"
#include "platform/suite/SQLiteTypeMap.h"
#include "platform/suite/SharedByThread.h"

namespace orvex::suite {

namespace fs = std::filesystem;
using runtime::Variant;

namespace {

constexpr int BusyMilliseconds = 5000;

[[noreturn]] void Fail(const std::string& message) { RaiseDatabase(message); }

// Library names as the system writes them: letters, digits and _ # @ $.
bool IsLibraryName(const std::string& name) {
    // An empty name is rejected. The allowed set leaves out the double quote, so the name can go
    // between quotes in the ATTACH and SELECT text of the constructor.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '#' ||
               c == '@' || c == '$';
    });
}

// Once the libraries are attached, statements may not attach or detach files: the folder alone
// decides which files the connection reads and writes.
int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
    // Installed only after the constructor's own ATTACH statements have run; every other action is
    // allowed.
    return (action == SQLITE_ATTACH || action == SQLITE_DETACH) ? SQLITE_DENY : SQLITE_OK;
}

}  // namespace

SQLiteConnection::SQLiteConnection(const fs::path& folder) : folder_(folder) {
    std::error_code error;
    // The error_code overload means a folder that cannot be checked is reported as missing and
    // does not throw a filesystem exception.
    if (!fs::is_directory(folder, error)) Fail("The database folder \"" + folder.string() + "\" does not exist.");
    sqlite3* database = nullptr;
    // The main database lives only in memory, and NOMUTEX turns SQLite's own locking off.
    const int opened = sqlite3_open_v2(":memory:", &database,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is given its closer before the result is checked, so a failed open still releases
    // whatever handle SQLite returned, and its message can be read first.
    database_.reset(database, sqlite3_close_v2);
    if (opened != SQLITE_OK) Fail(sqlite3_errmsg(database));
    // A library file another program is writing is waited for a while before a statement fails.
    sqlite3_busy_timeout(database, BusyMilliseconds);

    std::vector<fs::path> files;
    // The extension test is case-sensitive. Directory order is unspecified, hence the sort, which
    // fixes both the attach order and the order of Libraries().
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".db" && entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // "QZTDTA.db" gives the library QZTDTA; one file with an unusable stem fails the whole
        // connection.
        const std::string library = file.stem().string();
        if (!IsLibraryName(library)) Fail("The file \"" + file.string() + "\" does not name a library.");
        int32_t affected = 0;
        try {
            // The file path is bound as ?1 rather than written into the SQL text; only the library
            // name, already checked, is spliced in.
            Open("ATTACH DATABASE ?1 AS \"" + library + "\"",
                 [&](sqlite3_stmt* statement) { SQLiteTypeMap::Bind(statement, 1, Variant(file.string())); }, affected,
                 false);
            // Reading the schema proves the file is a database.
            Open("SELECT COUNT(*) FROM \"" + library + "\".sqlite_master", [](sqlite3_stmt*) {}, affected, true);
        } catch (const runtime::Error& failure) {
            Fail("The library file \"" + file.string() + "\" cannot be opened: " + failure.Description());
        }
        libraries_.push_back(library);
    }
    // From here on no statement can attach or detach a file.
    sqlite3_set_authorizer(database_.get(), Authorize, nullptr);
}

fs::path SQLiteConnection::DefaultFolder() {
    // An empty ORVEX_DATABASE counts as unset.
    if (const char* configured = std::getenv("ORVEX_DATABASE"); configured && *configured) return configured;
    std::error_code error;
    // When the link cannot be read, program is empty and the first candidate becomes the relative
    // path share/orvex/sampledb.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // Beside the program (the build's programs and the installed ones), then where the components were
    // installed (for a host built elsewhere), then the system's usual places.
    const fs::path candidates[] = {program.parent_path().parent_path() / "share" / "orvex" / "sampledb",
                                   fs::path(ORVEX_INSTALL_DATADIR) / "orvex" / "sampledb",
                                   "/usr/local/share/orvex/sampledb", "/usr/share/orvex/sampledb"};
    std::string tried;
    for (const fs::path& candidate : candidates) {
        if (fs::is_directory(candidate, error)) return candidate;
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    Fail("No database is configured and the sample database is in none of " + tried +
         ": set ORVEX_DATABASE to a folder of library files.");
}

std::shared_ptr<SQLiteConnection> SQLiteConnection::OpenDefault() {
    const fs::path folder = DefaultFolder();
    return SharedByThread<SQLiteConnection>(folder, [&] { return std::make_shared<SQLiteConnection>(folder); });
}

std::unique_ptr<ado::Cursor> SQLiteConnection::Open(const std::string& sql,
                                                    const std::function<void(sqlite3_stmt*)>& bind,
                                                    int32_t& recordsAffected, bool readOnly) {
    sqlite3* database = database_.get();
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    // Only the first statement is prepared; tail points just past it.
    if (sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &prepared, &tail) != SQLITE_OK) {
        Fail(Explained(sqlite3_errmsg(database)));
    }
    // Preparing can succeed yet yield no statement when the text holds only blanks or comments.
    if (!prepared) Fail("The SQL text holds no statement.");
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);

    // Whatever follows the statement must be blanks, comments or semicolons.
    sqlite3_stmt* next = nullptr;
    // The rest of the text is prepared too. "SELECT 1; SELECT 2" yields a second statement and
    // fails, "SELECT 1; -- end" yields none and passes, and a syntax error in the rest also counts
    // as another statement.
    const int rest = static_cast<int>(sql.data() + sql.size() - tail);
    const int parsed = sqlite3_prepare_v2(database, tail, rest, &next, nullptr);
    sqlite3_finalize(next);
    if (parsed != SQLITE_OK || next) RaiseMoreThanOneStatement();
    // The read-only check comes before binding and running, so a refused statement never runs.
    if (readOnly && !sqlite3_stmt_readonly(prepared)) RaiseReadOnly();
    bind(prepared);
    // A statement without columns is stepped until it ends, skipping any rows it produces, and the
    // affected count is sqlite3_changes for it.
    if (sqlite3_column_count(prepared) == 0) {
        int stepped = SQLITE_ROW;
        while (stepped == SQLITE_ROW) stepped = sqlite3_step(prepared);
        if (stepped != SQLITE_DONE) Fail(sqlite3_errmsg(database));
        recordsAffected = sqlite3_changes(database);
        return nullptr;
    }
    const bool reads = sqlite3_stmt_readonly(prepared) != 0;
    // The cursor takes the prepared statement without stepping it; a read-only query reports -1
    // affected.
    auto cursor = std::make_unique<SQLiteCursor>(database_, statement.release());
    recordsAffected = reads ? -1 : sqlite3_changes(database);
    return cursor;
}

// Example: "no such table: QZTMIS.ITEMS" with no QZTMIS attached gets "(the folder … has no
// library file QZTMIS.db)" added; a name without a dot, or one whose library is attached, passes
// unchanged.
std::string SQLiteConnection::Explained(const std::string& message) const {
    // "no such table: QZTMIS.ITEMS" where QZTMIS has no library file says so.
    static constexpr std::string_view NoSuchTable = "no such table: ";
    if (!message.starts_with(NoSuchTable)) return message;
    const std::string table = message.substr(NoSuchTable.size());
    const size_t dot = table.find('.');
    if (dot == std::string::npos) return message;
    const std::string library = table.substr(0, dot);
    const bool attached = std::any_of(libraries_.begin(), libraries_.end(),
                                      [&](const std::string& name) { return ado::SameName(name, library); });
    if (attached) return message;
    return message + " (the folder \"" + folder_.string() + "\" has no library file " + library + ".db)";
}

std::unique_ptr<ado::Cursor> SQLiteConnection::RunStatement(const std::string& sql, const std::vector<Variant>& values,
                                                            int32_t& recordsAffected, bool readOnly) {
    return Open(sql, [&](sqlite3_stmt* statement) { SQLiteTypeMap::BindAll(statement, values); }, recordsAffected,
                readOnly);
}

void SQLiteConnection::ReadProcedureParameters(const std::string& name, ado::Parameters& parameters) {
    ProcedureCatalog::Describe(*this, ProcedureCatalog::Find(*this, name), parameters);
}

std::unique_ptr<ado::Cursor> SQLiteConnection::RunStoredProcedure(const std::string& name,
                                                                  ado::Parameters& parameters,
                                                                  int32_t& recordsAffected) {
    const ProcedureCatalog::Procedure procedure = ProcedureCatalog::Find(*this, name);
    // "?" markers take the input parameters in order; ":NAME" markers the parameter of that name.
    const auto bind = [&](sqlite3_stmt* statement) {
        size_t next = 0;
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
            const char* marker = sqlite3_bind_parameter_name(statement, i);
            // SQLite returns a marker's name with its prefix. A nameless marker, "?" or "?3" is
            // positional; ":CUSTNO", "@CUSTNO" or "$CUSTNO" becomes "CUSTNO".
            const std::string wanted = (!marker || marker[0] == '?') ? std::string() : std::string(marker + 1);
            SQLiteTypeMap::Bind(statement, i, ProcedureCatalog::MarkerValue(name, wanted, parameters, next));
        }
    };

    // Output parameters take the value of their defining expression.
    int32_t affected = 0;
    // Each expression runs as "SELECT <expression>" before the definition, with the same markers,
    // so output values come from the inputs and not from what the procedure's statement does.
    for (const auto& [parameterName, expression] : ProcedureCatalog::OutputExpressions(*this, procedure)) {
        ProcedureCatalog::AssignOutput(parameters, parameterName, *Open("SELECT " + expression, bind, affected, true));
    }
    // The definition may write, and an empty definition fails as SQL text with no statement.
    return Open(procedure.Definition, bind, recordsAffected, false);
}

}  // namespace orvex::suite
