/*
 * Computes subtotal statistics over grid cells, inserts or clears subtotal rows, and searches rows
 * for text. Aggregate and Subtotal both read cell texts as numbers through CellNumber and pass
 * them to the shared Statistic helper. Subtotal then rebuilds rows_ in a single pass and sends
 * every stored row index through an old-to-new map. FindRow scans the rows below the fixed ones
 * and compares either one column's text or, when col is negative, each row's data value.
 */
#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/flexgrid/FlexGridDetail.h"
#include "platform/flexgrid/GridValues.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

namespace orvex::flexgrid {

using runtime::Variant;

// ---- subtotals and aggregates -------------------------------------------------------------------

namespace {

// The statistic of a set of values, as Subtotal and Aggregate compute it.
double Statistic(int32_t function, const std::vector<double>& values, double grandSum) {
    const double count = static_cast<double>(values.size());
    double sum = 0;
    for (double v : values) sum += v;
    switch (function) {
        case flexSTSum: return sum;
        // Percent is a share of the grandSum the caller passes. For example, a group summing 25
        // out of 200 gives 12.5. A zero grand sum gives 0 instead of dividing by zero.
        case flexSTPercent: return grandSum == 0 ? 0 : sum / grandSum * 100.0;
        case flexSTCount: return count;
        case flexSTAverage: return count == 0 ? 0 : sum / count;
        case flexSTMax: return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
        case flexSTMin: return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
        case flexSTStd:
        case flexSTVar: {
            // Std and Var use the sample variance, dividing by n-1, so fewer than two values gives
            // 0. For example, 2, 4 and 6 have mean 4 and squared deviations summing to 8, so the
            // variance is 8/2 = 4 and the standard deviation is 2.
            if (values.size() < 2) return 0;
            const double mean = sum / count;
            double squares = 0;
            for (double v : values) squares += (v - mean) * (v - mean);
            const double variance = squares / (count - 1);
            return function == flexSTVar ? variance : std::sqrt(variance);
        }
        // flexSTNone, flexSTClear and any other code fall through to 0.
        default: return 0;
    }
}

}  // namespace

// Gathers numbers from every non-empty cell in the checked range and skips subtotal rows, so
// existing totals are not counted again. Empty cells are left out, not counted as zero, which
// changes Count and Average.
double FlexGrid::Aggregate(SubtotalSettings function, int32_t row1, int32_t col1, int32_t row2, int32_t col2) const {
    InRange(function, flexSTNone, flexSTVar);
    const auto [top, left, bottom, right] = CheckedRange(row1, col1, row2, col2);
    std::vector<double> values;
    for (int32_t r = top; r <= bottom; ++r) {
        if (rows_[static_cast<size_t>(r)].Subtotal) continue;
        for (int32_t c = left; c <= right; ++c) {
            const std::optional<GridCell> cell = FindCell(r, c);
            if (cell && !cell->Text.empty()) values.push_back(CellNumber(cell->Text));
        }
    }
    // The grand sum is the sum of the same values, so Percent from Aggregate is 100 unless that
    // sum is zero.
    double sum = 0;
    for (double v : values) sum += v;
    return Statistic(function, values, sum);
}

void FlexGrid::Subtotal(SubtotalSettings function, int32_t groupOnCol, int32_t totalOnCol, std::string_view format,
                        int32_t backColor, int32_t foreColor, bool fontBold, std::string_view caption,
                        int32_t matchFromCol, bool totalOnly) {
    InRange(function, flexSTNone, flexSTVar);
    // flexSTNone leaves the grid untouched.
    if (function == flexSTNone) return;
    // Clear keeps every fixed row, even one flagged as a subtotal, plus every data row, and drops
    // the subtotal rows below the fixed ones.
    if (function == flexSTClear) {
        std::vector<int32_t> keep;
        for (int32_t r = 0; r < Rows(); ++r) {
            if (r < fixedRows_ || !rows_[static_cast<size_t>(r)].Subtotal) keep.push_back(r);
        }
        // When nothing was removed it returns early, so row indices and the cursor stay as they
        // are.
        if (static_cast<int32_t>(keep.size()) == Rows()) return;
        RowRecords kept;
        kept.reserve(keep.size());
        for (int32_t r : keep) kept.push_back(std::move(rows_[static_cast<size_t>(r)]));
        // Maps old row to new row, with -1 for removed rows, so references to a dropped subtotal
        // row become -1.
        std::vector<int32_t> newIndex(rows_.size(), -1);
        for (size_t i = 0; i < keep.size(); ++i) newIndex[static_cast<size_t>(keep[i])] = static_cast<int32_t>(i);
        rows_ = std::move(kept);
        RemapRows([&](int32_t r) { return r >= 0 && r < static_cast<int32_t>(newIndex.size()) ? newIndex[static_cast<size_t>(r)] : -1; });
        // Removing rows can leave the cursor or scroll position past the new end.
        ClampCursorAndScroll();
        return;
    }
    // A groupOnCol of -1 is allowed and means one grand total over all data rows.
    if (groupOnCol >= Cols() || groupOnCol < -1) RaiseFlexError(flexerr::InvalidIndex);
    CheckCol(totalOnCol);
    // A matchFromCol outside 0..groupOnCol falls back to groupOnCol, so by default only the group
    // column decides where a group breaks.
    if (matchFromCol < 0 || matchFromCol > std::max(groupOnCol, 0)) matchFromCol = std::max(groupOnCol, 0);
    // A zero color means "not given": it is neither validated nor put into the style.
    if (backColor != 0) CheckedColor(backColor);
    if (foreColor != 0) CheckedColor(foreColor);

    // A tab follows each column's text, so the pair "ab","" differs from "a","b". A missing cell
    // counts as empty text.
    auto key = [&](int32_t r) {
        std::string text;
        for (int32_t c = matchFromCol; c <= groupOnCol; ++c) {
            const std::optional<GridCell> cell = FindCell(r, c);
            if (cell) text += cell->Text.view();
            text += '\t';
        }
        return text;
    };
    // Groups of data rows: runs of equal keys, broken by existing subtotal rows.
    struct Group {
        int32_t First, End;
        std::vector<double> Values;
        std::string Value;  // the group's text in GroupOnCol
    };
    std::vector<Group> groups;
    double grandSum = 0;
    for (int32_t r = fixedRows_; r < Rows(); ++r) {
        if (rows_[static_cast<size_t>(r)].Subtotal) continue;
        // A row joins the last group only if it directly follows it (End == r). An existing
        // subtotal row in between therefore starts a new group, even with an equal key. With no
        // group column, every adjacent run joins.
        const bool joins = !groups.empty() && groups.back().End == r && (groupOnCol < 0 || key(groups.back().First) == key(r));
        if (!joins) groups.push_back({r, r, {}, groupOnCol >= 0 ? TextMatrix(r, groupOnCol) : std::string()});
        Group& group = groups.back();
        // End is one past the group's last row.
        group.End = r + 1;
        const std::optional<GridCell> cell = FindCell(r, totalOnCol);
        if (cell && !cell->Text.empty()) {
            group.Values.push_back(CellNumber(cell->Text));
            // grandSum covers all data rows and is the base for flexSTPercent.
            grandSum += group.Values.back();
        }
    }
    // Runs split by old subtotal rows are merged into one group ending at Rows(), so a single
    // grand-total row goes at the very top or bottom.
    if (groupOnCol < 0 && !groups.empty()) {  // a grand total spans every row below the fixed ones
        Group all{fixedRows_, Rows(), {}, {}};
        for (const Group& g : groups) all.Values.insert(all.Values.end(), g.Values.begin(), g.Values.end());
        groups.assign(1, std::move(all));
    }

    // The outline level is groupOnCol + 1: a grand total is level 0, and grouping on column 0
    // gives level 1.
    const int16_t level = static_cast<int16_t>(groupOnCol + 1);
    const bool above = look_.SubtotalPosition == flexSTAbove;
    const int32_t captionCol = groupOnCol >= 0 ? groupOnCol : std::min(look_.OutlineCol, Cols() - 1);
    CellStyle style;
    if (backColor != 0) style.BackColor = backColor;
    if (foreColor != 0) style.ForeColor = foreColor;
    if (fontBold) {
        FontValue font = GridFont();
        font.Bold = true;
        style.Font = font;
    }
    // The style is interned once and shared by every new row.
    const uint32_t styleIndex = styles_.Intern(style);

    // Build the new row order in one pass: old rows in order, a new node row before or after each group.
    RowRecords result;
    result.reserve(rows_.size() + groups.size());
    std::vector<int32_t> newIndex(rows_.size());
    size_t next = 0;
    auto makeRow = [&](const Group& group) {
        RowRecord row;
        row.Subtotal = true;
        row.OutlineLevel = level;
        // The default caption is "Total <value>" or "Grand Total". A given caption has each %s
        // replaced by the group's first-row text.
        std::string text = caption.empty() ? (groupOnCol < 0 ? std::string("Grand Total") : "Total " + group.Value)
                                           : runtime::Replace(caption, "%s", group.Value);
        const double total = Statistic(function, group.Values, grandSum);
        std::string totalText = format.empty() ? runtime::CStr(total) : runtime::Format(total, format);
        // The caption is written first, so if captionCol equals totalOnCol the total overwrites
        // it.
        row.Cells.resize(static_cast<size_t>(Cols()), 0);
        row.Cells.SetText(static_cast<size_t>(captionCol), text);
        row.Cells.SetText(static_cast<size_t>(totalOnCol), totalText);
        for (int32_t c = 0; c < Cols(); ++c) {
            // With totalOnly, only the total cell gets the style.
            if (!totalOnly || c == totalOnCol) row.Cells.SetStyle(static_cast<size_t>(c), styleIndex, false);
        }
        return row;
    };
    // Groups are disjoint and ordered by First, so one cursor, next, walks them. For example, with
    // groups at rows 1–2 and 3 placed below, the order is 1, 2, T, 3, T and old row 3 maps to 4.
    for (int32_t r = 0; r < Rows(); ++r) {
        if (next < groups.size() && above && groups[next].First == r) result.push_back(makeRow(groups[next]));
        newIndex[static_cast<size_t>(r)] = static_cast<int32_t>(result.size());
        result.push_back(std::move(rows_[static_cast<size_t>(r)]));
        if (next < groups.size() && groups[next].End == r + 1) {
            if (!above) result.push_back(makeRow(groups[next]));
            ++next;
        }
    }
    rows_ = std::move(result);
    RemapRows([&](int32_t r) { return r >= 0 && r < static_cast<int32_t>(newIndex.size()) ? newIndex[static_cast<size_t>(r)] : -1; });
    // Negative cursor and selection values are kept as they are; others follow the same map.
    row_ = row_ >= 0 ? newIndex[static_cast<size_t>(row_)] : row_;
    rowSel_ = rowSel_ >= 0 ? newIndex[static_cast<size_t>(rowSel_)] : rowSel_;
}

// ---- find ---------------------------------------------------------------------------------------

int32_t FlexGrid::FindRow(const Variant& item, int32_t row, int32_t col, bool caseSensitive, bool fullMatch) const {
    // A negative col selects the data search. A col at or past Cols() raises InvalidIndex.
    if (col >= Cols()) RaiseFlexError(flexerr::InvalidIndex);
    // A start row past the end returns -1 without raising.
    if (row >= Rows()) return -1;
    // A null item searches for the empty string. Case-insensitive search upper-cases both sides.
    std::string wanted = item.IsNull() ? std::string() : runtime::CStr(item);
    if (!caseSensitive) wanted = runtime::UCase(wanted);
    auto matches = [&](std::string_view text) {
        std::string upper;
        if (!caseSensitive) {
            upper = runtime::UCase(text);
            text = upper;
        }
        // A prefix match with an empty wanted string matches every text, so the first row searched
        // is returned.
        return fullMatch ? text == wanted : text.substr(0, wanted.size()) == wanted;
    };
    // Fixed rows are never searched, even when row points into them.
    for (int32_t r = std::max(row, fixedRows_); r < Rows(); ++r) {
        if (col < 0) {
            const RowDataSlot& slot = rows_[static_cast<size_t>(r)].Data;
            // A keyed slot's value is built by RowData. Otherwise the slot's stored value pointer
            // is used, which may be null.
            const Variant made = slot.HasKey() ? RowData(r) : Variant();
            const Variant* data = slot.HasKey() ? &made : slot.Value();
            // Objects, arrays and nulls never match. A row with no data at all matches only an
            // empty search.
            if (!data || data->IsObject() || data->IsArray() || data->IsNull()) {
                if (wanted.empty() && !data) return r;
                continue;
            }
            if (matches(runtime::CStr(*data))) return r;
            continue;
        }
        const std::optional<GridCell> cell = FindCell(r, col);
        // A missing cell compares as empty text.
        if (matches(cell ? std::string_view(cell->Text) : std::string_view())) return r;
    }
    return -1;
}

}  // namespace orvex::flexgrid
