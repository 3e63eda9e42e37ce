// A Qt application that hosts the data grid control in its own widgets: its own QApplication and
// main window, a DataGrid loaded from the suite's database (the customer list, or the rows of the SQL
// given) shown by a grid view in the window's layout, and a button of the host's own that copies the
// selection to the desktop's clipboard, as Ctrl+C does.
//
//   qthost [SQL]
//
// The forms runtime still runs beside Qt: the desktop driver gives the control the desktop's message
// boxes, clipboard and fonts. The grid is one widget (DataGridWidget), which owns the control and the
// form it sits on and repaints whatever the program changes. The host runs Qt's event loop, which
// ends on SIGTERM or SIGINT as any Qt program's does.
#include <iostream>
#include <memory>
#include <string>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "datagrid/DataGrid.h"
#include "platform/desktop/DataGridWidget.h"
#include "platform/desktop/DesktopDriver.h"
#include "platform/forms/Application.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ErrorText.h"

using orvex::datagrid::DataGrid;

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    const std::string sql = argc > 1 ? argv[1]
                                     : "SELECT \"CUSNO\", \"CUSNAM\", \"CUSCTY\", \"CUSZIP\", \"CRTDTE\", \"CRDLMT\" "
                                       "FROM QZTDTA.CUSTMAST ORDER BY \"CUSNO\"";
    try {
        orvex::forms::Application application(std::make_shared<orvex::desktop::DesktopDriver>());
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("A Qt host with a DataGrid"));
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        auto* grid = new orvex::desktop::DataGridWidget(central);
        layout->addWidget(grid, 1);
        DataGrid& control = grid->Control<DataGrid>();
        control.LoadStart();
        control.LoadSQL(sql);
        control.LoadFinish(true, false, false);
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
        std::cerr << "qthost: " << orvex::runtime::ErrorText(error) << '\n';
        return 1;
    }
}
