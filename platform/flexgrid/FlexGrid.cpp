/*
 * Implements the grid's life, hosting and dimensions. Geometry, focus, enabled and visible state
 * and the tooltip go to the FlexGridHost once one is set; otherwise they live in the grid's own
 * fields. Count and fixed or frozen setters resize or set their values, then ClampCursorAndScroll
 * pulls the cursor, selection and scroll position back inside before any change is reported. Files
 * and access by dispid are handed to GridFile and the dispatch helpers.
 */
#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>
#include <atomic>

#include "platform/flexgrid/ComboList.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/flexgrid/FlexGridDetail.h"
#include "platform/flexgrid/GridDispatch.h"
#include "platform/flexgrid/GridFile.h"
#include "platform/flexgrid/GridValues.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Strings.h"

namespace orvex::flexgrid {

using runtime::Variant;

// ---- life and events ----------------------------------------------------------------------------

namespace {

// Any program that uses the grid links this file: its class names are registered before main runs.
const bool classesRegistered = (RegisterFlexGridClasses(), true);

}  // namespace

// One atomic counter serves every grid, so grids made on different threads get distinct values;
// each call moves it on by 4.
int32_t FlexGrid::NextHandle() {
    static std::atomic<int32_t> next{0x10000};
    return next.fetch_add(4);
}

FlexGrid::FlexGrid()
    : rows_(50), cols_(10), font_(std::make_shared<runtime::StdFont>()), metrics_(DefaultMetrics()),
      hwnd_(NextHandle()) {}

FlexGrid::~FlexGrid() = default;

void FlexGrid::Advise(FlexGridEvents* sink) { sinks_.Attach(sink); }

// Unlike the pointer form, the returned Connection detaches the sink when it goes. In either form,
// attaching a sink already attached changes nothing.
FlexGrid::Connection FlexGrid::Advise(FlexGridEvents& sink) { return sinks_.Connect(sink); }

void FlexGrid::Unadvise(FlexGridEvents* sink) { sinks_.Detach(sink); }

void FlexGrid::Observe(GridObserver* view) {
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void FlexGrid::Unobserve(GridObserver* view) { std::erase(views_, view); }

// ---- the hosted control -------------------------------------------------------------------------

void FlexGrid::Host(FlexGridHost* host) { host_ = host; }

// While hosted, position and size come from the host and the grid's own fields are not updated,
// since Move goes to the host as well.
int32_t FlexGrid::Left() const { return host_ ? static_cast<int32_t>(host_->HostLeft()) : left_; }
int32_t FlexGrid::Top() const { return host_ ? static_cast<int32_t>(host_->HostTop()) : top_; }
int32_t FlexGrid::Width() const { return host_ ? static_cast<int32_t>(host_->HostWidth()) : width_; }
int32_t FlexGrid::Height() const { return host_ ? static_cast<int32_t>(host_->HostHeight()) : height_; }

void FlexGrid::Move(int32_t left, std::optional<int32_t> top, std::optional<int32_t> width,
                    std::optional<int32_t> height) {
    // Size is checked before anything changes. Omitted parts keep their present values, so
    // Move(100) shifts only Left, and the host gets the whole rectangle in one call.
    if (width.value_or(0) < 0 || height.value_or(0) < 0) RaiseFlexError(flexerr::InvalidValue);
    const int32_t newTop = top.value_or(Top()), newWidth = width.value_or(Width()),
                  newHeight = height.value_or(Height());
    if (host_) {
        host_->HostMove(left, newTop, newWidth, newHeight);
        return;
    }
    left_ = left;
    top_ = newTop;
    width_ = newWidth;
    height_ = newHeight;
}

void FlexGrid::Refresh() {
    ++refreshCount_;
    if (host_) host_->HostRefresh();
}

void FlexGrid::SetFocus() {
    if (host_) {
        host_->HostSetFocus();
        return;
    }
    // Unhosted, only an enabled and visible grid can take the focus.
    if (!enabled_ || !visible_) RaiseFlexError(flexerr::InvalidArgument);
    hasFocus_ = true;
}

bool FlexGrid::HasFocus() const { return host_ ? host_->HostHasFocus() : hasFocus_; }

bool FlexGrid::Enabled() const { return host_ ? host_->HostEnabled() : enabled_; }

void FlexGrid::Enabled(bool enabled) {
    if (host_) return host_->HostEnabled(enabled);
    enabled_ = enabled;
    // Because SetFocus also refuses such a grid, an unhosted grid that is disabled or hidden never
    // reports focus, and enabling it again does not restore focus.
    if (!enabled) hasFocus_ = false;
}

bool FlexGrid::Visible() const { return host_ ? host_->HostVisible() : visible_; }

void FlexGrid::Visible(bool visible) {
    if (host_) return host_->HostVisible(visible);
    visible_ = visible;
    if (!visible) hasFocus_ = false;
}

std::string FlexGrid::ToolTipText() const { return host_ ? host_->HostToolTipText() : toolTipText_; }

void FlexGrid::ToolTipText(std::string text) {
    if (host_) return host_->HostToolTipText(std::move(text));
    toolTipText_ = std::move(text);
}

// ---- dimensions ---------------------------------------------------------------------------------

void FlexGrid::Rows(int32_t rows) {
    InRange(rows, 0, MaxRows);
    if (rows == Rows()) return;
    // The lower of the old and new counts is the first changed row. Going from 50 to 20 rows
    // erases rows 20 to 49, going from 20 to 50 adds rows, and both report from row 20.
    const int32_t first = std::min(rows, Rows());
    if (rows < Rows()) {
        EraseRows(rows, Rows() - rows);
    } else {
        OrOutOfMemory([&] { rows_.resize(static_cast<size_t>(rows)); });
        rowSizes_.Invalidate();
    }
    ClampCursorAndScroll();
    ChangedRows(first);
}

void FlexGrid::ReserveRows(int32_t rows) {
    if (rows < 0) RaiseFlexError(flexerr::InvalidValue);
    OrOutOfMemory([&] { rows_.reserve(static_cast<size_t>(std::min(rows, MaxRows))); });
}

void FlexGrid::Cols(int32_t cols) {
    InRange(cols, 0, MaxCols);
    if (cols == Cols()) return;
    // An open editor on a column that is going away is closed before the columns shrink.
    if (editWindow_ != 0 && editor_.Col >= cols) CloseEditor();
    if (cols < Cols()) {
        for (auto& row : rows_) {
            // Rows keep their own cell counts, which may be fewer than the columns. Only longer
            // rows are cut, and growing the column count leaves rows untouched.
            if (row.Cells.size() > static_cast<size_t>(cols)) row.Cells.resize(static_cast<size_t>(cols));
        }
    }
    const int32_t first = std::min(cols, Cols());
    OrOutOfMemory([&] { cols_.resize(static_cast<size_t>(cols)); });
    colSizes_.Invalidate();
    ClampCursorAndScroll();
    ChangedCols(first);
}

// Changing the fixed or frozen rows or columns scrolls back to the first scrollable one.
void FlexGrid::FixedRows(int32_t rows) {
    // Frozen rows shrink to fit what the fixed rows leave. With 10 rows, 3 of them frozen,
    // FixedRows(9) keeps one frozen row, and TopRow ends at 10 because no scrollable row is left.
    fixedRows_ = InRange(rows, 0, Rows());
    frozenRows_ = std::min(frozenRows_, Rows() - fixedRows_);
    topRow_ = fixedRows_ + frozenRows_;
    ClampCursorAndScroll();
}

void FlexGrid::FixedCols(int32_t cols) {
    fixedCols_ = InRange(cols, 0, Cols());
    frozenCols_ = std::min(frozenCols_, Cols() - fixedCols_);
    leftCol_ = fixedCols_ + frozenCols_;
    ClampCursorAndScroll();
}

void FlexGrid::FrozenRows(int32_t rows) {
    // max(0, ...) keeps the upper bound from going below zero when the fixed rows reach or pass
    // the row count.
    frozenRows_ = InRange(rows, 0, std::max(0, Rows() - fixedRows_));
    topRow_ = fixedRows_ + frozenRows_;
    ClampCursorAndScroll();
}

void FlexGrid::FrozenCols(int32_t cols) {
    frozenCols_ = InRange(cols, 0, std::max(0, Cols() - fixedCols_));
    leftCol_ = fixedCols_ + frozenCols_;
    ClampCursorAndScroll();
}

// Keeps the current cell and the selection inside the grid, on a scrollable row and column when there
// is one and nowhere (-1) while there is none (a grid of fixed rows only, as every load starts); a
// cursor that was nowhere comes to the first scrollable row or column once there is one. Keeps the
// first scrolled row and column (TopRow, LeftCol) off the fixed and frozen ones: while the grid has no
// scrollable row, TopRow is where the scrollable rows will start.
void FlexGrid::ClampCursorAndScroll() {
    auto clamp = [](int32_t value, int32_t fixed, int32_t count) {
        // With one fixed row among 5, -1 becomes 1 and 7 becomes 4; with only one row in all, the
        // result is -1.
        if (count <= fixed) return -1;
        if (value < 0) return fixed;
        return std::min(value, count - 1);
    };
    row_ = clamp(row_, fixedRows_, Rows());
    col_ = clamp(col_, fixedCols_, Cols());
    rowSel_ = clamp(rowSel_, fixedRows_, Rows());
    colSel_ = clamp(colSel_, fixedCols_, Cols());
    auto scrolled = [](int32_t first, int32_t fixedEnd, int32_t count) {
        // With fixed and frozen rows ending at 3 and 10 rows in all, TopRow 0 becomes 3 and 12
        // becomes 9. With only 3 rows, the lower bound wins and TopRow is 3.
        return std::max(fixedEnd, std::min(first, count - 1));
    };
    topRow_ = scrolled(topRow_, std::min(fixedRows_ + frozenRows_, Rows()), Rows());
    leftCol_ = scrolled(leftCol_, std::min(fixedCols_ + frozenCols_, Cols()), Cols());
    // Change is reported once, after all six values are settled.
    ChangedPlace();
}

// ---- files and members by number ----------------------------------------------------------------


void FlexGrid::SaveGrid(const std::string& fileName, SaveLoadSettings saveWhat, bool fixedCells) {
    GridFile::Save(*this, fileName, saveWhat, fixedCells);
}

void FlexGrid::LoadGrid(const std::string& fileName, SaveLoadSettings loadWhat, bool fixedCells) {
    GridFile::Load(*this, fileName, loadWhat, fixedCells);
}

Variant FlexGrid::Property(int32_t dispid) const { return GetByDispid(*this, dispid); }

void FlexGrid::Property(int32_t dispid, const Variant& value) { SetByDispid(*this, dispid, value); }

// ---- the combo-list builder ---------------------------------------------------------------------


std::string FlexGrid::BuildComboList(ado::Recordset& recordset, std::string_view fieldList, std::string_view keyField) {
    std::vector<ado::FieldPtr> shown;
    // Names are comma-separated and trimmed, and empty ones are skipped. A * adds every field in
    // the recordset's order, so "Name, *" lists Name twice.
    for (const std::string& name : runtime::Split(fieldList, ",")) {
        const std::string trimmed = runtime::Trim(name);
        if (trimmed == "*") {
            for (const auto& field : recordset.Fields()) shown.push_back(field);
        } else if (!trimmed.empty()) {
            shown.push_back(recordset.Fields().Item(std::string_view(trimmed)));
        }
    }
    const std::string keyName = runtime::Trim(keyField);
    const ado::FieldPtr key = keyName.empty() ? nullptr : recordset.Fields().Item(std::string_view(keyName));
    auto text = [](const ado::FieldPtr& field) {
        const Variant value = field->Value();
        // Null shows as empty text, and every value is escaped so that separators inside the data
        // do not split the list.
        return ComboList::Escape(value.IsNull() ? std::string() : runtime::CStr(value));
    };
    std::vector<ComboList::Item> items;
    // Reading starts from the current record, not the first, and leaves the recordset at its end.
    // A recordset already at EOF gives an empty list.
    for (; !recordset.Eof(); recordset.MoveNext()) {
        ComboList::Item item;
        // Columns are joined by TAB, one before each column but the first, and with no shown
        // fields the text is empty.
        for (size_t i = 0; i < shown.size(); ++i) item.Text += (i > 0 ? "\t" : "") + text(shown[i]);
        if (key) {
            item.HasKey = true;
            item.Key = text(key);
        }
        items.push_back(std::move(item));
    }
    return ComboList::Build(items);
}

}  // namespace orvex::flexgrid
