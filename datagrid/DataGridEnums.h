#pragma once
#include <cstdint>

#include "platform/flexgrid/FlexGridTypes.h"

// The enumerations of the DataGrid control's type library.
namespace orvex::datagrid {

// Format argument of Save.
enum GridSaveFormat : int32_t {
    dgFormatCSV = 0,
    dgFormatXML = 1,
    dgFormatHTML = 2,
};

// How a load lays out the fields: one column per field, one row per field, or rows in alternate colours.
enum LoadFieldsSettings : int32_t {
    dgLoadAsColumns = 0,
    dgLoadAsRows = 1,
    dgLoadAsAltRows = 2,
};

// Ready column widths in twips offered to hosts.
enum DefaultColWidths : int32_t {
    dgName = 3400,
    dgDate = 1200,
    dgUserID = 960,
};

// The enumerations that repeat the grid's own, members and values alike.
using flexgrid::AlignmentSettings;
using enum flexgrid::AlignmentSettings;
using flexgrid::AllowUserResizeSettings;
using enum flexgrid::AllowUserResizeSettings;
using flexgrid::AutoSizeSettings;
using enum flexgrid::AutoSizeSettings;
using flexgrid::CellCheckedSettings;
using enum flexgrid::CellCheckedSettings;
using flexgrid::CellPropertySettings;
using enum flexgrid::CellPropertySettings;
using flexgrid::CollapsedSettings;
using enum flexgrid::CollapsedSettings;
using flexgrid::DataTypeSettings;
using enum flexgrid::DataTypeSettings;
using flexgrid::EditableSettings;
using enum flexgrid::EditableSettings;
using flexgrid::ExplorerBarSettings;
using enum flexgrid::ExplorerBarSettings;
using flexgrid::FocusRectSettings;
using enum flexgrid::FocusRectSettings;
using flexgrid::GridStyleSettings;
using enum flexgrid::GridStyleSettings;
using flexgrid::MousePointerSettings;
using enum flexgrid::MousePointerSettings;
using flexgrid::NodeTypeSettings;
using enum flexgrid::NodeTypeSettings;
using flexgrid::OleDragModeSettings;
using enum flexgrid::OleDragModeSettings;
using flexgrid::OleDropModeSettings;
using enum flexgrid::OleDropModeSettings;
using flexgrid::OutlineBarSettings;
using enum flexgrid::OutlineBarSettings;
using flexgrid::PictureAlignmentSettings;
using enum flexgrid::PictureAlignmentSettings;
using flexgrid::RedrawSettings;
using enum flexgrid::RedrawSettings;
using flexgrid::ScrollBarsSettings;
using enum flexgrid::ScrollBarsSettings;
using flexgrid::SaveLoadSettings;
using enum flexgrid::SaveLoadSettings;
using flexgrid::SelModeSettings;
using enum flexgrid::SelModeSettings;
using flexgrid::SortSettings;
using enum flexgrid::SortSettings;
using flexgrid::SubtotalPositionSettings;
using enum flexgrid::SubtotalPositionSettings;
using flexgrid::SubtotalSettings;
using enum flexgrid::SubtotalSettings;
using flexgrid::TabBehaviorSettings;
using enum flexgrid::TabBehaviorSettings;

}  // namespace orvex::datagrid
