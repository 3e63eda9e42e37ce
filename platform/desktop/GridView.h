#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <QWidget>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/flexgrid/GridObserver.h"

class QLineEdit;
class QListWidget;
class QScrollBar;

namespace orvex::desktop {

// The person's input, handed to whoever performs it in the event loop's order (the desktop driver's
// queue). A view given none performs the input at once and repaints (a Qt host running its own loop).
using PostInput = std::function<void(std::function<void()>)>;

// A grid on screen. It paints only the cells in view, straight from the engine: fixed and frozen rows
// and columns, colours per cell and for alternate rows, fonts, alignment, grid lines, the selection in
// BackColorSel/ForeColorSel, the current cell in the desktop's focus frame, the outline bar, check
// boxes, pictures, word wrap, row heights and hidden rows and columns. Mouse, keys, the wheel and the
// scroll bars reach the grid as the person's input (UserMouseDown, UserKey, TopRow ...); the in-place
// editor shows where the engine opened it. Column and row borders can be dragged where
// AllowUserResizing allows, the border following the pointer; a double click on a border fits that
// column or row.
//
// One geometry: where a row or column starts and how much room it takes is the engine's answer
// (RowPos/ColPos, ShownRowHeight/ShownColWidth); the view turns each edge into pixels once, and a
// pixel's twips are what the engine hit-tests, so a click reaches the cell painted under it. The
// screen's twips per pixel set the scale (15 at 96 dots per inch).
//
// The view follows the engine by itself: told which cells, rows or columns changed, or that the cursor,
// the selection or the scroll position moved, it repaints them at the next turn of Qt's loop (the
// changed cells in view, or everything otherwise), so a program never has to call Sync after changing
// the grid.
class GridView : public QWidget, private flexgrid::GridObserver {
public:
    static constexpr int TwipsPerPixel = 15;  // the scale until the screen says otherwise

    GridView(flexgrid::FlexGridPtr grid, PostInput post, QWidget* parent = nullptr);
    ~GridView() override;

    const flexgrid::FlexGridPtr& Grid() const { return grid_; }
    // The screen's twips per pixel.
    double Scale() const { return scale_; }
    void Scale(double twipsPerPixel);
    // Follows the engine: size, scroll bars, editor, pointer, tool tip; repaints.
    void Sync();
    // The pixel rectangle of a cell in view (empty when it is not in view).
    QRect CellRect(int32_t row, int32_t col) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A row or column in view: its index and its pixels along the axis, from the widget's edge.
    struct Span {
        int32_t Index;
        int Start;
        int Size;
    };
    // The fixed and frozen ones, then the scrolled ones from `first` to `last`, those that take room.
    std::vector<Span> SpansOf(int32_t fixedEnd, int32_t first, int32_t last,
                              const std::function<int32_t(int32_t)>& start,
                              const std::function<int32_t(int32_t)>& size) const;
    std::vector<Span> RowSpans() const;
    std::vector<Span> ColSpans() const;
    // The pixel edge of a twips offset from the grid's edge, and the twips of a pixel.
    int Edge(int64_t twips) const;
    float TwipsOf(int pixel) const { return static_cast<float>(pixel * scale_); }
    QRect ClientRect() const;
    void PaintCell(QPainter& painter, int32_t row, int32_t col, const QRect& rect) const;
    void PaintPicture(QPainter& painter, const runtime::StdPicture& picture, int32_t alignment, const QColor& fore,
                      QRect& inner) const;
    void PaintOutline(QPainter& painter, int32_t row, QRect& rect) const;
    void PaintGridLines(QPainter& painter, const QRect& rect, bool fixed) const;
    void PaintComboButton(QPainter& painter, QRect& rect) const;
    void PaintCursor(QPainter& painter) const;
    void SyncScrollBars();
    void SyncEditor();
    // The border under the point that the person may drag: the column (dragged horizontally) or the
    // row (vertically) to resize, else -1.
    int32_t ResizableAt(const QPoint& point, Qt::Orientation drag) const;
    // The dragged border's new size in twips for the pointer at `at`.
    int32_t ResizedTwips(const QPoint& at) const;
    // A key while the editor is open: the line editor's own keys (selection, clipboard) first.
    bool EditorKey(QKeyEvent* event);
    void Post(std::function<void(flexgrid::FlexGrid&)> input);
    void CellsChanged(int32_t row1, int32_t col1, int32_t row2, int32_t col2) override;
    void RowsChanged(int32_t row) override;
    void ColsChanged(int32_t col) override;
    void PlaceChanged() override;
    // Repaints what the engine said changed, once per turn of Qt's loop.
    void ScheduleFollow();
    void FollowEngine();

    flexgrid::FlexGridPtr grid_;
    PostInput post_;
    double scale_ = TwipsPerPixel;
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    QLineEdit* editor_;
    QListWidget* list_;
    bool syncing_ = false;
    // What the engine said changed since the view last followed it: cells in a box, or the layout.
    struct Changes {
        bool Pending = false;
        bool Layout = false;
        int32_t Top = 0, Left = 0, Bottom = -1, Right = -1;
    } changes_;
    // A press not yet sent: it becomes a click on release, or a mouse down once the mouse drags.
    QPoint pressAt_;
    int16_t pressButton_ = 0;
    int16_t pressShift_ = 0;
    bool pressPending_ = false;
    bool dragging_ = false;
    bool afterDoubleClick_ = false;
    // A border being dragged: the column or row, where the drag started and the size it had (twips).
    int32_t resizeCol_ = -1;
    int32_t resizeRow_ = -1;
    int resizeStart_ = 0;
    int32_t resizeOriginal_ = 0;
    // The wheel: scrolling posted and not yet performed goes on from where it will leave the grid, and
    // the part of a step that fine deltas have not yet made whole waits for the next delta.
    struct WheelAxis {
        int32_t Target = -1;    // where the last posted wheel scroll takes TopRow (LeftCol)
        int Remainder = 0;      // in 120ths of a step
    };
    void Wheel(WheelAxis& axis, int delta, bool rows);
    WheelAxis wheelRows_, wheelCols_;
    std::shared_ptr<int> wheelPending_ = std::make_shared<int>(0);  // wheel scrolls posted, not yet performed
};

}  // namespace orvex::desktop
