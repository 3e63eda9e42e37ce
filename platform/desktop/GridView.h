#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <QWidget>

#include "platform/flexgrid/FlexGrid.h"

class QLineEdit;
class QListWidget;
class QScrollBar;

namespace orvex::desktop {

// The person's input, handed to whoever performs it in the event loop's order (the desktop driver's
// queue). A view given none performs the input at once and repaints (a Qt host running its own loop).
using PostInput = std::function<void(std::function<void()>)>;

// A grid on screen. It paints only the cells in view, straight from the engine: fixed and frozen rows
// and columns, colours per cell and for alternate rows, fonts, alignment, grid lines, the selection in
// BackColorSel/ForeColorSel, the focus rectangle, the outline bar, check boxes, pictures, word wrap,
// row heights and hidden rows and columns. Mouse, keys and the scroll bars reach the grid as the
// person's input (UserMouseDown, UserKey, TopRow ...); the in-place editor shows where the engine
// opened it. Column and row borders can be dragged where AllowUserResizing allows.
//
// The engine counts 15 twips a pixel; the view draws at that scale.
class GridView : public QWidget {
public:
    static constexpr int TwipsPerPixel = 15;

    GridView(flexgrid::FlexGridPtr grid, PostInput post, QWidget* parent = nullptr);
    ~GridView() override;

    const flexgrid::FlexGridPtr& Grid() const { return grid_; }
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
    bool focusNextPrevChild(bool next) override;

private:
    // A row or column in view: its index and its pixels along the axis.
    struct Span {
        int32_t Index;
        int Start;
        int Size;
    };
    // The fixed and frozen ones, then the scrolled ones from `first` while they start inside `client`.
    static std::vector<Span> SpansOf(int32_t count, int32_t fixedEnd, int32_t first, int client,
                                     const std::function<int(int32_t)>& pixels);
    std::vector<Span> RowSpans() const;
    std::vector<Span> ColSpans() const;
    QRect ClientRect() const;
    void PaintCell(QPainter& painter, int32_t row, int32_t col, const QRect& rect) const;
    void PaintOutline(QPainter& painter, int32_t row, QRect& rect) const;
    void PaintGridLines(QPainter& painter, const QRect& rect, bool fixed) const;
    void SyncScrollBars();
    void SyncEditor();
    // The border under the point that the person may drag: a column (or row) to resize, else -1.
    int32_t ResizableColAt(const QPoint& point) const;
    int32_t ResizableRowAt(const QPoint& point) const;
    void Post(std::function<void(flexgrid::FlexGrid&)> input);
    float TwipsX(int x) const { return static_cast<float>(x * TwipsPerPixel); }
    float TwipsY(int y) const { return static_cast<float>(y * TwipsPerPixel); }

    flexgrid::FlexGridPtr grid_;
    PostInput post_;
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    QLineEdit* editor_;
    QListWidget* list_;
    bool syncing_ = false;
    // A press not yet sent: it becomes a click on release, or a mouse down once the mouse drags.
    QPoint pressAt_;
    int16_t pressButton_ = 0;
    int16_t pressShift_ = 0;
    bool pressPending_ = false;
    bool dragging_ = false;
    bool afterDoubleClick_ = false;
    // A border being dragged: the column or row and where the drag started.
    int32_t resizeCol_ = -1;
    int32_t resizeRow_ = -1;
    int resizeStart_ = 0;
    int resizeOriginal_ = 0;
};

}  // namespace orvex::desktop
