/*
 * Writes a grid's cells to CSV, HTML or XML files. Each export picks its columns and data rows
 * through ExportedColumns and ExportedRows, which skip hidden ones unless includeHidden is set.
 * Columns are named by GetExportColumnName: the column key, else the row-0 caption (never for
 * XML), else "COL" and a four-digit number. CSV and HTML write one header line per fixed row and
 * then one line per exported data row. XML writes one Row element per data row, with one attribute
 * per column and no header.
 */
#include "datagrid/modules/modGridExportFunctions.h"

#include <cstdio>
#include <vector>

#include "platform/runtime/Strings.h"
#include "platform/win32/Paths.h"
#include "platform/win32/TextFileWriter.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMElement.h"
#include "platform/xml/XmlErrors.h"
#include "platform/xml/XmlEscape.h"

namespace orvex::datagrid::modGridExportFunctions {

using flexgrid::FlexGrid;
using win32::TextFileWriter;

namespace {

// The columns an export writes, in order.
std::vector<int32_t> ExportedColumns(const FlexGrid& grid, bool includeHidden) {
    std::vector<int32_t> columns;
    const int32_t cols = grid.Cols();
    for (int32_t col = 0; col < cols; ++col) {
        // A hidden column is kept only when includeHidden is set; otherwise columns keep their
        // grid order.
        if (!grid.ColHidden(col) || includeHidden) columns.push_back(col);
    }
    return columns;
}

// The data rows an export writes, in order.
std::vector<int32_t> ExportedRows(const FlexGrid& grid, bool includeHidden) {
    std::vector<int32_t> rows;
    const int32_t last = grid.Rows() - 1;
    // Fixed rows are never data rows here; the header lines come from the column names instead.
    for (int32_t row = grid.FixedRows(); row <= last; ++row) {
        if (!grid.RowHidden(row) || includeHidden) rows.push_back(row);
    }
    return rows;
}

// A CSV field: the text in quotes, a quote inside doubled.
std::string CsvField(const std::string& text) {
    std::string field = "\"";
    for (char c : text) {
        // Doubling the quote turns a"b into "a""b".
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

// An attribute value must be valid UTF-8 made of characters an XML 1.0 document can carry; any other
// value would make a file that no XML reader opens.
void CheckXmlValue(const std::string& name, const std::string& value) {
    for (char32_t code : runtime::ToCodePoints(value)) {
        // These are the character ranges XML 1.0 allows; surrogates and U+FFFE and U+FFFF fall
        // outside them.
        bool carried = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                       (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
        if (!carried) xml::RaiseXmlError("The value of attribute \"" + name + "\" holds a character XML cannot carry.");
    }
}

}  // namespace

void AppendCsvSeparator(std::string& text, int32_t col) {
    // The comma depends on the column's grid index: every column except column 0 gets one in front
    // of its field.
    if (col > 0) text += ",";
}

std::string GetExportColumnName(const FlexGrid& grid, int32_t col, bool allowCaption) {
    const std::string& key = grid.ColKey(col);
    if (!key.empty()) return key;
    std::string caption = grid.TextMatrix(0, col);
    // With allowCaption false, as in the XML export, a caption is skipped, so the name is always
    // the key or the COL form.
    if (!caption.empty() && allowCaption) return caption;
    char name[24];
    // Column 7 gives "COL0007"; an index of 10000 or more simply takes more digits.
    std::snprintf(name, sizeof name, "COL%04d", static_cast<int>(col));
    return name;
}

void ExportGridCsv(const FlexGrid& grid, const std::string& fileName, bool includeHidden) {
    TextFileWriter file(fileName, TextFileWriter::Mode::Output);
    const std::vector<int32_t> columns = ExportedColumns(grid, includeHidden);
    auto quotedLine = [&](auto fieldOf) {
        std::string line;
        for (int32_t col : columns) {
            AppendCsvSeparator(line, col);
            line += CsvField(fieldOf(col));
        }
        return line;
    };
    const int32_t fixedRows = grid.FixedRows();
    // GetExportColumnName reads only row 0 and the keys, so every fixed row writes the same header
    // line.
    for (int32_t header = 0; header < fixedRows; ++header) {
        file.WriteLine(quotedLine([&](int32_t col) { return GetExportColumnName(grid, col, true); }));
    }
    for (int32_t row : ExportedRows(grid, includeHidden)) {
        file.WriteLine(quotedLine([&](int32_t col) { return grid.TextMatrix(row, col); }));
    }
    file.Close();
}

void ExportGridHtml(const FlexGrid& grid, const std::string& fileName, bool includeHidden) {
    TextFileWriter file(fileName, TextFileWriter::Mode::Output);
    const std::vector<int32_t> columns = ExportedColumns(grid, includeHidden);
    // A table row's lines go to the file in one write: the same bytes, far fewer writes.
    auto tableRow = [&](const char* open, const char* close, auto fieldOf) {
        // The "\r\n" inside the string ends each inner line; WriteLine ends the closing "</tr>".
        std::string lines = "\t\t\t<tr>\r\n";
        for (int32_t col : columns) {
            lines.append("\t\t\t\t").append(open);
            // Header names and cell text are both escaped as HTML text, so a "<" in a cell cannot
            // open a tag.
            xml::AppendEscaped(lines, fieldOf(col), xml::EscapeFor::HtmlText);
            lines.append(close).append("\r\n");
        }
        file.WriteLine(lines + "\t\t\t</tr>");
    };
    file.WriteLine("<html>");
    file.WriteLine("\t<body>");
    file.WriteLine("\t\t<table border=1 width=100%>");
    const int32_t fixedRows = grid.FixedRows();
    for (int32_t header = 0; header < fixedRows; ++header) {
        tableRow("<td><strong>", "</strong></td>", [&](int32_t col) { return GetExportColumnName(grid, col, true); });
    }
    for (int32_t row : ExportedRows(grid, includeHidden)) {
        tableRow("<td>", "</td>", [&](int32_t col) { return grid.TextMatrix(row, col); });
    }
    file.WriteLine("\t\t</table>");
    file.WriteLine("\t</body>");
    file.WriteLine("</html>");
    file.Close();
}

void ExportGridXml(const FlexGrid& grid, const std::string& fileName, bool includeHidden) {
    auto document = std::make_shared<xml::DOMDocument40>();
    // The declaration names XML version 1.0 and no encoding.
    document->appendChild(document->createProcessingInstruction("xml", "version=\"1.0\""));
    auto root = document->createElement("Root");
    document->appendChild(root);
    const std::vector<int32_t> columns = ExportedColumns(grid, includeHidden);
    for (int32_t row : ExportedRows(grid, includeHidden)) {
        auto element = document->createElement("Row");
        root->appendChild(element);
        for (int32_t col : columns) {
            // Attribute names come only from the column key or the COL form.
            const std::string name = GetExportColumnName(grid, col, false);
            const std::string value = grid.TextMatrix(row, col);
            // The check runs before setAttribute, so a bad character raises an XML error naming
            // the attribute, and the file is never saved.
            CheckXmlValue(name, value);
            element->setAttribute(name, value);
        }
    }
    // Nothing reaches the disk until every row is built; the file name is converted by
    // Paths::ToLinux before the save.
    document->save(win32::Paths::ToLinux(fileName).string());
}

}  // namespace orvex::datagrid::modGridExportFunctions
