// The output side of DataGrid: export files, the grid's own file format, clipboard copy and printing.
#include "datagrid/DataGrid.h"

#include <memory>

#include "datagrid/modules/modGridExportFunctions.h"
#include "datagrid/modules/modGridFunctions.h"
#include "platform/suite/GridPrinter.h"

namespace orvex::datagrid {

namespace exporter = modGridExportFunctions;

void DataGrid::Save(const std::string& FileName, GridSaveFormat SaveFormat, bool IncludeHidden) {
    switch (SaveFormat) {
        case dgFormatCSV:
            exporter::ExportGridCsv(*grd, FileName, IncludeHidden);
            break;
        case dgFormatXML:
            exporter::ExportGridXml(*grd, FileName, IncludeHidden);
            break;
        case dgFormatHTML:
            exporter::ExportGridHtml(*grd, FileName, IncludeHidden);
            break;
        default:
            break;  // an unknown format writes nothing and reports nothing
    }
}

void DataGrid::SaveGrid(const std::string& FileName, SaveLoadSettings SaveWhat, bool FixedCells) {
    grd->SaveGrid(FileName, SaveWhat, FixedCells);
}

void DataGrid::LoadGrid(const std::string& FileName, SaveLoadSettings LoadWhat, bool FixedCells) {
    grd->LoadGrid(FileName, LoadWhat, FixedCells);
}

void DataGrid::CopySelection(int32_t CellAttribute, bool MarkText) {
    modGridFunctions::CopySelectionToClipboard(*grd, CellAttribute, MarkText);
}

void DataGrid::PrintGrid(std::string DocumentTitle, bool Preview, int32_t Orientation, int32_t MarginLeft,
                         int32_t MarginTop, int32_t MarginRight, int32_t MarginBottom) {
    // A new print object for every call, released when the call ends.
    auto printer = std::make_unique<suite::GridPrinter>();
    printer->PrintGrid(*grd, DocumentTitle, Preview, Orientation, MarginLeft, MarginTop, MarginRight, MarginBottom);
}

}  // namespace orvex::datagrid
