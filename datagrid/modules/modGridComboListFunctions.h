#pragma once
#include <string>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/suite/DatabaseQuery.h"

// Drop-down lists of grid columns filled from the database.
namespace orvex::datagrid::modGridComboListFunctions {

// Runs SQL on the query and gives the grid's drop-down list text of its rows: each item shows the
// fields named in FieldList and carries the KeyField value as its key. Empty text when the query
// returns no row.
std::string BuildColComboList(suite::DatabaseQuery& Query, flexgrid::FlexGrid& Grid, const std::string& SQL,
                              const std::string& FieldList, const std::string& KeyField);

}  // namespace orvex::datagrid::modGridComboListFunctions
