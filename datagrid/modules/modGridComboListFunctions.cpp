/*
 * Fills a grid column's drop-down list from the database: runs the SQL, and when it returns a row,
 * has the grid build the list text from the query's recordset.
 */
#include "datagrid/modules/modGridComboListFunctions.h"

namespace orvex::datagrid::modGridComboListFunctions {

std::string BuildColComboList(suite::DatabaseQuery& Query, flexgrid::FlexGrid& Grid, const std::string& SQL,
                              const std::string& FieldList, const std::string& KeyField) {
    std::string text = SQL;
    int32_t recordsAffected = 0;
    Query.Execute(text, runtime::Variant::Missing(), true, true, recordsAffected);
    // With no rows the grid is never asked and the result is empty text; recordsAffected is not
    // used.
    if (Query.EndOfData()) return {};
    return Grid.BuildComboList(*Query.Recordset(), FieldList, KeyField);
}

}  // namespace orvex::datagrid::modGridComboListFunctions
