#include "platform/desktop/GridView.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>

#include "platform/desktop/Fonts.h"
#include "platform/desktop/KeyCodes.h"
#include "platform/desktop/OleColors.h"
#include "platform/flexgrid/ComboList.h"
#include "platform/runtime/Conversions.h"

namespace orvex::desktop {
namespace {

using flexgrid::FlexGrid;

constexpr int ScrollBarPixels = 16;
constexpr int OutlineButtonPixels = 16;  // the node button at the left of the outline column
constexpr int OutlineIndentPixels = 8;   // each outline level indents its text this much more
constexpr int CheckBoxPixels = 13;
constexpr int CellPadding = 2;
constexpr int ResizeMargin = 3;          // how near a border the pointer must be to drag it
constexpr int WheelRows = 3;

int Pixels(int32_t twips) { return static_cast<int>(twips / GridView::TwipsPerPixel); }

int RowPixels(const FlexGrid& grid, int32_t row) { return grid.RowHidden(row) ? 0 : Pixels(grid.RowHeight(row)); }

int ColPixels(const FlexGrid& grid, int32_t col) { return grid.ColHidden(col) ? 0 : Pixels(grid.ColWidth(col)); }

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

bool InSelection(const FlexGrid& grid, int32_t row, int32_t col, int32_t row1, int32_t col1, int32_t row2,
                 int32_t col2) {
    if (grid.SelectionMode() == flexgrid::flexSelectionListBox) return grid.IsSelected(row);
    return row >= row1 && row <= row2 && col >= col1 && col <= col2;
}

}  // namespace

GridView::GridView(flexgrid::FlexGridPtr grid, PostInput post, QWidget* parent)
    : QWidget(parent),
      grid_(std::move(grid)),
      post_(std::move(post)),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      editor_(new QLineEdit(this)),
      list_(new QListWidget(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The editor and its list only show what the engine holds; the keys go to the grid.
    for (QWidget* shown : std::initializer_list<QWidget*>{editor_, list_}) {
        shown->setFocusPolicy(Qt::NoFocus);
        shown->setAttribute(Qt::WA_TransparentForMouseEvents);
        shown->hide();
    }
    editor_->setFrame(false);
    for (QScrollBar* bar : {vertical_, horizontal_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        const bool rows = bar == vertical_;
        connect(bar, &QScrollBar::valueChanged, this, [this, bar, rows](int value) {
            if (syncing_ || (bar->isSliderDown() && !grid_->ScrollTrack())) return;
            Post([value, rows](FlexGrid& grid) { rows ? grid.TopRow(value) : grid.LeftCol(value); });
        });
        connect(bar, &QScrollBar::sliderReleased, this, [this, bar, rows] {
            const int value = bar->value();
            Post([value, rows](FlexGrid& grid) { rows ? grid.TopRow(value) : grid.LeftCol(value); });
        });
    }
    Sync();
}

GridView::~GridView() = default;

void GridView::Post(std::function<void(FlexGrid&)> input) {
    auto perform = [grid = grid_, input = std::move(input)] {
        if (grid->Visible() && grid->Enabled()) input(*grid);
    };
    if (post_) {
        post_(std::move(perform));
        return;
    }
    perform();
    Sync();
}

QRect GridView::ClientRect() const {
    const int border = Pixels(grid_->BorderTwips());
    return {border, border, Pixels(grid_->ClientWidth()), Pixels(grid_->ClientHeight())};
}

std::vector<GridView::Span> GridView::SpansOf(int32_t count, int32_t fixedEnd, int32_t first, int client,
                                              const std::function<int(int32_t)>& pixels) {
    std::vector<Span> spans;
    int pos = 0;
    auto add = [&](int32_t index) {
        const int size = pixels(index);
        if (size > 0) spans.push_back({index, pos, size});
        pos += size;
    };
    for (int32_t index = 0; index < fixedEnd; ++index) add(index);
    for (int32_t index = std::max(first, fixedEnd); index < count && pos < client; ++index) add(index);
    return spans;
}

std::vector<GridView::Span> GridView::RowSpans() const {
    const FlexGrid& grid = *grid_;
    return SpansOf(grid.Rows(), std::min(grid.FixedRows() + grid.FrozenRows(), grid.Rows()), grid.TopRow(),
                   Pixels(grid.ClientHeight()), [&grid](int32_t row) { return RowPixels(grid, row); });
}

std::vector<GridView::Span> GridView::ColSpans() const {
    const FlexGrid& grid = *grid_;
    const int client = Pixels(grid.ClientWidth());
    std::vector<Span> spans = SpansOf(grid.Cols(), std::min(grid.FixedCols() + grid.FrozenCols(), grid.Cols()),
                                      grid.LeftCol(), client, [&grid](int32_t col) { return ColPixels(grid, col); });
    if (grid.ExtendLastCol() && !spans.empty() && spans.back().Index == grid.Cols() - 1)
        spans.back().Size = std::max(spans.back().Size, client - spans.back().Start);
    return spans;
}

QRect GridView::CellRect(int32_t row, int32_t col) const {
    const QRect client = ClientRect();
    for (const Span& r : RowSpans()) {
        if (r.Index != row) continue;
        for (const Span& c : ColSpans())
            if (c.Index == col) return QRect(client.x() + c.Start, client.y() + r.Start, c.Size, r.Size) & client;
    }
    return {};
}

void GridView::paintEvent(QPaintEvent*) {
    const FlexGrid& grid = *grid_;
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(grid.BackColorBkg()));
    const QRect client = ClientRect();
    if (grid.BorderStyle() != 0) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    painter.setClipRect(client);
    const std::vector<Span> rows = RowSpans();
    const std::vector<Span> cols = ColSpans();
    for (const Span& r : rows)
        for (const Span& c : cols)
            PaintCell(painter, r.Index, c.Index, QRect(client.x() + c.Start, client.y() + r.Start, c.Size, r.Size));
    const int32_t row = grid.Row(), col = grid.Col();
    if (grid.FocusRect() != flexgrid::flexFocusNone && grid.EditWindow() == 0 && row >= grid.FixedRows() &&
        col >= grid.FixedCols() && row < grid.Rows() && col < grid.Cols()) {
        const QRect cell = CellRect(row, col);
        if (!cell.isEmpty()) {
            const bool heavy = grid.FocusRect() == flexgrid::flexFocusHeavy || grid.FocusRect() == flexgrid::flexFocusSolid;
            painter.setPen(QPen(ToQColor(grid.ForeColor()), heavy ? 2 : 1, heavy ? Qt::SolidLine : Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell.adjusted(1, 1, -2, -2));
        }
    }
}

void GridView::PaintCell(QPainter& painter, int32_t row, int32_t col, const QRect& rect) const {
    const FlexGrid& grid = *grid_;
    const bool fixed = row < grid.FixedRows() || col < grid.FixedCols();
    const suite::PrintableCellStyle style = grid.PrintCellStyle(row, col);
    const flexgrid::CellStyle& own = grid.CellStyleAt(row, col);
    QColor back = ToQColor(static_cast<int32_t>(style.BackColor));
    QColor fore = ToQColor(static_cast<int32_t>(style.ForeColor));
    const bool frozen = !fixed && (row < grid.FixedRows() + grid.FrozenRows() || col < grid.FixedCols() + grid.FrozenCols());
    if (frozen && !own.BackColor && grid.BackColorFrozen() != 0) back = ToQColor(grid.BackColorFrozen());
    if (frozen && !own.ForeColor && grid.ForeColorFrozen() != 0) fore = ToQColor(grid.ForeColorFrozen());
    int32_t row1, col1, row2, col2;
    grid.GetSelection(row1, col1, row2, col2);
    const bool cursor = row == grid.Row() && col == grid.Col();
    const bool focusShown = grid.FocusRect() != flexgrid::flexFocusNone && grid.SelectionMode() == flexgrid::flexSelectionFree;
    if (!fixed && InSelection(grid, row, col, row1, col1, row2, col2) && !(cursor && focusShown)) {
        back = ToQColor(grid.BackColorSel());
        fore = ToQColor(grid.ForeColorSel());
    }
    painter.fillRect(rect, back);
    if (own.FloodPercent != 0) {
        const int width = rect.width() * std::clamp(std::abs(own.FloodPercent), 0, 100) / 100;
        const QRect flood = own.FloodPercent > 0 ? QRect(rect.x(), rect.y(), width, rect.height())
                                                 : QRect(rect.right() + 1 - width, rect.y(), width, rect.height());
        painter.fillRect(flood, ToQColor(own.FloodColor.value_or(grid.BackColorSel())));
    }
    PaintGridLines(painter, rect, fixed);

    QRect inner = rect.adjusted(CellPadding, 0, -CellPadding - 1, -1);
    if (row >= grid.FixedRows() && grid.OutlineBar() != flexgrid::flexOutlineBarNone && col == grid.OutlineCol())
        PaintOutline(painter, row, inner);
    if (own.Checked != flexgrid::flexNoCheckbox) {
        QStyleOptionButton box;
        box.rect = QRect(inner.x(), inner.y() + (inner.height() - CheckBoxPixels) / 2, CheckBoxPixels, CheckBoxPixels);
        const bool checked = own.Checked == flexgrid::flexChecked || own.Checked == flexgrid::flexTSChecked;
        const bool grayed = own.Checked == flexgrid::flexTSGrayed;
        box.state = QStyle::State_Enabled | (grayed ? QStyle::State_NoChange : checked ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
        inner.setLeft(inner.left() + CheckBoxPixels + CellPadding);
    }
    if (own.Picture) {
        // Pictures carry their size, not their pixels: the view keeps their place and frames it.
        const int width = static_cast<int>(std::lround(own.Picture->Width() * 96.0 / 2540.0));
        const int height = static_cast<int>(std::lround(own.Picture->Height() * 96.0 / 2540.0));
        const QRect place(inner.x(), inner.y() + (inner.height() - height) / 2, width, height);
        painter.setPen(QPen(fore, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(place & inner);
        inner.setLeft(inner.left() + width + CellPadding);
    }

    const std::string text = grid.PrintText(row, col);
    if (text.empty() || inner.width() <= 0) return;
    const int32_t alignment = runtime::CLng(grid.Cell(flexgrid::flexcpAlignment, row, col));
    Qt::Alignment flags = style.Alignment == 0 ? Qt::AlignLeft : style.Alignment == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    const int vertical = alignment == flexgrid::flexAlignGeneral ? 1 : alignment % 3;
    flags |= vertical == 0 ? Qt::AlignTop : vertical == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    int textFlags = static_cast<int>(flags);
    if (grid.WordWrap()) textFlags |= Qt::TextWordWrap;
    painter.setFont(ToQFont(grid.CellFontAt(row, col)));
    painter.setPen(fore);
    QString shown = QString::fromStdString(text);
    if (!grid.WordWrap()) shown.replace(QLatin1Char('\r'), QString());
    painter.drawText(inner, textFlags, shown);
}

void GridView::PaintOutline(QPainter& painter, int32_t row, QRect& rect) const {
    const FlexGrid& grid = *grid_;
    const int level = std::max<int>(0, grid.RowOutlineLevel(row));
    const QRect button(rect.x(), rect.y(), OutlineButtonPixels, rect.height());
    const QPoint centre = button.center();
    painter.setPen(QPen(ToQColor(grid.GridColor()), 1, Qt::DotLine));
    if (grid.OutlineBar() != flexgrid::flexOutlineBarSymbols && grid.OutlineBar() != flexgrid::flexOutlineBarSymbolsLeaf) {
        // The tree line runs down the bar; a leaf gets a stub towards its text.
        painter.drawLine(centre.x(), rect.top(), centre.x(), rect.bottom());
        if (!grid.IsSubtotal(row)) painter.drawLine(centre.x(), centre.y(), button.right(), centre.y());
    }
    if (grid.IsSubtotal(row)) {
        const QRect box(centre.x() - 4, centre.y() - 4, 8, 8);
        painter.setPen(ToQColor(grid.ForeColor()));
        painter.fillRect(box, ToQColor(grid.BackColor()));
        painter.drawRect(box);
        painter.drawLine(box.left() + 2, centre.y(), box.right() - 2, centre.y());
        if (grid.IsCollapsed(row) != flexgrid::flexOutlineExpanded)
            painter.drawLine(centre.x(), box.top() + 2, centre.x(), box.bottom() - 2);
    }
    rect.setLeft(rect.left() + OutlineButtonPixels + level * OutlineIndentPixels);
}

void GridView::PaintGridLines(QPainter& painter, const QRect& rect, bool fixed) const {
    const FlexGrid& grid = *grid_;
    const flexgrid::GridStyleSettings lines = fixed ? grid.GridLinesFixed() : grid.GridLines();
    if (lines == flexgrid::flexGridNone) return;
    const bool horizontal = lines < flexgrid::flexGridFlatVert || lines > flexgrid::flexGridSkipVert;
    const bool vertical = lines < flexgrid::flexGridFlatHorz || lines > flexgrid::flexGridSkipHorz;
    const bool inset = lines == flexgrid::flexGridInset || lines == flexgrid::flexGridInsetHorz || lines == flexgrid::flexGridInsetVert;
    const bool raised = lines == flexgrid::flexGridRaised || lines == flexgrid::flexGridRaisedHorz || lines == flexgrid::flexGridRaisedVert;
    const int width = std::max<int>(1, grid.GridLineWidth());
    const QColor color = ToQColor(fixed ? grid.GridColorFixed() : grid.GridColor());
    const QColor light = palette().color(QPalette::Light);
    const QColor lower = inset ? light : raised ? palette().color(QPalette::Dark) : color;
    const QColor upper = inset ? palette().color(QPalette::Dark) : raised ? light : color;
    if (vertical) painter.fillRect(rect.right() + 1 - width, rect.top(), width, rect.height(), lower);
    if (horizontal) painter.fillRect(rect.left(), rect.bottom() + 1 - width, rect.width(), width, lower);
    if (inset || raised) {
        if (vertical) painter.fillRect(rect.left(), rect.top(), 1, rect.height(), upper);
        if (horizontal) painter.fillRect(rect.left(), rect.top(), rect.width(), 1, upper);
    }
}

void GridView::Sync() {
    syncing_ = true;
    const FlexGrid& grid = *grid_;
    setToolTip(QString::fromStdString(grid.ToolTipText()));
    if (resizeCol_ < 0 && resizeRow_ < 0) setCursor(CursorOf(grid.MousePointer()));
    SyncScrollBars();
    SyncEditor();
    syncing_ = false;
    update();
}

void GridView::SyncScrollBars() {
    const FlexGrid& grid = *grid_;
    const QRect client = ClientRect();
    const int border = Pixels(grid.BorderTwips());
    const int inside = Pixels(grid.Width()) - 2 * border;
    const int insideHigh = Pixels(grid.Height()) - 2 * border;
    const bool showVertical = client.width() < inside;
    const bool showHorizontal = client.height() < insideHigh;

    // The last first-row that still fills the view, so the bar ends with the last row at the bottom.
    const int32_t fixedRowsEnd = std::min(grid.FixedRows() + grid.FrozenRows(), grid.Rows());
    int available = Pixels(grid.ClientHeight());
    for (int32_t row = 0; row < fixedRowsEnd; ++row) available -= RowPixels(grid, row);
    int32_t lastTop = grid.Rows() - 1;
    for (int used = 0; lastTop >= fixedRowsEnd && used + RowPixels(grid, lastTop) <= available; --lastTop)
        used += RowPixels(grid, lastTop);
    lastTop = std::max(fixedRowsEnd, lastTop + 1);
    vertical_->setVisible(showVertical);
    vertical_->setGeometry(client.right() + 1, client.top(), ScrollBarPixels, client.height());
    vertical_->setRange(fixedRowsEnd, std::max(fixedRowsEnd, std::min(lastTop, grid.Rows() - 1)));
    vertical_->setPageStep(std::max(1, grid.BottomRow() - grid.TopRow()));
    if (!vertical_->isSliderDown()) vertical_->setValue(grid.TopRow());

    const int32_t fixedColsEnd = std::min(grid.FixedCols() + grid.FrozenCols(), grid.Cols());
    available = Pixels(grid.ClientWidth());
    for (int32_t col = 0; col < fixedColsEnd; ++col) available -= ColPixels(grid, col);
    int32_t lastLeft = grid.Cols() - 1;
    for (int used = 0; lastLeft >= fixedColsEnd && used + ColPixels(grid, lastLeft) <= available; --lastLeft)
        used += ColPixels(grid, lastLeft);
    lastLeft = std::max(fixedColsEnd, lastLeft + 1);
    horizontal_->setVisible(showHorizontal);
    horizontal_->setGeometry(client.left(), client.bottom() + 1, client.width(), ScrollBarPixels);
    horizontal_->setRange(fixedColsEnd, std::max(fixedColsEnd, std::min(lastLeft, grid.Cols() - 1)));
    horizontal_->setPageStep(std::max(1, grid.RightCol() - grid.LeftCol()));
    if (!horizontal_->isSliderDown()) horizontal_->setValue(grid.LeftCol());
}

void GridView::SyncEditor() {
    const FlexGrid& grid = *grid_;
    const QRect cell = grid.EditWindow() != 0 ? CellRect(grid.Row(), grid.Col()) : QRect();
    if (cell.isEmpty()) {
        editor_->hide();
        list_->hide();
        return;
    }
    editor_->setGeometry(cell.adjusted(1, 1, -1, -1));
    editor_->setFont(ToQFont(grid.CellFontAt(grid.Row(), grid.Col())));
    editor_->setText(QString::fromStdString(grid.EditText()));
    editor_->setSelection(grid.EditSelStart(), grid.EditSelLength());
    editor_->show();
    if (!grid.EditComboDropped()) {
        list_->hide();
        return;
    }
    list_->clear();
    for (const flexgrid::ComboList::Item& item : flexgrid::ComboList::Parse(grid.EditList()))
        list_->addItem(QString::fromStdString(item.Text).replace(QLatin1Char('\t'), QStringLiteral("  ")));
    list_->setCurrentRow(grid.EditComboIndex());
    const int rowsShown = std::min(8, std::max(1, list_->count()));
    list_->setGeometry(cell.left(), cell.bottom() + 1, std::max(cell.width(), 120),
                       rowsShown * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
    list_->show();
    list_->raise();
}

int32_t GridView::ResizableColAt(const QPoint& point) const {
    const FlexGrid& grid = *grid_;
    const auto setting = grid.AllowUserResizing();
    if (setting != flexgrid::flexResizeColumns && setting != flexgrid::flexResizeBoth &&
        setting != flexgrid::flexResizeBothUniform)
        return -1;
    const QRect client = ClientRect();
    const std::vector<Span> rows = RowSpans();
    // Columns are resized by the borders in the fixed rows.
    int fixedHeight = 0;
    for (const Span& r : rows)
        if (r.Index < grid.FixedRows()) fixedHeight = r.Start + r.Size;
    if (point.y() - client.y() >= fixedHeight) return -1;
    for (const Span& c : ColSpans())
        if (std::abs(point.x() - (client.x() + c.Start + c.Size)) <= ResizeMargin) return c.Index;
    return -1;
}

int32_t GridView::ResizableRowAt(const QPoint& point) const {
    const FlexGrid& grid = *grid_;
    const auto setting = grid.AllowUserResizing();
    if (setting != flexgrid::flexResizeRows && setting != flexgrid::flexResizeBoth &&
        setting != flexgrid::flexResizeBothUniform)
        return -1;
    const QRect client = ClientRect();
    int fixedWidth = 0;
    for (const Span& c : ColSpans())
        if (c.Index < grid.FixedCols()) fixedWidth = c.Start + c.Size;
    if (point.x() - client.x() >= fixedWidth) return -1;
    for (const Span& r : RowSpans())
        if (std::abs(point.y() - (client.y() + r.Start + r.Size)) <= ResizeMargin) return r.Index;
    return -1;
}

void GridView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    resizeCol_ = event->button() == Qt::LeftButton ? ResizableColAt(at) : -1;
    resizeRow_ = event->button() == Qt::LeftButton && resizeCol_ < 0 ? ResizableRowAt(at) : -1;
    if (resizeCol_ >= 0 || resizeRow_ >= 0) {
        resizeStart_ = resizeCol_ >= 0 ? at.x() : at.y();
        resizeOriginal_ = resizeCol_ >= 0 ? ColPixels(*grid_, resizeCol_) : RowPixels(*grid_, resizeRow_);
        return;
    }
    pressAt_ = at;
    pressButton_ = ButtonOf(event->button());
    pressShift_ = ShiftOf(event->modifiers());
    pressPending_ = true;
    dragging_ = false;
    afterDoubleClick_ = false;
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (resizeCol_ >= 0 || resizeRow_ >= 0) return;  // the new size is taken on release
    if (event->buttons() == Qt::NoButton) {
        if (ResizableColAt(at) >= 0) setCursor(Qt::SplitHCursor);
        else if (ResizableRowAt(at) >= 0) setCursor(Qt::SplitVCursor);
        else setCursor(CursorOf(grid_->MousePointer()));
    }
    const int16_t button = ButtonOf(event->buttons());
    const int16_t shift = ShiftOf(event->modifiers());
    if (pressPending_ && (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // The press turns out to start a drag: the grid gets it now, then the moves that select.
        pressPending_ = false;
        dragging_ = true;
        const float x = TwipsX(pressAt_.x()), y = TwipsY(pressAt_.y());
        const int16_t pressed = pressButton_, pressedShift = pressShift_;
        Post([x, y, pressed, pressedShift](FlexGrid& grid) { grid.UserMouseDown(x, y, pressed, pressedShift); });
    }
    if (pressPending_) return;
    const float x = TwipsX(at.x()), y = TwipsY(at.y());
    Post([x, y, button, shift](FlexGrid& grid) { grid.UserMouseMove(x, y, button, shift); });
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (resizeCol_ >= 0 || resizeRow_ >= 0) {
        const int moved = (resizeCol_ >= 0 ? at.x() : at.y()) - resizeStart_;
        const int32_t twips = std::max(0, resizeOriginal_ + moved) * TwipsPerPixel;
        const int32_t col = resizeCol_, row = resizeRow_;
        resizeCol_ = resizeRow_ = -1;
        Post([col, row, twips](FlexGrid& grid) {
            if (col >= 0) grid.ColWidth(col, twips);
            else grid.RowHeight(row, twips);
        });
        return;
    }
    const int16_t shift = ShiftOf(event->modifiers());
    if (afterDoubleClick_) {
        afterDoubleClick_ = false;  // the double click raised its own mouse up
    } else if (pressPending_) {
        const float x = TwipsX(pressAt_.x()), y = TwipsY(pressAt_.y());
        const int16_t button = pressButton_, pressedShift = pressShift_;
        Post([x, y, button, pressedShift](FlexGrid& grid) { grid.UserClick(x, y, button, pressedShift); });
    } else if (dragging_) {
        const float x = TwipsX(at.x()), y = TwipsY(at.y());
        const int16_t button = ButtonOf(event->button());
        Post([x, y, button, shift](FlexGrid& grid) { grid.UserMouseUp(x, y, button, shift); });
    }
    pressPending_ = false;
    dragging_ = false;
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const float x = TwipsX(at.x()), y = TwipsY(at.y());
    const int16_t shift = ShiftOf(event->modifiers());
    pressPending_ = false;
    afterDoubleClick_ = true;
    Post([x, y, shift](FlexGrid& grid) { grid.UserDblClick(x, y, shift); });
}

void GridView::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed) {
        Post([typedText = text.toStdString()](FlexGrid& grid) { grid.UserType(typedText); });
        return;
    }
    const int16_t code = KeyCodeOf(event->key());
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
    if (typed || code == 0 || event->isAutoRepeat()) return;  // typing raised its own KeyUp
    const int16_t shift = ShiftOf(event->modifiers());
    Post([code, shift](FlexGrid& grid) { grid.UserKeyUp(code, shift); });
}

void GridView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) return;
    const int32_t target = std::clamp(grid_->TopRow() - steps * WheelRows, vertical_->minimum(), vertical_->maximum());
    Post([target](FlexGrid& grid) { grid.TopRow(target); });
}

bool GridView::focusNextPrevChild(bool next) {
    // With TabBehavior flexTabCells the Tab key moves between cells; the grid receives it as a key.
    if (grid_->TabBehavior() == flexgrid::flexTabCells) return false;
    return QWidget::focusNextPrevChild(next);
}

}  // namespace orvex::desktop
