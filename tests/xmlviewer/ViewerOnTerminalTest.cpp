/*
 * Drives clsXMLViewer through a console driver that reads from an empty input stream, so no key is
 * ever pressed, with a virtual clock so AdvanceTime moves time without waiting. One test checks
 * that opening a modal window is refused with InvalidProcedureCall before any window exists, both
 * for LoadFile called with no mode and for LoadText with vbModal. The other follows DocumentShown
 * through a loaded file, a missing file and text that does not parse, each in a modeless window.
 */
#include <functional>
#include <sstream>

#include "platform/forms/ConsoleDriver.h"
#include "tests/support/TestEnvironment.h"
#include "tests/xmlviewer/ViewerTestHost.h"
#include "xmlviewer/clsXMLViewer.h"

namespace orvex::xmlviewer {
namespace {

using orvex::testing::TestEnvironment;

// A host on a terminal: the console driver with nobody typing.
class ViewerOnTerminal : public ::testing::Test {
protected:
    std::shared_ptr<runtime::VirtualClock> clock = std::make_shared<runtime::VirtualClock>();
    // Member order matters: the clock is scoped before application is built, and both streams
    // exist before the driver is given them.
    runtime::ScopedClock scopedClock{clock};
    std::istringstream input;
    std::ostringstream output;
    forms::Application application{std::make_shared<forms::ConsoleDriver>(input, output, false)};
    std::filesystem::path file = TestEnvironment::Scratch() / "orders.xml";
};

TEST_F(ViewerOnTerminal, AModalWindowIsRefusedBeforeAnythingOpens) {
    testing::WriteFile(file, "<orders><order id=\"1\"/></orders>");
    clsXMLViewer viewer;
    for (const auto& open : {std::function<void()>([&] { viewer.LoadFile(file.string()); }),
                             std::function<void()>([&] { viewer.LoadText("<a/>", true, forms::vbModal); })}) {
        const runtime::Error error = testing::RaisedBy(open);
        EXPECT_EQ(error.Number(), runtime::err::InvalidProcedureCall);
        EXPECT_NE(error.Description().find("modal"), std::string::npos) << error.Description();
        EXPECT_EQ(viewer.Viewer(), nullptr);
    }
}

TEST_F(ViewerOnTerminal, AModelessWindowTellsTheHostWhetherItsDocumentWasShown) {
    testing::WriteFile(file, "<orders><order id=\"1\"/></orders>");
    clsXMLViewer viewer;
    EXPECT_FALSE(viewer.DocumentShown()) << "no window yet";
    viewer.LoadFile(file.string(), false, forms::vbModeless);
    EXPECT_TRUE(viewer.DocumentShown());
    EXPECT_TRUE(viewer.Viewer()->Loaded());

    viewer.LoadFile((TestEnvironment::Scratch() / "missing.xml").string(), false, forms::vbModeless);
    EXPECT_FALSE(viewer.DocumentShown());
    // Two virtual seconds are enough for the window that reported the missing file to close on its
    // own, and DocumentShown stays false afterwards.
    application.AdvanceTime(2);
    EXPECT_FALSE(viewer.Viewer()->Loaded()) << "the window closed by itself";
    EXPECT_FALSE(viewer.DocumentShown());

    viewer.LoadText("<not xml", false, forms::vbModeless);
    EXPECT_FALSE(viewer.DocumentShown());
}

}  // namespace
}  // namespace orvex::xmlviewer
