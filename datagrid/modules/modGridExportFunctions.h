#pragma once
#include <cstdint>
#include <string>

#include "platform/flexgrid/FlexGrid.h"

// Writing a grid's rows to files that other programs read: comma-separated text, XML and an HTML table.
// Every column from 0 to Cols - 1 is walked, fixed columns included; fixed rows become header lines (CSV,
// HTML) and are never tested for hiding. A hidden row or column is written only with includeHidden.
// Every export replaces its file whole (see win32::FileReplacement): one that fails part-way leaves the
// old file as it was. File names may be Windows-form or Linux paths.
namespace orvex::datagrid::modGridExportFunctions {

// Appends "," when col is above 0: the comma depends on the index alone, so a skipped column 0 leaves
// every line beginning with a comma.
void AppendCsvSeparator(std::string& text, int32_t col);
// The column's ColKey; else, with allowCaption, its row-0 text; else "COL" and the index in at least
// four digits.
std::string GetExportColumnName(const flexgrid::FlexGrid& grid, int32_t col, bool allowCaption);

// Text files in the system code page, each line ended by CR LF. CSV quotes every field and doubles a
// quote inside one; HTML writes "&", "<", ">" and a quote of a text as "&amp;", "&lt;", "&gt;", "&quot;".
void ExportGridCsv(const flexgrid::FlexGrid& grid, const std::string& fileName, bool includeHidden);
void ExportGridHtml(const flexgrid::FlexGrid& grid, const std::string& fileName, bool includeHidden);
// A Root element with one Row element per data row, the cells as attributes named by ColKey or "COL"
// and four digits (never by caption). A name that is no XML name, or a value XML cannot carry (a
// control character, invalid UTF-8), fails with the XML error before the file is written.
void ExportGridXml(const flexgrid::FlexGrid& grid, const std::string& fileName, bool includeHidden);

}  // namespace orvex::datagrid::modGridExportFunctions
