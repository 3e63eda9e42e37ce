/*
 * Paired getters and setters for each column's settings, which are kept in the cols_ records.
 * Every accessor first passes the index through CheckCol and then reads or writes one field of
 * that column's record. Setters for numbered settings first run the value through a Checked* range
 * test from FlexGridDetail.h, which raises 380 before anything is stored. Width and FixedAlignment
 * use a negative value to mean "not set", and their getters fall back to a default. Changes to
 * width or hidden state go on to ColSizeChanged once the new value is stored.
 */
#include "platform/flexgrid/FlexGrid.h"

#include "platform/flexgrid/FlexGridDetail.h"

namespace orvex::flexgrid {

using runtime::Variant;

// ---- columns ------------------------------------------------------------------------------------

const std::string& FlexGrid::ColKey(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].Key;
}

void FlexGrid::ColKey(int32_t col, std::string key) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Key = std::move(key);
}

// A linear search that returns the first column whose key matches exactly, or -1 when none does.
// With duplicate keys, the lowest index wins: for keys "a","b","a", the call ColIndex("a") gives
// 0.
int32_t FlexGrid::ColIndex(std::string_view key) const {
    for (size_t c = 0; c < cols_.size(); ++c) {
        if (cols_[c].Key == key) return static_cast<int32_t>(c);
    }
    return -1;
}

DataTypeSettings FlexGrid::ColDataType(int32_t col) const {
    CheckCol(col);
    return static_cast<DataTypeSettings>(cols_[static_cast<size_t>(col)].DataType);
}

void FlexGrid::ColDataType(int32_t col, DataTypeSettings type) {
    CheckCol(col);
    // CheckedDataType accepts flexDTEmpty through flexDTDecimal plus flexDTLong8, flexDTStringC
    // and flexDTStringW. Any other value raises 380 and leaves the field unchanged.
    cols_[static_cast<size_t>(col)].DataType = CheckedDataType(type);
}

const std::string& FlexGrid::ColFormat(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].Format;
}

void FlexGrid::ColFormat(int32_t col, std::string format) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Format = std::move(format);
}

const std::string& FlexGrid::ColEditMask(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].EditMask;
}

void FlexGrid::ColEditMask(int32_t col, std::string mask) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].EditMask = std::move(mask);
}

AlignmentSettings FlexGrid::ColAlignment(int32_t col) const {
    CheckCol(col);
    return static_cast<AlignmentSettings>(cols_[static_cast<size_t>(col)].Alignment);
}

void FlexGrid::ColAlignment(int32_t col, AlignmentSettings alignment) {
    CheckCol(col);
    // CheckedAlignment allows 0 to flexAlignGeneral, so a negative value raises 380 rather than
    // being stored.
    cols_[static_cast<size_t>(col)].Alignment = CheckedAlignment(alignment);
}

AlignmentSettings FlexGrid::FixedAlignment(int32_t col) const {
    CheckCol(col);
    const ColRecord& column = cols_[static_cast<size_t>(col)];
    // A negative FixedAlignment means the fixed cells follow the column's Alignment. Because the
    // setter below only stores 0 to flexAlignGeneral, this fallback holds only until
    // FixedAlignment is first set.
    return static_cast<AlignmentSettings>(column.FixedAlignment >= 0 ? column.FixedAlignment : column.Alignment);
}

void FlexGrid::FixedAlignment(int32_t col, AlignmentSettings alignment) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].FixedAlignment = CheckedAlignment(alignment);
}

int32_t FlexGrid::DefaultColWidth() const { return DefaultWidthTwips; }

int32_t FlexGrid::ColWidth(int32_t col) const {
    CheckCol(col);
    const int32_t width = cols_[static_cast<size_t>(col)].Width;
    // A width of -1 stands for the default: 960 twips, which is 64 pixels at 15 twips per pixel.
    // CheckedSize accepts -1, so ColWidth(col, -1) brings the default back.
    return width >= 0 ? width : DefaultColWidth();
}

void FlexGrid::ColWidth(int32_t col, int32_t width) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Width = CheckedSize(width);
    // This runs after the store, so ColSizeChanged sees the new width. A rejected width raises
    // before this point, so it is never reached.
    ColSizeChanged(col);
}

bool FlexGrid::ColHidden(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].Hidden;
}

void FlexGrid::ColHidden(int32_t col, bool hidden) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Hidden = hidden;
    // Hiding a column is handled as a size change, in the same way as a new width.
    ColSizeChanged(col);
}

const std::string& FlexGrid::ColComboList(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].ComboList;
}

void FlexGrid::ColComboList(int32_t col, std::string list) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].ComboList = std::move(list);
}

Variant FlexGrid::ColData(int32_t col) const {
    CheckCol(col);
    // The Variant is returned by value, so the caller gets its own Variant and not a reference
    // into the column record.
    return cols_[static_cast<size_t>(col)].Data;
}

void FlexGrid::ColData(int32_t col, Variant data) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Data = std::move(data);
}

SortSettings FlexGrid::ColSort(int32_t col) const {
    CheckCol(col);
    return static_cast<SortSettings>(cols_[static_cast<size_t>(col)].Sort);
}

void FlexGrid::ColSort(int32_t col, SortSettings sort) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Sort = CheckedColSort(sort);
}

}  // namespace orvex::flexgrid
