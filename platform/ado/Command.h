#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ado/Connection.h"
#include "platform/ado/Parameters.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// A statement or stored procedure to run on a connection, with its parameters.
class Command : public runtime::Object {
public:
    const std::string& CommandText() const { return text_; }
    void CommandText(std::string text) { text_ = std::move(text); }
    // adCmdStoredProc runs CommandText as the name of a stored procedure; anything else as SQL text.
    CommandTypeEnum CommandType() const { return type_; }
    void CommandType(CommandTypeEnum type) { type_ = type; }
    const ConnectionPtr& ActiveConnection() const { return connection_; }
    void ActiveConnection(ConnectionPtr connection) { connection_ = std::move(connection); }
    ado::Parameters& Parameters() { return parameters_; }

    ParameterPtr CreateParameter(std::string name = {}, DataTypeEnum type = adEmpty,
                                 ParameterDirectionEnum direction = adParamInput, int32_t size = 0,
                                 runtime::Variant value = {}) const;

    // Runs the command and returns its rows (a closed recordset when it returns none). RecordsAffected
    // receives the number of rows changed. Parameters, when given (an array or one value), are the
    // values of the input parameters in order for this run and are kept in the collection; without it
    // the collection's values are used. Options: -1 (unspecified) or a command type that overrides
    // CommandType for this run. Errors: 3709 without an open connection, the text error without text,
    // the database's error for a statement that does not run.
    RecordsetPtr Execute(runtime::Variant& RecordsAffected,
                         const runtime::Variant& Parameters = runtime::Variant::Missing(),
                         int32_t Options = adCmdUnspecified);
    RecordsetPtr Execute();

private:
    std::string text_;
    CommandTypeEnum type_ = adCmdUnknown;
    ConnectionPtr connection_;
    ado::Parameters parameters_;
};

using CommandPtr = std::shared_ptr<Command>;

}  // namespace orvex::ado
