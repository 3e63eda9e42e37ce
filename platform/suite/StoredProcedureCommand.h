#pragma once
#include <memory>
#include <string>

#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"
#include "platform/runtime/Object.h"

namespace orvex::suite {

// A stored procedure of the database prepared for a host: the ADO command that runs it, with the
// parameters the procedure declares (input values to set, output values such as "PrmHdr" to read after
// a run). Execute on the command runs the procedure and returns its rows.
class StoredProcedureCommand : public runtime::Object {
public:
    // name: "LIBRARY.PROCEDURE", or the procedure alone to look for it in every library. Without a
    // connection, on the default database. Error when the procedure does not exist.
    explicit StoredProcedureCommand(const std::string& name, ado::ConnectionPtr connection = nullptr);

    const ado::CommandPtr& Command() const { return command_; }

private:
    ado::CommandPtr command_;
};

}  // namespace orvex::suite
