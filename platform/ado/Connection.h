#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Cursor.h"
#include "platform/ado/Parameters.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// An open session with a database. The database behind it (SQLite in the suite's database services)
// derives from this class and runs the statements; the members here check the connection's state and
// shape the results as recordsets. A closed connection raises 3709 for every run.
class Connection : public runtime::Object {
public:
    ~Connection() override = default;

    ObjectStateEnum State() const { return open_ ? adStateOpen : adStateClosed; }
    // True while open and not lost: a connection whose server ended the session is still open (its
    // next run reports the loss) but is of no use for another run.
    bool Usable() const { return open_ && !Lost(); }
    // Error 3704 when already closed.
    void Close();

    // Runs SQL text whose "?" markers take the values in order. A statement that returns no rows gives a
    // closed recordset; RecordsAffected receives the number of rows it changed (a Long).
    RecordsetPtr Execute(const std::string& CommandText, runtime::Variant& RecordsAffected,
                         const std::vector<runtime::Variant>& values = {});
    RecordsetPtr Execute(const std::string& CommandText);

    // The rows of SQL text (nullptr for a statement that returns none); readOnly refuses a statement
    // that would change the database.
    std::unique_ptr<Cursor> Run(const std::string& sql, const std::vector<runtime::Variant>& values,
                                int32_t& recordsAffected, bool readOnly = false);
    // Runs a stored procedure with the values of its input parameters, sets its output parameters and
    // returns its rows (nullptr when it returns none).
    std::unique_ptr<Cursor> RunProcedure(const std::string& name, ado::Parameters& parameters,
                                         int32_t& recordsAffected);
    // Fills the collection with the parameters the procedure declares.
    void DescribeProcedure(const std::string& name, ado::Parameters& parameters);

protected:
    virtual std::unique_ptr<Cursor> RunStatement(const std::string& sql, const std::vector<runtime::Variant>& values,
                                                 int32_t& recordsAffected, bool readOnly) = 0;
    virtual std::unique_ptr<Cursor> RunStoredProcedure(const std::string& name, ado::Parameters& parameters,
                                                       int32_t& recordsAffected) = 0;
    virtual void ReadProcedureParameters(const std::string& name, ado::Parameters& parameters) = 0;
    // Releases the database (after the last run; recordsets still open keep what they need).
    virtual void Release() = 0;
    // True once the database's session is gone (the server ended it or stopped answering).
    virtual bool Lost() const { return false; }

private:
    void RequireOpen() const;

    bool open_ = true;
};

using ConnectionPtr = std::shared_ptr<Connection>;

}  // namespace orvex::ado
