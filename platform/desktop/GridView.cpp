/*
 * Shows a FlexGrid engine as a Qt widget and turns the person's mouse, key and wheel actions into
 * input for that engine. Painting and layout convert the engine's twips to pixels through scale_,
 * using the visible row and column spans. These spans are also used for hit tests, the cursor
 * frame and the editor's place. Every change goes through Post: it hands a closure to post_ when
 * one is given, or otherwise runs it at once and syncs. Engine notifications are gathered in
 * changes_ and handled by one queued FollowEngine, which either repaints the changed cells or runs
 * a full Sync. The line editor and drop-down list only mirror the engine's edit state; clicks on
 * them fall through to the view, and their keys are routed back to the view.
 */
#include "platform/desktop/GridView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>

#include "platform/desktop/Fonts.h"
#include "platform/desktop/KeyCodes.h"
#include "platform/desktop/OleColors.h"
#include "platform/desktop/Pictures.h"
#include "platform/flexgrid/ComboList.h"
#include "platform/suite/CellPicture.h"

namespace orvex::desktop {
namespace {

using flexgrid::FlexGrid;

constexpr int OutlineIndentPixels = 8;   // each outline level indents its text this much more
// The check box is a square of this size; the text after it moves right by this plus CellPadding.
constexpr int CheckBoxPixels = 13;
// Used as the text margin on each side of a cell, as the gap after a check box, and as the padding
// handed to CellPicture::Place.
constexpr int CellPadding = 2;
constexpr int ResizeMargin = 3;          // how near a border the pointer must be to drag it
constexpr int ComboButtonPixels = 16;    // the drop-down or cell button of a cell being edited
// Wheel divides the accumulated delta by this to get whole steps.
constexpr int WheelNotch = 120;          // a wheel delta of one notch

// Maps the engine's MousePointer setting to a Qt cursor; any value not listed shows the arrow.
Qt::CursorShape CursorOf(int32_t pointer) {
    switch (pointer) {
        case flexgrid::flexCross: return Qt::CrossCursor;
        case flexgrid::flexIBeam: return Qt::IBeamCursor;
        case 11: return Qt::WaitCursor;         // hourglass
        case 12: return Qt::ForbiddenCursor;    // no drop
        case 13: return Qt::BusyCursor;         // arrow and hourglass
        case flexgrid::flexHand: return Qt::PointingHandCursor;
        default: return Qt::ArrowCursor;
    }
}

// In list-box mode a cell is selected when its row is, whatever its column; otherwise the
// selection is the inclusive rectangle row1..row2 by col1..col2.
bool InSelection(const FlexGrid& grid, int32_t row, int32_t col, int32_t row1, int32_t col1, int32_t row2,
                 int32_t col2) {
    if (grid.SelectionMode() == flexgrid::flexSelectionListBox) return grid.IsSelected(row);
    return row >= row1 && row <= row2 && col >= col1 && col <= col2;
}

}  // namespace

// The scroll bars, editor and list are children of the view, so Qt deletes them with it.
GridView::GridView(flexgrid::FlexGridPtr grid, PostInput post, QWidget* parent)
    : QWidget(parent),
      grid_(std::move(grid)),
      post_(std::move(post)),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      editor_(new QLineEdit(this)),
      list_(new QListWidget(this)) {
    // StrongFocus lets both Tab and a click give the view focus, so the keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button pressed must arrive so that the pointer can turn into a split cursor
    // over resizable borders.
    setMouseTracking(true);
    // paintEvent fills the whole widget with BackColorBkg before anything else, so Qt need not
    // erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The editor and its list show what the engine holds; keys and clicks reach the engine through the
    // view. The editor takes the focus while it is open, so that its caret blinks; its keys come back
    // to the view.
    for (QWidget* shown : std::initializer_list<QWidget*>{editor_, list_}) {
        // Mouse events pass through the editor and list to the view, where mousePressEvent maps
        // them to caret moves or list picks.
        shown->setAttribute(Qt::WA_TransparentForMouseEvents);
        shown->hide();
    }
    // The list never takes focus; the editor takes it only when clicked or when SyncEditor or
    // focusInEvent gives it.
    list_->setFocusPolicy(Qt::NoFocus);
    editor_->setFocusPolicy(Qt::ClickFocus);
    // Sends the editor's key events to eventFilter, which hands them to the view's key handlers.
    editor_->installEventFilter(this);
    editor_->setFrame(false);
    for (QScrollBar* bar : {vertical_, horizontal_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        const bool rows = bar == vertical_;
        connect(bar, &QScrollBar::valueChanged, this, [this, bar, rows](int value) {
            // Values that Sync sets itself are ignored (syncing_), and so are drags of the slider
            // while ScrollTrack is off; in that case sliderReleased posts the final value.
            if (syncing_ || (bar->isSliderDown() && !grid_->ScrollTrack())) return;
            Post([value, rows](FlexGrid& grid) { rows ? grid.TopRow(value) : grid.LeftCol(value); });
        });
        // Posts the released value even if tracking has already posted it, so the grid ends on the
        // slider's final place.
        connect(bar, &QScrollBar::sliderReleased, this, [this, bar, rows] {
            const int value = bar->value();
            Post([value, rows](FlexGrid& grid) { rows ? grid.TopRow(value) : grid.LeftCol(value); });
        });
    }
    // Registers the view for CellsChanged, RowsChanged, ColsChanged and PlaceChanged; the
    // destructor unregisters it.
    grid_->Observe(this);
    Sync();
}

GridView::~GridView() { grid_->Unobserve(this); }

// Widens the gathered range to cover the new rectangle. Example: (2,1)-(3,4) followed by
// (5,0)-(5,2) gives Top 2, Left 0, Bottom 5, Right 4.
void GridView::CellsChanged(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
    // A Bottom below zero means nothing is gathered yet, so Top and Left take the new corner first
    // and the min below does not compare against stale values.
    if (changes_.Bottom < 0) {
        changes_.Top = row1;
        changes_.Left = col1;
    }
    changes_.Top = std::min(changes_.Top, row1);
    changes_.Left = std::min(changes_.Left, col1);
    changes_.Bottom = std::max(changes_.Bottom, row2);
    changes_.Right = std::max(changes_.Right, col2);
    ScheduleFollow();
}

// A change in rows moves the rows below it and the scroll range, so a full Sync is needed rather
// than a cell repaint.
void GridView::RowsChanged(int32_t) {
    changes_.Layout = true;
    ScheduleFollow();
}

void GridView::ColsChanged(int32_t) {
    changes_.Layout = true;
    ScheduleFollow();
}

// The cursor and the selection are painted in every cell they cross, and a scroll moves every cell and
// the bars: the view follows the whole grid.
void GridView::PlaceChanged() {
    changes_.Layout = true;
    ScheduleFollow();
}

// Only one FollowEngine is queued per batch, so many notifications raised by one input lead to one
// repaint; Pending is cleared when FollowEngine takes the changes.
void GridView::ScheduleFollow() {
    if (changes_.Pending) return;
    changes_.Pending = true;
    QMetaObject::invokeMethod(this, [this] { FollowEngine(); }, Qt::QueuedConnection);
}

void GridView::FollowEngine() {
    // Taking the changes and resetting them in one step means any notification raised during the
    // follow schedules a fresh follow.
    const Changes changes = std::exchange(changes_, Changes{});
    // A layout change syncs everything, which already repaints the whole widget.
    if (changes.Layout) {
        Sync();
        return;
    }
    const QRect client = ClientRect();
    QRegion region;
    const std::vector<Span> cols = ColSpans();
    // Only the changed cells that are visible go into the repaint region, each cut to the client
    // area; off-screen changes cost nothing.
    for (const Span& r : RowSpans()) {
        if (r.Index < changes.Top || r.Index > changes.Bottom) continue;
        for (const Span& c : cols)
            if (c.Index >= changes.Left && c.Index <= changes.Right)
                region += QRect(client.x() + c.Start, client.y() + r.Start, c.Size, r.Size) & client;
    }
    if (!region.isEmpty()) update(region);
}

// A non-positive scale would break the division in Edge, and an unchanged one needs no re-layout.
void GridView::Scale(double twipsPerPixel) {
    if (twipsPerPixel <= 0 || twipsPerPixel == scale_) return;
    scale_ = twipsPerPixel;
    Sync();
}

// Visible and Enabled are checked when the input is performed, not when it is posted, so input
// queued before the grid was hidden or disabled is dropped.
void GridView::Post(std::function<void(FlexGrid&)> input) {
    auto perform = [grid = grid_, input = std::move(input)] {
        if (grid->Visible() && grid->Enabled()) input(*grid);
    };
    if (post_) {
        post_(std::move(perform));
        return;
    }
    // With no post_ the input runs at once, and the view syncs itself since nothing else will.
    perform();
    Sync();
}

// A pixel holds the twips from its left (top) edge on: an edge at twips t is the first pixel whose
// twips reach t, so the pixel the engine is asked about (TwipsOf) lies in the span painted there.
int GridView::Edge(int64_t twips) const { return static_cast<int>(std::ceil(static_cast<double>(twips) / scale_)); }

// The border is inset on every side, so the top uses the same pixel as the left. Example: border
// 30 twips at 15 twips per pixel gives left 2; ClientWidth 1500 gives Edge(1530) = 102, so the
// width is 100.
QRect GridView::ClientRect() const {
    const int32_t border = grid_->BorderTwips();
    const int left = Edge(border);
    return {left, left, Edge(int64_t{border} + grid_->ClientWidth()) - left,
            Edge(int64_t{border} + grid_->ClientHeight()) - left};
}

// Lists the pixel spans shown: the fixed and frozen indices below fixedEnd always, then the
// scrolled ones from max(first, fixedEnd) through last. start gives twips measured from the inside
// of the border.
std::vector<GridView::Span> GridView::SpansOf(int32_t fixedEnd, int32_t first, int32_t last,
                                              const std::function<int32_t(int32_t)>& start,
                                              const std::function<int32_t(int32_t)>& size) const {
    std::vector<Span> spans;
    const int64_t border = grid_->BorderTwips();
    auto add = [&](int32_t index) {
        const int32_t room = size(index);
        // Hidden indices (size zero or less) get no span.
        if (room <= 0) return;
        const int64_t from = border + start(index);
        const int begin = Edge(from);
        const int end = Edge(from + room);
        // Spans that round to no pixels are dropped. Example: at 15 twips per pixel and border 0,
        // a row at 0 of 20 twips spans pixels 0..2; the next row at 20 of 10 twips gives begin 2,
        // end 2, and is skipped.
        if (end > begin) spans.push_back({index, begin, end - begin});
    };
    for (int32_t index = 0; index < fixedEnd; ++index) add(index);
    for (int32_t index = std::max(first, fixedEnd); index <= last; ++index) add(index);
    return spans;
}

std::vector<GridView::Span> GridView::RowSpans() const {
    const FlexGrid& grid = *grid_;
    // An empty grid has no spans; this also avoids using Rows() - 1 as an index.
    if (grid.Rows() == 0) return {};
    return SpansOf(std::min(grid.FixedRows() + grid.FrozenRows(), grid.Rows()), grid.TopRow(),
                   std::min(grid.BottomRow(), grid.Rows() - 1), [&grid](int32_t row) { return grid.RowPos(row); },
                   [&grid](int32_t row) { return grid.ShownRowHeight(row); });
}

std::vector<GridView::Span> GridView::ColSpans() const {
    const FlexGrid& grid = *grid_;
    if (grid.Cols() == 0) return {};
    return SpansOf(std::min(grid.FixedCols() + grid.FrozenCols(), grid.Cols()), grid.LeftCol(),
                   std::min(grid.RightCol(), grid.Cols() - 1), [&grid](int32_t col) { return grid.ColPos(col); },
                   [&grid](int32_t col) { return grid.ShownColWidth(col); });
}

// Returns the cell's pixel rectangle cut to the client area, or an empty rectangle when the cell
// is scrolled off or has no pixels.
QRect GridView::CellRect(int32_t row, int32_t col) const {
    const QRect client = ClientRect();
    for (const Span& r : RowSpans()) {
        if (r.Index != row) continue;
        for (const Span& c : ColSpans())
            if (c.Index == col) return QRect(c.Start, r.Start, c.Size, r.Size) & client;
    }
    return {};
}

// Paints in this order: background, border, cells clipped to the client area, cursor frame, combo
// button, and the dashed line of a border being dragged.
void GridView::paintEvent(QPaintEvent*) {
    const FlexGrid& grid = *grid_;
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(grid.BackColorBkg()));
    const QRect client = ClientRect();
    // Any non-zero BorderStyle draws two one-pixel frames, dark outside and shadow inside.
    if (grid.BorderStyle() != 0) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    // Cells partly past the client edge are cut there.
    painter.setClipRect(client);
    const std::vector<Span> rows = RowSpans();
    const std::vector<Span> cols = ColSpans();
    for (const Span& r : rows)
        for (const Span& c : cols) PaintCell(painter, r.Index, c.Index, QRect(c.Start, r.Start, c.Size, r.Size));
    PaintCursor(painter);
    // The combo button shows only while a cell with a non-empty list is edited; SyncEditor narrows
    // the editor by the same width.
    if (grid.EditWindow() != 0 && !grid.EditList().empty()) {
        QRect cell = CellRect(grid.Row(), grid.Col());
        if (!cell.isEmpty()) PaintComboButton(painter, cell);
    }
    // mouseMoveEvent calls update on every move of a resize, so this line follows the pointer.
    if (resizeCol_ >= 0 || resizeRow_ >= 0) {
        // The border being dragged, where the pointer holds it.
        const QPoint at = mapFromGlobal(QCursor::pos());
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        if (resizeCol_ >= 0) painter.drawLine(at.x(), client.top(), at.x(), client.bottom());
        else painter.drawLine(client.left(), at.y(), client.right(), at.y());
    }
}

// The current cell in a frame of the desktop's highlight colour inside one of the grid's text colour, so
// that it shows on every row colour; twice as heavy for the heavy and solid settings.
void GridView::PaintCursor(QPainter& painter) const {
    const FlexGrid& grid = *grid_;
    const int32_t row = grid.Row(), col = grid.Col();
    // No frame is drawn when the focus rectangle is off, while the editor covers the cell, or when
    // the cursor is in a fixed cell or out of range.
    if (grid.FocusRect() == flexgrid::flexFocusNone || grid.EditWindow() != 0 || row < grid.FixedRows() ||
        col < grid.FixedCols() || row >= grid.Rows() || col >= grid.Cols())
        return;
    const QRect cell = CellRect(row, col);
    if (cell.isEmpty()) return;
    const bool heavy = grid.FocusRect() == flexgrid::flexFocusHeavy || grid.FocusRect() == flexgrid::flexFocusSolid;
    const QColor highlight = palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ToQColor(grid.ForeColor()), 1));
    // The -2 keeps the one-pixel outline off the cell's last pixel column and row, where the grid
    // lines lie.
    painter.drawRect(cell.adjusted(0, 0, -2, -2));
    painter.setPen(QPen(highlight, 1));
    // Heavy and solid settings add a second highlight frame one pixel further in.
    for (int inset = 1; inset <= (heavy ? 2 : 1); ++inset) painter.drawRect(cell.adjusted(inset, inset, -2 - inset, -2 - inset));
}

