#include "datagrid/modules/modGridExportFunctions.h"

#include <cstdio>
#include <vector>

#include "platform/win32/Paths.h"
#include "platform/win32/TextFileWriter.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMElement.h"

namespace orvex::datagrid::modGridExportFunctions {

using flexgrid::FlexGrid;
using win32::TextFileWriter;

namespace {

// The columns an export writes, in order.
std::vector<int32_t> ExportedColumns(const FlexGrid& grid, bool includeHidden) {
    std::vector<int32_t> columns;
    const int32_t cols = grid.Cols();
    for (int32_t col = 0; col < cols; ++col) {
        if (!grid.ColHidden(col) || includeHidden) columns.push_back(col);
    }
    return columns;
}

// The data rows an export writes, in order.
std::vector<int32_t> ExportedRows(const FlexGrid& grid, bool includeHidden) {
    std::vector<int32_t> rows;
    const int32_t last = grid.Rows() - 1;
    for (int32_t row = grid.FixedRows(); row <= last; ++row) {
        if (!grid.RowHidden(row) || includeHidden) rows.push_back(row);
    }
    return rows;
}

}  // namespace

void AppendCsvSeparator(std::string& text, int32_t col) {
    if (col > 0) text += ",";
}

std::string GetExportColumnName(const FlexGrid& grid, int32_t col, bool allowCaption) {
    const std::string& key = grid.ColKey(col);
    if (!key.empty()) return key;
    std::string caption = grid.TextMatrix(0, col);
    if (!caption.empty() && allowCaption) return caption;
    char name[24];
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
            line += "\"" + fieldOf(col) + "\"";
        }
        return line;
    };
    const int32_t fixedRows = grid.FixedRows();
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
        std::string lines = "\t\t\t<tr>\r\n";
        for (int32_t col : columns) lines += std::string("\t\t\t\t") + open + fieldOf(col) + close + "\r\n";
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
    document->appendChild(document->createProcessingInstruction("xml", "version=\"1.0\""));
    auto root = document->createElement("Root");
    document->appendChild(root);
    const std::vector<int32_t> columns = ExportedColumns(grid, includeHidden);
    for (int32_t row : ExportedRows(grid, includeHidden)) {
        auto element = document->createElement("Row");
        root->appendChild(element);
        for (int32_t col : columns) {
            element->setAttribute(GetExportColumnName(grid, col, false), grid.TextMatrix(row, col));
        }
    }
    document->save(win32::Paths::ToLinux(fileName).string());
}

}  // namespace orvex::datagrid::modGridExportFunctions
