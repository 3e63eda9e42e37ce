#pragma once
#include <cstdint>
#include <optional>

#include "platform/flexgrid/FontValue.h"
#include "platform/runtime/StdPicture.h"
#include "platform/runtime/Variant.h"

namespace orvex::flexgrid {

// The settings a cell holds beside its text. A setting left unset (nullopt, -1) shows the grid's,
// row's or column's own. Cells share styles through CellStyleTable.
struct CellStyle {
    std::optional<int32_t> BackColor;
    std::optional<int32_t> ForeColor;
    std::optional<FontValue> Font;
    int32_t Alignment = -1;         // AlignmentSettings; -1 takes the column's
    int32_t TextStyle = 0;
    runtime::StdPicturePtr Picture;
    int32_t PictureAlignment = 0;   // PictureAlignmentSettings
    int32_t Checked = 0;            // CellCheckedSettings
    int32_t FloodPercent = 0;
    std::optional<int32_t> FloodColor;
    runtime::Variant Data;

    friend bool operator==(const CellStyle& a, const CellStyle& b);
};

}  // namespace orvex::flexgrid