// Draws a push button ComboButtonPixels wide at the cell's right edge, with "..." for a
// cell-button list and a down arrow otherwise, then narrows cell to the room left of it.
void GridView::PaintComboButton(QPainter& painter, QRect& cell) const {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = QRect(cell.right() + 1 - ComboButtonPixels, cell.top(), ComboButtonPixels, cell.height());
    button.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButton, &button, &painter, this);
    if (grid_->EditList() == "...") {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(button.rect, Qt::AlignCenter, QStringLiteral("..."));
    } else {
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.rect.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    }
    cell.setRight(button.rect.left() - 1);
}

// Paints background, flood, grid lines, outline, check box, picture and text in that order; each
// of the last four narrows inner for what follows.
void GridView::PaintCell(QPainter& painter, int32_t row, int32_t col, const QRect& rect) const {
    const FlexGrid& grid = *grid_;
    // A cell counts as fixed when either its row or its column is fixed.
    const bool fixed = row < grid.FixedRows() || col < grid.FixedCols();
    const flexgrid::CellLook look = grid.CellLookAt(row, col);
    QColor back = ToQColor(look.BackColor);
    QColor fore = ToQColor(look.ForeColor);
    int32_t row1, col1, row2, col2;
    grid.GetSelection(row1, col1, row2, col2);
    const bool cursor = row == grid.Row() && col == grid.Col();
    const bool focusShown = grid.FocusRect() != flexgrid::flexFocusNone && grid.SelectionMode() == flexgrid::flexSelectionFree;
    // Fixed cells never take selection colours. The cursor cell keeps its own colours when a focus
    // frame marks it in free selection mode.
    if (!fixed && InSelection(grid, row, col, row1, col1, row2, col2) && !(cursor && focusShown)) {
        back = ToQColor(grid.BackColorSel());
        fore = ToQColor(grid.ForeColorSel());
    }
    painter.fillRect(rect, back);
    // A positive flood fills from the left, a negative one from the right, by at most 100 percent.
    // Example: width 80 and FloodPercent -25 give a 20-pixel fill starting at x + 60.
    if (look.FloodPercent != 0) {
        const int width = rect.width() * std::clamp(std::abs(look.FloodPercent), 0, 100) / 100;
        const QRect flood = look.FloodPercent > 0 ? QRect(rect.x(), rect.y(), width, rect.height())
                                                  : QRect(rect.right() + 1 - width, rect.y(), width, rect.height());
        painter.fillRect(flood, ToQColor(look.FloodColor));
    }
    PaintGridLines(painter, rect, fixed);

    // The text's room is the cell less its margin each side, the room AutoSize fits a text into: the grid
    // line at the cell's right lies in the right margin, not beside it.
    QRect inner = rect.adjusted(CellPadding, 0, -CellPadding, -1);
    // The outline bar is drawn only in the outline column of non-fixed rows.
    if (row >= grid.FixedRows() && grid.OutlineBar() != flexgrid::flexOutlineBarNone && col == grid.OutlineCol())
        PaintOutline(painter, row, inner);
    if (look.Checked != flexgrid::flexNoCheckbox) {
        QStyleOptionButton box;
        // The box is centred vertically in the text room.
        box.rect = QRect(inner.x(), inner.y() + (inner.height() - CheckBoxPixels) / 2, CheckBoxPixels, CheckBoxPixels);
        const bool checked = look.Checked == flexgrid::flexChecked || look.Checked == flexgrid::flexTSChecked;
        const bool grayed = look.Checked == flexgrid::flexTSGrayed;
        // The grayed tri-state value shows as Qt's indeterminate state.
        box.state = QStyle::State_Enabled | (grayed ? QStyle::State_NoChange : checked ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
        inner.setLeft(inner.left() + CheckBoxPixels + CellPadding);
    }
    if (look.Picture) PaintPicture(painter, *look.Picture, look.PictureAlignment, fore, inner);

    // Nothing more is drawn when there is no text or when the outline, box or picture left no
    // room.
    if (look.Text.empty() || inner.width() <= 0) return;
    // Alignment values 0, 1 and anything else map to left, centre and right; vertical alignment
    // maps the same way to top, centre and bottom.
    Qt::Alignment flags = look.Horizontal() == 0 ? Qt::AlignLeft : look.Horizontal() == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    flags |= look.Vertical() == 0 ? Qt::AlignTop : look.Vertical() == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    int textFlags = static_cast<int>(flags);
    if (grid.WordWrap()) textFlags |= Qt::TextWordWrap;
    painter.setFont(ToQFont(look.Font));
    painter.setPen(fore);
    QString shown = QString::fromStdString(look.Text);
    // Without word wrap, carriage returns are removed from the shown text.
    if (!grid.WordWrap()) shown.replace(QLatin1Char('\r'), QString());
    painter.drawText(inner, textFlags, shown);
}

// The picture at the screen's scale, in its place in the cell and cut at the cell's edges; the text keeps
// the room the picture leaves it. A picture with a size but no pixels shows its place framed.
void GridView::PaintPicture(QPainter& painter, const runtime::StdPicture& picture, int32_t alignment,
                            const QColor& fore, QRect& inner) const {
    // 1440 twips and 2540 himetric both make an inch. Example: a picture 2540 himetric wide is
    // 1440 twips, which is 96 pixels at 15 twips per pixel.
    constexpr double TwipsPerHimetric = 1440.0 / 2540.0;
    const suite::CellPicture place = suite::CellPicture::Place(
        inner.x(), inner.y(), inner.width(), inner.height(), std::round(picture.Width() * TwipsPerHimetric / scale_),
        std::round(picture.Height() * TwipsPerHimetric / scale_), alignment, CellPadding);
    const QRect target(static_cast<int>(std::lround(place.Left)), static_cast<int>(std::lround(place.Top)),
                       static_cast<int>(std::lround(place.Width)), static_cast<int>(std::lround(place.Height)));
    painter.save();
    // The clip is saved and restored, so the picture is cut to the text room without affecting
    // later drawing in the cell.
    painter.setClipRect(inner, Qt::IntersectClip);
    if (!picture.HasPixels()) {
        painter.setPen(QPen(fore, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(target);
    } else {
        const QImage image = ToQImage(picture);
        // For a tiled picture, each tile is the image scaled to the target size, laid so that one
        // tile starts at the target's corner.
        if (place.Tiled) {
            const QImage tile = image.scaled(target.size());
            painter.drawTiledPixmap(inner, QPixmap::fromImage(tile), inner.topLeft() - target.topLeft());
        } else {
            painter.drawImage(target, image);
        }
    }
    painter.restore();
    // Text room as given by Place; the -1 is because a QRect's right edge is inclusive.
    inner.setLeft(static_cast<int>(std::lround(place.TextLeft)));
    inner.setRight(static_cast<int>(std::lround(place.TextRight)) - 1);
}

void GridView::PaintOutline(QPainter& painter, int32_t row, QRect& rect) const {
    const FlexGrid& grid = *grid_;
    // Negative outline levels are drawn as level 0.
    const int level = std::max<int>(0, grid.RowOutlineLevel(row));
    // The node button takes the width the engine toggles a node in, from the cell's left edge.
    const int buttonPixels = static_cast<int>(std::lround(FlexGrid::OutlineButtonTwips / scale_));
    // Moving CellPadding to the left puts the button at the cell's own left edge, where the engine
    // measures OutlineButtonTwips.
    const QRect button(rect.x() - CellPadding, rect.y(), buttonPixels, rect.height());
    const QPoint centre = button.center();
    painter.setPen(QPen(ToQColor(grid.GridColor()), 1, Qt::DotLine));
    // The dotted tree lines are drawn for every bar setting except the two symbol-only ones.
    if (grid.OutlineBar() != flexgrid::flexOutlineBarSymbols && grid.OutlineBar() != flexgrid::flexOutlineBarSymbolsLeaf) {
        // The tree line runs down the bar; a leaf gets a stub towards its text.
        painter.drawLine(centre.x(), rect.top(), centre.x(), rect.bottom());
        if (!grid.IsSubtotal(row)) painter.drawLine(centre.x(), centre.y(), button.right(), centre.y());
    }
    // Subtotal rows get an 8-pixel box with a minus sign, which becomes a plus when the node is
    // not expanded.
    if (grid.IsSubtotal(row)) {
        const QRect box(centre.x() - 4, centre.y() - 4, 8, 8);
        painter.setPen(ToQColor(grid.ForeColor()));
        painter.fillRect(box, ToQColor(grid.BackColor()));
        painter.drawRect(box);
        painter.drawLine(box.left() + 2, centre.y(), box.right() - 2, centre.y());
        if (grid.IsCollapsed(row) != flexgrid::flexOutlineExpanded)
            painter.drawLine(centre.x(), box.top() + 2, centre.x(), box.bottom() - 2);
    }
    // Example: a cell at x 100 with a 12-pixel button at level 2: inner.x is 102, the button spans
    // 100..111, and the text starts at 112 + 16 = 128.
    rect.setLeft(button.right() + 1 + level * OutlineIndentPixels);
}

void GridView::PaintGridLines(QPainter& painter, const QRect& rect, bool fixed) const {
    const FlexGrid& grid = *grid_;
    const flexgrid::GridStyleSettings lines = fixed ? grid.GridLinesFixed() : grid.GridLines();
    if (lines == flexgrid::flexGridNone) return;
    // Depends on the order of GridStyleSettings: settings between FlatVert and SkipVert draw only
    // vertical lines, and those between FlatHorz and SkipHorz only horizontal ones.
    const bool horizontal = lines < flexgrid::flexGridFlatVert || lines > flexgrid::flexGridSkipVert;
    const bool vertical = lines < flexgrid::flexGridFlatHorz || lines > flexgrid::flexGridSkipHorz;
    const bool inset = lines == flexgrid::flexGridInset || lines == flexgrid::flexGridInsetHorz || lines == flexgrid::flexGridInsetVert;
    const bool raised = lines == flexgrid::flexGridRaised || lines == flexgrid::flexGridRaisedHorz || lines == flexgrid::flexGridRaisedVert;
    const int width = std::max<int>(1, grid.GridLineWidth());
    const QColor color = ToQColor(fixed ? grid.GridColorFixed() : grid.GridColor());
    const QColor light = palette().color(QPalette::Light);
    // Inset draws light at the bottom and right and dark at the top and left; raised does the
    // reverse; flat settings use the grid colour, and only the bottom and right edges are drawn.
    const QColor lower = inset ? light : raised ? palette().color(QPalette::Dark) : color;
    const QColor upper = inset ? palette().color(QPalette::Dark) : raised ? light : color;
    // Lines lie inside the cell along its right and bottom edges, GridLineWidth pixels thick and
    // at least one.
    if (vertical) painter.fillRect(rect.right() + 1 - width, rect.top(), width, rect.height(), lower);
    if (horizontal) painter.fillRect(rect.left(), rect.bottom() + 1 - width, rect.width(), width, lower);
    if (inset || raised) {
        if (vertical) painter.fillRect(rect.left(), rect.top(), 1, rect.height(), upper);
        if (horizontal) painter.fillRect(rect.left(), rect.top(), rect.width(), 1, upper);
    }
}

void GridView::Sync() {
    // syncing_ stops the scroll bars' valueChanged handlers from posting back the values set here.
    syncing_ = true;
    const FlexGrid& grid = *grid_;
    setToolTip(QString::fromStdString(grid.ToolTipText()));
    // While a border is dragged, the split cursor stays in place.
    if (resizeCol_ < 0 && resizeRow_ < 0) setCursor(CursorOf(grid.MousePointer()));
    SyncScrollBars();
    SyncEditor();
    syncing_ = false;
    update();
}

void GridView::SyncScrollBars() {
    const FlexGrid& grid = *grid_;
    const QRect client = ClientRect();
    const int32_t border = grid.BorderTwips();
    // The engine leaves room for a bar where the rows (columns) do not fit; the bar fills that room.
    const bool showVertical = grid.ClientWidth() < grid.Width() - 2 * border;
    const bool showHorizontal = grid.ClientHeight() < grid.Height() - 2 * border;
    const int right = Edge(int64_t{grid.Width()} - border), bottom = Edge(int64_t{grid.Height()} - border);

    const int32_t fixedRowsEnd = std::min(grid.FixedRows() + grid.FrozenRows(), grid.Rows());
    vertical_->setVisible(showVertical);
    vertical_->setGeometry(client.right() + 1, client.top(), right - client.right() - 1, client.height());
    // Bar values are row indices, from the first scrollable row (kept within the rows) to
    // LastTopRow, so valueChanged can post a value straight to TopRow.
    vertical_->setRange(std::min(fixedRowsEnd, std::max(0, grid.Rows() - 1)), grid.LastTopRow());
    vertical_->setPageStep(std::max(1, grid.BottomRow() - grid.TopRow()));
    // The slider under the person's pointer is not moved.
    if (!vertical_->isSliderDown()) vertical_->setValue(grid.TopRow());

    const int32_t fixedColsEnd = std::min(grid.FixedCols() + grid.FrozenCols(), grid.Cols());
    horizontal_->setVisible(showHorizontal);
    horizontal_->setGeometry(client.left(), client.bottom() + 1, client.width(), bottom - client.bottom() - 1);
    horizontal_->setRange(std::min(fixedColsEnd, std::max(0, grid.Cols() - 1)), grid.LastLeftCol());
    horizontal_->setPageStep(std::max(1, grid.RightCol() - grid.LeftCol()));
    if (!horizontal_->isSliderDown()) horizontal_->setValue(grid.LeftCol());
}

void GridView::SyncEditor() {
    const FlexGrid& grid = *grid_;
    QRect cell = grid.EditWindow() != 0 ? CellRect(grid.Row(), grid.Col()) : QRect();
    // When no cell is edited, or the edited cell is off-screen, the editor and list hide; if the
    // editor had focus, it returns to the view so keys still arrive.
    if (cell.isEmpty()) {
        const bool hadFocus = editor_->hasFocus();
        editor_->hide();
        list_->hide();
        if (hadFocus) setFocus(Qt::OtherFocusReason);
        return;
    }
    // Leaves room for the combo button that paintEvent draws.
    if (!grid.EditList().empty()) cell.setRight(cell.right() - ComboButtonPixels);
    editor_->setGeometry(cell.adjusted(1, 1, -1, -1));
    editor_->setFont(ToQFont(grid.CellFontAt(grid.Row(), grid.Col())));
    const QString text = QString::fromStdString(grid.EditText());
    // QLineEdit::setText resets the cursor and clears undo, so it is called only when the text
    // differs.
    if (editor_->text() != text) editor_->setText(text);
    // The engine counts characters, Qt UTF-16 units; the caret stands at the end the person moved.
    const QList<uint> points = text.toUcs4();
    // Turns a count of characters into UTF-16 units by measuring the prefix. Example: in "a😀b", 2
    // characters take 3 units.
    auto units = [&](int32_t characters) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                                 std::clamp<qsizetype>(characters, 0, points.size()))
            .size();
    };
    const int start = units(grid.EditSelStart()), end = units(grid.EditSelStart() + grid.EditSelLength());
    // A negative length puts the caret at the selection's start.
    if (grid.EditCaretAtStart()) editor_->setSelection(end, start - end);
    else editor_->setSelection(start, end - start);
    editor_->show();
    // The editor takes focus only while the view has it.
    if (hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
    if (!grid.EditComboDropped()) {
        list_->hide();
        return;
    }
    list_->clear();
    // Items come from ComboList::Parse, with tabs shown as two spaces.
    for (const flexgrid::ComboList::Item& item : flexgrid::ComboList::Parse(grid.EditList()))
        list_->addItem(QString::fromStdString(item.Text).replace(QLatin1Char('\t'), QStringLiteral("  ")));
    list_->setCurrentRow(grid.EditComboIndex());
    // The list is between 1 and 8 rows tall and at least 120 pixels wide, placed just under the
    // cell.
    const int rowsShown = std::min(8, std::max(1, list_->count()));
    list_->setGeometry(cell.left(), cell.bottom() + 1, std::max(cell.width(), 120),
                       rowsShown * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
    list_->show();
    list_->raise();
}

// Returns the index of the column (row) whose far border lies within ResizeMargin pixels of the
// point, or -1. It only looks inside the fixed band, and only when AllowUserResizing allows that
// direction.
int32_t GridView::ResizableAt(const QPoint& point, Qt::Orientation drag) const {
    const FlexGrid& grid = *grid_;
    const bool cols = drag == Qt::Horizontal;
    const auto setting = grid.AllowUserResizing();
    if (setting != (cols ? flexgrid::flexResizeColumns : flexgrid::flexResizeRows) &&
        setting != flexgrid::flexResizeBoth && setting != flexgrid::flexResizeBothUniform)
        return -1;
    // Columns are resized by their borders in the fixed rows, rows by theirs in the fixed columns.
    const int32_t fixed = cols ? grid.FixedRows() : grid.FixedCols();
    int fixedEnd = 0;
    for (const Span& span : cols ? RowSpans() : ColSpans())
        if (span.Index < fixed) fixedEnd = span.Start + span.Size;
    // The pointer must lie within the fixed rows (columns), above the end of the last fixed span;
    // with no fixed band fixedEnd stays 0 and nothing is resizable.
    if ((cols ? point.y() : point.x()) >= fixedEnd) return -1;
    const int along = cols ? point.x() : point.y();
    for (const Span& span : cols ? ColSpans() : RowSpans())
        if (std::abs(along - (span.Start + span.Size)) <= ResizeMargin) return span.Index;
    return -1;
}

// Example: an original 1200 twips dragged 10 pixels at 15 twips per pixel gives 1350; the result
// is never below 0.
int32_t GridView::ResizedTwips(const QPoint& at) const {
    const int moved = (resizeCol_ >= 0 ? at.x() : at.y()) - resizeStart_;
    return std::max<int32_t>(0, resizeOriginal_ + static_cast<int32_t>(std::lround(moved * scale_)));
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // Focus is taken first so that focusInEvent can pass it to an open editor.
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    const FlexGrid& grid = *grid_;
    // The list ignores the mouse, so its clicks arrive here; only a left click on an item picks
    // it, and any other click on the list is dropped.
    if (list_->isVisible() && list_->geometry().contains(at)) {
        // A click on an item of the dropped list chooses it.
        const int item = list_->indexAt(list_->viewport()->mapFrom(this, at)).row();
        if (item >= 0 && event->button() == Qt::LeftButton)
            Post([item](FlexGrid& grid) { grid.EditComboPick(item); });
        return;
    }
    if (editor_->isVisible() && event->button() == Qt::LeftButton) {
        const QRect cell = CellRect(grid.Row(), grid.Col());
        if (editor_->geometry().contains(at)) {
            // The caret goes where the person clicked; a drag selects from there.
            const int32_t position = static_cast<int32_t>(editor_->cursorPositionAt(editor_->mapFrom(this, at)));
            const bool extend = event->modifiers() & Qt::ShiftModifier;
            Post([position, extend](FlexGrid& grid) { grid.EditCaret(position, extend); });
            // The press becomes a caret drag: the release will not post a click, and moves extend
            // the selection.
            pressPending_ = false;
            dragging_ = true;
            return;
        }
        // The rest of the current cell beside the editor is the combo button's place.
        if (cell.contains(at)) {
            // The cell's button: the list drops down, or the cell button is pressed (as F4 does).
            Post([](FlexGrid& grid) { grid.UserKeyDown(115, 0); });
            return;
        }
    }
    // Columns are checked before rows; only the left button starts a resize.
    resizeCol_ = event->button() == Qt::LeftButton ? ResizableAt(at, Qt::Horizontal) : -1;
    resizeRow_ = event->button() == Qt::LeftButton && resizeCol_ < 0 ? ResizableAt(at, Qt::Vertical) : -1;
    if (resizeCol_ >= 0 || resizeRow_ >= 0) {
        resizeStart_ = resizeCol_ >= 0 ? at.x() : at.y();
        // The original size is in twips, so ResizedTwips can add the drag to it.
        resizeOriginal_ = resizeCol_ >= 0 ? grid.ShownColWidth(resizeCol_) : grid.ShownRowHeight(resizeRow_);
        return;
    }
    // Any other press is held back: the release turns it into UserClick, or moving past the drag
    // distance turns it into UserMouseDown followed by moves.
    pressAt_ = at;
    pressButton_ = ButtonOf(event->button());
    pressShift_ = ShiftOf(event->modifiers());
    pressPending_ = true;
    dragging_ = false;
    afterDoubleClick_ = false;
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (resizeCol_ >= 0 || resizeRow_ >= 0) {
        // The border follows the pointer: the grid takes each new size as it is dragged.
        const int32_t twips = ResizedTwips(at), col = resizeCol_, row = resizeRow_;
        Post([col, row, twips](FlexGrid& grid) {
            if (col >= 0) grid.ColWidth(col, twips);
            else grid.RowHeight(row, twips);
        });
        update();
        return;
    }
    // A left-button drag that began in the editor extends the text selection.
    if (editor_->isVisible() && dragging_ && !pressPending_ && (event->buttons() & Qt::LeftButton)) {
        const int32_t position = static_cast<int32_t>(editor_->cursorPositionAt(editor_->mapFrom(this, at)));
        Post([position](FlexGrid& grid) { grid.EditCaret(position, true); });
        return;
    }
    // With no button down, the pointer shows which borders can be dragged.
    if (event->buttons() == Qt::NoButton) {
        if (ResizableAt(at, Qt::Horizontal) >= 0) setCursor(Qt::SplitHCursor);
        else if (ResizableAt(at, Qt::Vertical) >= 0) setCursor(Qt::SplitVCursor);
        else setCursor(CursorOf(grid_->MousePointer()));
    }
    const int16_t button = ButtonOf(event->buttons());
    const int16_t shift = ShiftOf(event->modifiers());
    // The held press is sent with its own place, button and shift state before the first move.
    if (pressPending_ && (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // The press turns out to start a drag: the grid gets it now, then the moves that select.
        pressPending_ = false;
        dragging_ = true;
        const float x = TwipsOf(pressAt_.x()), y = TwipsOf(pressAt_.y());
        const int16_t pressed = pressButton_, pressedShift = pressShift_;
        Post([x, y, pressed, pressedShift](FlexGrid& grid) { grid.UserMouseDown(x, y, pressed, pressedShift); });
    }
    // Small moves during a held press do not reach the grid.
    if (pressPending_) return;
    const float x = TwipsOf(at.x()), y = TwipsOf(at.y());
    Post([x, y, button, shift](FlexGrid& grid) { grid.UserMouseMove(x, y, button, shift); });
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Resize state is cleared before posting so that Sync restores the grid's own cursor.
    if (resizeCol_ >= 0 || resizeRow_ >= 0) {
        const int32_t twips = ResizedTwips(at), col = resizeCol_, row = resizeRow_;
        resizeCol_ = resizeRow_ = -1;
        Post([col, row, twips](FlexGrid& grid) {
            if (col >= 0) grid.ColWidth(col, twips);
            else grid.RowHeight(row, twips);
        });
        update();
        return;
    }
    // Ends a caret drag in the editor; the grid gets no mouse up for it.
    if (editor_->isVisible() && dragging_ && !pressPending_) {
        dragging_ = false;
        return;
    }
    const int16_t shift = ShiftOf(event->modifiers());
    // The double click already raised its own mouse up, so this release posts nothing.
    if (afterDoubleClick_) {
        afterDoubleClick_ = false;  // the double click raised its own mouse up
    } else if (pressPending_) {
        const float x = TwipsOf(pressAt_.x()), y = TwipsOf(pressAt_.y());
        const int16_t button = pressButton_, pressedShift = pressShift_;
        Post([x, y, button, pressedShift](FlexGrid& grid) { grid.UserClick(x, y, button, pressedShift); });
    } else if (dragging_) {
        const float x = TwipsOf(at.x()), y = TwipsOf(at.y());
        const int16_t button = ButtonOf(event->button());
        Post([x, y, button, shift](FlexGrid& grid) { grid.UserMouseUp(x, y, button, shift); });
    }
    pressPending_ = false;
    dragging_ = false;
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // A double click on a resizable border fits that column, or else that row, to its contents.
    const int32_t col = ResizableAt(at, Qt::Horizontal), row = col < 0 ? ResizableAt(at, Qt::Vertical) : -1;
    if (col >= 0 || row >= 0) {
        // A double click on a border fits that column or row to its texts.
        resizeCol_ = resizeRow_ = -1;
        Post([col, row](FlexGrid& grid) {
            if (col >= 0) grid.AutoSize(col);
            else grid.AutoSizeRow(row);
        });
        return;
    }
    // While the editor is open, double clicks go no further.
    if (editor_->isVisible()) return;
    const float x = TwipsOf(at.x()), y = TwipsOf(at.y());
    const int16_t shift = ShiftOf(event->modifiers());
    // The first press and release came as a click of their own: the second completes the double click.
    pressPending_ = false;
    afterDoubleClick_ = true;
    Post([x, y, shift](FlexGrid& grid) { grid.UserDoubleClickPress(x, y, shift); });
}

// The line editor's own keys while a cell is edited: Ctrl+A selects the text; Ctrl+C, Ctrl+X and
// Ctrl+V go through the desktop's clipboard. Each still reaches the engine first as the key it is, so
// KeyDownEdit sees it.
bool GridView::EditorKey(QKeyEvent* event) {
    const int16_t shift = ShiftOf(event->modifiers());
    enum class Clip { None, Copy, Cut, Paste, All } clip = Clip::None;
    if (event->matches(QKeySequence::Copy)) clip = Clip::Copy;
    else if (event->matches(QKeySequence::Cut)) clip = Clip::Cut;
    else if (event->matches(QKeySequence::Paste)) clip = Clip::Paste;
    else if (event->matches(QKeySequence::SelectAll)) clip = Clip::All;
    if (clip == Clip::None) return false;
    const int16_t code = KeyCodeOf(event->key());
    // The clipboard is read when the key comes in; Copy and Cut write it later, when the closure
    // runs.
    const std::string pasted = clip == Clip::Paste ? QApplication::clipboard()->text().toStdString() : std::string();
    Post([code, shift, clip, pasted](FlexGrid& grid) {
        grid.UserKeyDown(code, shift);
        // If the key closed the editor, the clipboard part is skipped.
        if (grid.EditWindow() == 0) return;
        if (clip == Clip::All) {
            grid.EditCaret(0, false);
            // Select all puts the caret at 0 and extends to the text's length in characters (code
            // points), which is how the engine counts.
            grid.EditCaret(static_cast<int32_t>(QString::fromStdString(grid.EditText()).toUcs4().size()), true);
            return;
        }
        if (clip == Clip::Copy || clip == Clip::Cut) {
            const std::string selected = grid.EditSelText();
            if (!selected.empty()) QApplication::clipboard()->setText(QString::fromStdString(selected));
        }
        // For Cut, pasted is empty, so the selection is simply removed.
        if (clip == Clip::Cut || clip == Clip::Paste) grid.EditSelText(pasted);
    });
    return true;
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // While a cell is edited, clipboard and select-all keys are handled first.
    if (grid_->EditWindow() != 0 && EditorKey(event)) return;
    const QString text = event->text();
    // Printable text without Ctrl or Alt goes to the grid as typed text; every other key goes by
    // its key code.
    const bool typed = !text.isEmpty() && text.front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed) {
        Post([typedText = text.toStdString()](FlexGrid& grid) { grid.UserType(typedText); });
        return;
    }
    const int16_t code = KeyCodeOf(event->key());
    // Keys with no code in KeyCodeOf fall back to QWidget's handling.
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int16_t shift = ShiftOf(event->modifiers());
    Post([code, shift](FlexGrid& grid) {
        grid.UserKeyDown(code, shift);
        if (code == 8 || code == 13 || code == 27) grid.UserKeyPress(code);  // Backspace, Enter, Esc
    });
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const int16_t code = KeyCodeOf(event->key());
    // Held keys give only one KeyUp, since auto-repeat releases are skipped.
    if (typed || code == 0 || event->isAutoRepeat()) return;  // typing raised its own KeyUp
    const int16_t shift = ShiftOf(event->modifiers());
    Post([code, shift](FlexGrid& grid) { grid.UserKeyUp(code, shift); });
}

// The editor has the focus while it is open, for its caret; what the person types there is the grid's.
bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        switch (event->type()) {
            // The editor's key events are consumed here, so QLineEdit never changes its own text;
            // it shows only what SyncEditor sets.
            case QEvent::KeyPress: keyPressEvent(static_cast<QKeyEvent*>(event)); return true;
            case QEvent::KeyRelease: keyReleaseEvent(static_cast<QKeyEvent*>(event)); return true;
            // Accepting ShortcutOverride makes keys such as Ctrl+C arrive as key presses instead
            // of triggering window shortcuts.
            case QEvent::ShortcutOverride: event->accept(); return true;
            case QEvent::InputMethod: return true;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The wheel scrolls by the desktop's number of lines a notch, rows with the vertical wheel and columns
// with the horizontal one. Deltas finer than a notch add up; a burst of deltas posted before the grid
// has scrolled goes on from where the previous one will leave it.
void GridView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0) Wheel(wheelRows_, delta.y(), true);
    if (delta.x() != 0) Wheel(wheelCols_, delta.x(), false);
    event->accept();
}

void GridView::Wheel(WheelAxis& axis, int delta, bool rows) {
    const FlexGrid& grid = *grid_;
    // Turning the wheel the other way drops the fraction gathered in the old direction.
    if ((axis.Remainder > 0 && delta < 0) || (axis.Remainder < 0 && delta > 0)) axis.Remainder = 0;
    // Example: with 3 lines a notch, a delta of 120 gives 360, which is 3 steps with nothing left
    // over; a delta of 40 gives one step.
    axis.Remainder += delta * std::max(1, QApplication::wheelScrollLines());
    const int steps = axis.Remainder / WheelNotch;
    axis.Remainder -= steps * WheelNotch;
    if (steps == 0) return;
    // While earlier wheel posts are still waiting, the new target starts from the last one, so
    // fast notches add up instead of all starting from the same TopRow.
    const int32_t from = *wheelPending_ > 0 && axis.Target >= 0 ? axis.Target : rows ? grid.TopRow() : grid.LeftCol();
    const int32_t count = rows ? grid.Rows() : grid.Cols();
    const int32_t fixedEnd = rows ? std::min(grid.FixedRows() + grid.FrozenRows(), count)
                                  : std::min(grid.FixedCols() + grid.FrozenCols(), count);
    const int32_t last = rows ? grid.LastTopRow() : grid.LastLeftCol();
    // When every row (column) is fixed or frozen, there is nothing to scroll.
    if (fixedEnd >= count) return;
    // A positive delta scrolls back (from - steps), kept between the first scrollable index and
    // the last top index. Example: TopRow 10 and -3 steps give 13.
    const int32_t target = std::clamp(from - steps, fixedEnd, std::max(fixedEnd, last));
    axis.Target = target;
    ++*wheelPending_;
    Post([target, rows, pending = wheelPending_](FlexGrid& grid) {
        --*pending;
        rows ? grid.TopRow(target) : grid.LeftCol(target);
    });
}

void GridView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Passes focus to an open editor, and repaints so the cursor frame takes the active highlight
    // colour.
    if (editor_->isVisible()) editor_->setFocus(event->reason());
    update();
}

void GridView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

bool GridView::focusNextPrevChild(bool next) {
    // With TabBehavior flexTabCells the Tab key moves between cells; the grid receives it as a key.
    if (grid_->TabBehavior() == flexgrid::flexTabCells) return false;
    return QWidget::focusNextPrevChild(next);
}

}  // namespace orvex::desktop
