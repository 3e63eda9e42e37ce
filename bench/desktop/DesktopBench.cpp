// Painting one screenful of a grid of 1,000,000 rows of 10 columns after a scroll: the grid view over
// the engine, side by side with Qt's own QTableView over a plain table model of the same strings.
// Both paint into an image of the same size on Qt's headless platform, in the same font.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include "platform/desktop/Fonts.h"
#include "platform/desktop/GridView.h"
#include "bench/support/CellWords.h"
#include "platform/flexgrid/FlexGrid.h"

namespace {

using orvex::flexgrid::FlexGrid;

constexpr int32_t RowCount = 1'000'000;
constexpr int32_t ColCount = 10;
constexpr int Width = 1200;
constexpr int Height = 800;
constexpr int Pool = orvex::bench::CellWordPool;

// Builds the QApplication once, on first use, with its argument count and list kept static, since
// QApplication holds on to both while it lives; the platform variable must be set before it is
// built to select the headless platform.
QApplication& Qt() {
    static int count = 1;
    static char name[] = "bench_desktop";
    static char* arguments[] = {name, nullptr};
    static QApplication* application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* created = new QApplication(count, arguments);
        orvex::desktop::InstallFontSubstitutes();
        return created;
    }();
    return *application;
}

const std::vector<std::string>& Words() { return orvex::bench::CellWords(); }

// Both views show the same word in each cell: the index is row-major modulo Pool, so row 2, column
// 3 takes word 23 % Pool; 999,999 * 10 + 9 still fits in int32_t.
const std::string& WordAt(int32_t row, int32_t col) { return Words()[static_cast<size_t>(row * ColCount + col) % Pool]; }

class PlainModel : public QAbstractTableModel {
public:
    // Makes all 10,000,000 strings up front, outside the timed loop, so that data() is a single
    // vector lookup.
    PlainModel() {
        texts_.reserve(static_cast<size_t>(RowCount) * ColCount);
        for (int32_t row = 0; row < RowCount; ++row)
            for (int32_t col = 0; col < ColCount; ++col) texts_.push_back(QString::fromStdString(WordAt(row, col)));
    }
    // A flat table: only the invalid root index has rows or columns.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : RowCount; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : ColCount; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Other roles get an empty QVariant, so the view falls back to its defaults for them.
        if (role != Qt::DisplayRole) return {};
        return texts_[static_cast<size_t>(index.row()) * ColCount + static_cast<size_t>(index.column())];
    }

private:
    std::vector<QString> texts_;
};

// Scrolls to a new place each time, so every paint is of rows not painted just before.
int32_t NextTop(int32_t& top) {
    // Steps 7919 rows modulo 999,900, which keeps at least 100 rows below the top; for example,
    // 995,000 becomes 1,002,919 - 999,900 = 3,019.
    top = (top + 7919) % (RowCount - 100);
    return top;
}

// Row 0 and column 0 carry no words, so the data sits at offset one in both directions; the size
// given to Move is in twips, converted from the image's pixels.
void GridViewAfterScroll(benchmark::State& state) {
    Qt();
    auto grid = std::make_shared<FlexGrid>();
    grid->Cols(ColCount + 1);
    grid->Rows(RowCount + 1);
    for (int32_t row = 0; row < RowCount; ++row)
        for (int32_t col = 0; col < ColCount; ++col) grid->TextMatrix(row + 1, col + 1, WordAt(row, col));
    grid->Move(0, 0, Width * orvex::desktop::GridView::TwipsPerPixel, Height * orvex::desktop::GridView::TwipsPerPixel);
    orvex::desktop::GridView view(grid, nullptr);
    view.resize(Width, Height);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    int32_t top = 1;
    for (auto _ : state) {
        // NextTop counts from 0, like QTableView's rows, so one is added to skip grid row 0.
        grid->TopRow(NextTop(top) + 1);
        view.Sync();
        view.render(&image);
    }
    // Counts the rows shown after the last scroll, from TopRow through BottomRow inclusive.
    state.counters["rows_painted"] = grid->BottomRow() - grid->TopRow() + 1;
}

void QTableViewAfterScroll(benchmark::State& state) {
    Qt();
    PlainModel model;
    QTableView view;
    view.setModel(&model);
    view.setFont(orvex::desktop::ToQFont(orvex::flexgrid::FontValue{}));
    // Fixed 18-pixel rows, which the header does not resize.
    view.verticalHeader()->setDefaultSectionSize(18);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.resize(Width, Height);
    view.show();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    int32_t top = 0;
    for (auto _ : state) {
        view.scrollTo(model.index(NextTop(top), 0), QAbstractItemView::PositionAtTop);
        view.render(&image);
    }
    state.counters["rows_painted"] = view.rowAt(Height - 1) - view.rowAt(0) + 1;
}

}  // namespace

BENCHMARK(GridViewAfterScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(QTableViewAfterScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
