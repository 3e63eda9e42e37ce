// A Qt application that hosts the data grid control in its own widgets: its own QApplication and
// main window, a DataGrid loaded from the suite's database (the customer list, or the rows of the SQL
// given) shown by a grid view in the window's layout, and a button of the host's own that copies the
// selection to the desktop's clipboard, as Ctrl+C does.
//
//   qthost [SQL]
//
// The forms runtime still runs beside Qt: the control lives on a form that is never shown (its
// container), and the desktop driver gives it the desktop's message boxes, clipboard and fonts. The
// host runs Qt's event loop; the grid view performs the person's input at once.
#include <iostream>
#include <memory>
#include <string>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include "datagrid/DataGrid.h"
#include "platform/desktop/DesktopDriver.h"
#include "platform/desktop/GridView.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"

namespace {

using orvex::datagrid::DataGrid;

// The control inside the host's layout: its size follows the widget's.
class DataGridWidget : public QWidget {
public:
    DataGridWidget(DataGrid& control, QWidget* parent)
        : QWidget(parent), control_(control), view_(new orvex::desktop::GridView(control.Grid(), nullptr, this)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        constexpr int twips = orvex::desktop::GridView::TwipsPerPixel;
        control_.Extender().Move(0, 0, event->size().width() * twips, event->size().height() * twips);
        view_->resize(event->size());
        view_->Sync();
    }

private:
    DataGrid& control_;
    orvex::desktop::GridView* view_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    const std::string sql = argc > 1 ? argv[1]
                                     : "SELECT \"CUSNO\", \"CUSNAM\", \"CUSCTY\", \"CUSZIP\", \"CRTDTE\", \"CRDLMT\" "
                                       "FROM QZTDTA.CUSTMAST ORDER BY \"CUSNO\"";
    try {
        orvex::forms::Application application(std::make_shared<orvex::desktop::DesktopDriver>());
        auto container = std::make_shared<orvex::forms::Form>("frmContainer");
        DataGrid control(*container, "DataGrid1");
        control.LoadStart();
        control.LoadSQL(sql);
        control.LoadFinish(true, false, false);

        QMainWindow window;
        window.setWindowTitle(QStringLiteral("A Qt host with a DataGrid"));
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(new DataGridWidget(control, central), 1);
        auto* copy = new QPushButton(QStringLiteral("Copy the selection"), central);
        const auto copySelection = [&control] { control.CopySelection(orvex::datagrid::flexcpTextDisplay); };
        QObject::connect(copy, &QPushButton::clicked, copySelection);
        QObject::connect(new QShortcut(QKeySequence::Copy, &window), &QShortcut::activated, copySelection);
        layout->addWidget(copy);
        window.setCentralWidget(central);
        window.resize(800, 500);
        window.show();
        return qt.exec();
    } catch (const orvex::runtime::Error& error) {
        std::cerr << "qthost: " << error.Description() << " (" << error.Number() << ")\n";
        return 1;
    }
}
