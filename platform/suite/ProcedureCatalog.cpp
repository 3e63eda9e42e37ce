/*
 * Looks up stored procedures in the QSYS2 catalog tables with ordinary read-only queries on the
 * connection, and supplies the values for the markers of a procedure's statement. Find turns a
 * name, with or without its library, into a Procedure. The Procedure's Schema and Name are then
 * the key that Describe and OutputExpressions use to read SYSPARMS. AssignOutput and MarkerValue
 * work only on a Parameters collection, usually the one Describe filled, so Find has to run before
 * any of the others.
 */
#include "platform/suite/ProcedureCatalog.h"

#include "platform/ado/CollectionLookup.h"
#include "platform/ado/AdoError.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/suite/DatabaseError.h"
#include "platform/suite/SQLiteTypeMap.h"

namespace orvex::suite {

using runtime::Variant;

namespace {

// A Null column reads as an empty string, so a procedure with no stored definition gets an empty
// Definition instead of a conversion of Null.
std::string Text(const Variant& value) { return value.IsNull() ? std::string() : runtime::CStr(value); }

// Only "OUT" and "INOUT", compared by ado::SameName, change the direction; "IN", an empty mode or
// any other text gives an input parameter.
ado::ParameterDirectionEnum Direction(const std::string& mode) {
    if (ado::SameName(mode, "OUT")) return ado::adParamOutput;
    if (ado::SameName(mode, "INOUT")) return ado::adParamInputOutput;
    return ado::adParamInput;
}

// Every catalog query goes through here with readOnly true, so the connection refuses any
// statement that would write; the affected count is thrown away.
std::unique_ptr<ado::Cursor> Read(ado::Connection& connection, const std::string& sql,
                                  const std::vector<Variant>& values) {
    int32_t affected = 0;
    return connection.Run(sql, values, affected, true);
}

}  // namespace

ProcedureCatalog::Procedure ProcedureCatalog::Find(ado::Connection& connection, const std::string& name) {
    // The name is split at its first dot: "QZTDTA.GETCUST" gives schema "QZTDTA" and routine
    // "GETCUST", and "A.B.C" gives schema "A" and routine "B.C"; a name with no dot leaves the
    // schema empty.
    const size_t dot = name.find('.');
    const std::string schema = dot == std::string::npos ? std::string() : name.substr(0, dot);
    const std::string routine = dot == std::string::npos ? name : name.substr(dot + 1);
    // The schema is bound twice because the WHERE clause uses it in two markers. With an empty
    // schema, "? = ''" is true and every library matches; ORDER BY and the single Fetch below then
    // pick the library whose name sorts first.
    std::unique_ptr<ado::Cursor> found =
        Read(connection,
             "SELECT ROUTINE_SCHEMA, ROUTINE_NAME, ROUTINE_DEFINITION FROM QSYS2.SYSPROCS "
             "WHERE (? = '' OR UPPER(ROUTINE_SCHEMA) = UPPER(?)) AND UPPER(ROUTINE_NAME) = UPPER(?) "
             "ORDER BY ROUTINE_SCHEMA",
             {Variant(schema), Variant(schema), Variant(routine)});
    if (!found->Fetch()) RaiseDatabase("The stored procedure " + name + " does not exist.");
    // The column indices follow the SELECT list: schema, name, definition.
    return Procedure{Text(found->Value(0)), Text(found->Value(1)), Text(found->Value(2))};
}

void ProcedureCatalog::Describe(ado::Connection& connection, const Procedure& procedure,
                                ado::Parameters& parameters) {
    // Rows come in ORDINAL_POSITION order, so the collection keeps the declared order, and
    // MarkerValue's counting of "?" markers depends on that order.
    std::unique_ptr<ado::Cursor> rows =
        Read(connection,
             "SELECT PARAMETER_NAME, PARAMETER_MODE, DATA_TYPE FROM QSYS2.SYSPARMS "
             "WHERE SPECIFIC_SCHEMA = ? AND SPECIFIC_NAME = ? ORDER BY ORDINAL_POSITION",
             {Variant(procedure.Schema), Variant(procedure.Name)});
    // The collection is emptied first, so it ends up holding only this procedure's parameters, and
    // none at all when SYSPARMS has no rows for it.
    parameters.Clear();
    while (rows->Fetch()) {
        const ado::FieldInfo type = SQLiteTypeMap::FromDeclaredType(Text(rows->Value(0)), Text(rows->Value(2)));
        auto parameter = std::make_shared<ado::Parameter>(type.Name, type.Type, Direction(Text(rows->Value(1))),
                                                          type.DefinedSize);
        parameter->Precision(type.Precision);
        parameter->NumericScale(type.NumericScale);
        parameters.Append(std::move(parameter));
    }
}

// DEFAULT is quoted because it is an SQL keyword; input parameters and parameters whose expression
// is Null are filtered out by the query itself.
std::vector<std::pair<std::string, std::string>> ProcedureCatalog::OutputExpressions(ado::Connection& connection,
                                                                                   const Procedure& procedure) {
    std::unique_ptr<ado::Cursor> rows =
        Read(connection,
             "SELECT PARAMETER_NAME, \"DEFAULT\" FROM QSYS2.SYSPARMS WHERE SPECIFIC_SCHEMA = ? AND "
             "SPECIFIC_NAME = ? AND UPPER(PARAMETER_MODE) IN ('OUT', 'INOUT') AND \"DEFAULT\" IS NOT NULL "
             "ORDER BY ORDINAL_POSITION",
             {Variant(procedure.Schema), Variant(procedure.Name)});
    std::vector<std::pair<std::string, std::string>> expressions;
    while (rows->Fetch()) expressions.emplace_back(Text(rows->Value(0)), Text(rows->Value(1)));
    return expressions;
}

// Only the first column of the first row is used and any further rows are ignored. Every parameter
// whose name matches gets the value, and a name that matches none changes nothing.
void ProcedureCatalog::AssignOutput(ado::Parameters& parameters, const std::string& name, ado::Cursor& value) {
    const Variant result = value.Fetch() ? value.Value(0) : Variant::Null();
    for (const ado::ParameterPtr& parameter : parameters) {
        if (ado::SameName(parameter->Name(), name)) parameter->Value(result);
    }
}

runtime::Variant ProcedureCatalog::MarkerValue(const std::string& procedure, const std::string& marker,
                                               const ado::Parameters& parameters, size_t& nextInput) {
    // An empty marker is positional: the loop counts only input parameters, because the && stops
    // input++ from running for the others. Example: with parameters A (input), B (output), C
    // (input) and nextInput 1, A is input 0, B is skipped, C is input 1, so C's value is returned
    // and nextInput becomes 2.
    if (marker.empty()) {
        size_t input = 0;
        for (const ado::ParameterPtr& parameter : parameters) {
            if (parameter->IsInput() && input++ == nextInput) {
                ++nextInput;
                return parameter->Value();
            }
        }
        // More "?" markers than input parameters ends here with the parameter-count error.
        throw runtime::Error(ado::adErr::ParameterCount,
                             "The stored procedure " + procedure + " needs more input parameters.", DatabaseSource);
    }
    // A named marker takes the first parameter whose name matches, whatever its direction.
    for (const ado::ParameterPtr& parameter : parameters) {
        if (ado::SameName(parameter->Name(), marker)) return parameter->Value();
    }
    RaiseDatabase("The stored procedure " + procedure + " has no parameter " + marker + ".");
}

}  // namespace orvex::suite
