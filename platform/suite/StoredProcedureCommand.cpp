/*
 * Builds the ADO command for a stored procedure. The connection's DescribeProcedure fills in the
 * parameters before the command is bound to that connection and given the stored-procedure type,
 * with the name as its text.
 */
#include "platform/suite/StoredProcedureCommand.h"

#include "platform/suite/DefaultDatabase.h"

namespace orvex::suite {

StoredProcedureCommand::StoredProcedureCommand(const std::string& name, ado::ConnectionPtr connection)
    : command_(std::make_shared<ado::Command>()) {
    // A null connection is replaced by the default database.
    if (!connection) connection = OpenDefaultDatabase();
    connection->DescribeProcedure(name, command_->Parameters());
    command_->ActiveConnection(std::move(connection));
    command_->CommandType(ado::adCmdStoredProc);
    command_->CommandText(name);
}

}  // namespace orvex::suite
