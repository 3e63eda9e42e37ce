// The XML viewer's window as the person sees it (Qt's offscreen platform): every control inside the
// window at the designed size, and the layout following the window's size.
#include <gtest/gtest.h>

#include <QWidget>

#include "tests/desktop/DesktopTestHost.h"
#include "xmlviewer/clsXMLViewer.h"
#include "xmlviewer/frmXMLViewer.h"

namespace orvex::desktop {
namespace {

// Where the person sees each visible control of the viewer, in the window's own pixels.
std::map<std::string, QRect> ShownControls(const FormWindow& window, const xmlviewer::frmXMLViewer& viewer) {
    std::map<std::string, QRect> shown;
    for (const forms::Control* control : viewer.Controls()) {
        QWidget* widget = window.WidgetOf(*control);
        // Controls without a widget or hidden from the window are left out, so in read-only mode
        // cmdSave is missing from the map rather than present and hidden.
        if (widget == nullptr || !widget->isVisibleTo(&window)) continue;
        // mapTo gives the position in the window's own pixels, so controls nested in containers
        // are compared in the same coordinates as the window's rect.
        shown[control->Name()] = QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    }
    return shown;
}

TEST(ViewerWindow, EveryControlIsInsideTheWindowAndTheLayoutFollowsItsSize) {
    // Both modes run, because which buttons show depends on whether editing is allowed.
    for (const bool allowEdit : {false, true}) {
        SCOPED_TRACE(allowEdit ? "editable" : "read only");
        testing::DesktopTestHost host;
        xmlviewer::clsXMLViewer viewer;
        viewer.LoadText("<orders><order no=\"1\"/></orders>", allowEdit, forms::vbModeless);
        xmlviewer::frmXMLViewer& form = *viewer.Viewer();
        // Settle lets pending layout and show events run before any geometry is read.
        host.Settle();
        FormWindow& window = *host.person->WindowOf(form);

        const std::map<std::string, QRect> design = ShownControls(window, form);
        ASSERT_TRUE(design.contains("grd") && design.contains("cmdPrint") && design.contains("cmdExit"));
        EXPECT_EQ(design.contains("cmdSave"), allowEdit);
        for (const auto& [name, place] : design)
            EXPECT_TRUE(window.rect().contains(place)) << name << " outside the window " << window.width() << "x"
                                                       << window.height() << ": " << place.x() << "," << place.y()
                                                       << " " << place.width() << "x" << place.height();

        const double width = form.ScaleWidth(), height = form.ScaleHeight();
        form.ClientSize(width * 1.5, height * 1.5);
        host.Settle();
        const std::map<std::string, QRect> larger = ShownControls(window, form);
        // Offsets are measured from the client area's corner, so a control is expected to scale
        // from there: with the grid at (10,40), the corner is (2,32), and a button at x=102 (100
        // in) should land near x=150 in, within 1 pixel.
        const QPoint client = design.at("grd").topLeft() - QPoint(8, 8);  // the grid is 8 px from the corner
        for (const auto& [name, place] : design) {
            SCOPED_TRACE(name);
            const QRect grown = larger.at(name).translated(-client);
            const QRect was = place.translated(-client);
            EXPECT_NEAR(grown.x(), was.x() * 1.5, 1);
            EXPECT_NEAR(grown.y(), was.y() * 1.5, 1);
            EXPECT_NEAR(grown.width(), was.width() * 1.5, 1);
            EXPECT_NEAR(grown.height(), was.height() * 1.5, 1);
            EXPECT_TRUE(window.rect().contains(larger.at(name)));
        }

        // Going back to the first size must give exactly the designed rects, so rounding from the
        // resize may not build up.
        form.ClientSize(width, height);
        host.Settle();
        EXPECT_EQ(ShownControls(window, form), design);
        // The form is unloaded and settled before the next mode's host is made.
        form.Unload();
        host.Settle();
    }
}

}  // namespace
}  // namespace orvex::desktop
