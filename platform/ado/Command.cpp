/*
 * Runs a Command on its connection. Execute checks the connection and the text, merges any given
 * values into the parameters, picks the command type, then hands off to the connection and wraps
 * any rows in a Recordset.
 */
#include "platform/ado/Command.h"

#include "platform/ado/AdoError.h"

namespace orvex::ado {

namespace {
const std::string Source = "ADODB.Command";
}

ParameterPtr Command::CreateParameter(std::string name, DataTypeEnum type, ParameterDirectionEnum direction,
                                      int32_t size, runtime::Variant value) const {
    return std::make_shared<Parameter>(std::move(name), type, direction, size, std::move(value));
}

RecordsetPtr Command::Execute(runtime::Variant& RecordsAffected, const runtime::Variant& Parameters,
                              int32_t Options) {
    if (!connection_ || connection_->State() != adStateOpen) RaiseAdo(adErr::InvalidConnection, Source);
    if (text_.empty()) RaiseAdo(adErr::NoCommandText, Source);

    std::vector<runtime::Variant> given = ado::Parameters::ValuesOf(Parameters);
    // Given values fill the input parameters in collection order, skipping the others. For
    // example, parameters (input, output, input) with values {5, 7} set the first to 5 and the
    // third to 7; more values than inputs raise ParameterCount. With an empty collection the
    // values go to the statement unchecked.
    if (!given.empty() && parameters_.Count() > 0) {
        size_t next = 0;
        for (const ParameterPtr& parameter : parameters_) {
            if (parameter->IsInput() && next < given.size()) parameter->Value(given[next++]);
        }
        if (next < given.size()) RaiseAdo(adErr::ParameterCount, Source);
    }

    // The low bits of Options may name the command type for this run; the others are execution flags.
    constexpr int32_t TypeBits = adCmdText | adCmdTable | adCmdStoredProc | adCmdUnknown;
    // For example, Options = adCmdStoredProc (4) runs a procedure even when CommandType is
    // adCmdText; -1, or no type bits set, keeps type_.
    const CommandTypeEnum type = (Options != adCmdUnspecified && (Options & TypeBits) != 0)
                                     ? static_cast<CommandTypeEnum>(Options & TypeBits)
                                     : type_;
    int32_t affected = 0;
    std::unique_ptr<Cursor> rows;
    if (type == adCmdStoredProc) {
        rows = connection_->RunProcedure(text_, parameters_, affected);
    } else {
        // Without given values, the input parameters' current values fill the statement's markers.
        if (given.empty()) {
            for (const ParameterPtr& parameter : parameters_) {
                if (parameter->IsInput()) given.push_back(parameter->Value());
            }
        }
        rows = connection_->Run(text_, given, affected);
    }
    RecordsAffected = affected;
    return rows ? std::make_shared<Recordset>(std::move(rows)) : std::make_shared<Recordset>();
}

RecordsetPtr Command::Execute() {
    runtime::Variant affected;
    return Execute(affected);
}

}  // namespace orvex::ado
