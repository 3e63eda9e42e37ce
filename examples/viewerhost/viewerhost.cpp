// A sample host of the XML viewer: opens an XML file (by default the bundled order document) in a
// viewer window. On a desktop the window stays until the person closes it; on the console the program
// prints what the window shows and closes it again.
//
//   viewerhost [file] [--grid | --text] [--picture PNG]
//
// --grid and --text click the View menu's item first, as a person would (the choice is kept for the
// next window, as the viewer keeps it per user). --picture draws the window into a PNG file and ends,
// on a desktop or Qt's offscreen platform (scripts/readme-pictures.sh). In the window, Ctrl+C copies the
// grid's selection to the desktop's clipboard, as the data grid's CopySelection does.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "datagrid/modules/modGridFunctions.h"
#include "platform/forms/Application.h"
#include "platform/desktop/DesktopDriver.h"
#include "platform/desktop/ProgramDriver.h"
#include "platform/forms/ConsoleDriver.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ErrorText.h"
#include "xmlviewer/clsXMLViewer.h"

namespace {

using orvex::xmlviewer::frmXMLViewer;

// Ctrl+C in the viewer's grid copies its selection.
class CopyKey : public orvex::flexgrid::FlexGridEvents {
public:
    explicit CopyKey(orvex::flexgrid::FlexGridPtr grid) : grid_(std::move(grid)) { grid_->Advise(this); }
    ~CopyKey() override { grid_->Unadvise(this); }
    void KeyDown(int16_t& keyCode, int16_t& shift) override {
        constexpr int16_t KeyC = 67;
        if (keyCode == KeyC && shift == orvex::flexgrid::flexCtrlMask)
            orvex::datagrid::modGridFunctions::CopySelectionToClipboard(*grid_, orvex::flexgrid::flexcpTextDisplay, false);
    }

private:
    orvex::flexgrid::FlexGridPtr grid_;  // kept alive until the sink is detached
};

// The rows, written in pieces of about a megabyte.
void PrintGrid(const orvex::flexgrid::FlexGrid& grid) {
    std::string lines;
    for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) {
        lines.append(static_cast<size_t>(2 * grid.RowOutlineLevel(row)), ' ');
        lines += grid.CellText(row, 0);
        if (!grid.IsSubtotal(row)) (lines += " = ") += grid.CellText(row, 1);
        lines += '\n';
        if (lines.size() >= (1u << 20)) {
            std::cout << lines;
            lines.clear();
        }
    }
    std::cout << lines;
}

// The text without its carriage returns, written from the window's own text: a copy of a large
// document's text would count twice in the memory of the program.
void PrintText(std::string_view text) {
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\r', at), text.size());
        std::cout.write(text.data() + at, static_cast<std::streamsize>(end - at));
        at = end + 1;
    }
    std::cout << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    // The sample document, where the build and the installation put it beside the program's folder.
    std::error_code noProgram;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", noProgram);
    std::string file = (program.parent_path().parent_path() / "share" / "orvex" / "documents" / "orders.xml").string();
    std::string view;
    std::string picture;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--grid" || argument == "--text") {
            view = argument.substr(2);
        } else if (argument == "--picture" && i + 1 < argc) {
            picture = argv[++i];
        } else if (argument.starts_with("--")) {
            std::cerr << "usage: viewerhost [file] [--grid | --text] [--picture PNG]\n";
            return 2;
        } else {
            file = argument;
        }
    }
    try {
        std::shared_ptr<orvex::forms::Driver> person = orvex::desktop::ProgramDriver();
        orvex::forms::Application application(person);
        orvex::xmlviewer::clsXMLViewer viewer;
        viewer.LoadFile(file, false, orvex::forms::vbModeless);
        frmXMLViewer& window = *viewer.Viewer();
        const auto chooseView = [&] {
            if (view == "grid") window.PersonClick("mnuViewAsGrid");
            if (view == "text") window.PersonClick("mnuViewAsText");
        };
        if (auto* desktop = dynamic_cast<orvex::desktop::DesktopDriver*>(person.get())) {
            chooseView();
            if (!picture.empty()) {
                desktop->SavePicture(application, window, picture);
                return 0;
            }
            // On a desktop the person reads the window (or the message of a document that cannot be
            // shown, whose window closes by itself) and closes it.
            const CopyKey copy(window.grd.Grid());
            application.Run();
            return 0;
        }
        // A document that cannot be shown closes its window a moment after it opened.
        application.AdvanceTime(2);
        if (!window.Loaded()) {
            std::cerr << "viewerhost: nothing to show in " << file << '\n';
            return 1;
        }
        chooseView();

        std::cout << "[" << window.Caption() << "]\n";
        if (window.mnuViewAsGrid.Checked()) {
            std::cout << "View: As Grid\n";
            PrintGrid(window.Grid());
        } else {
            std::cout << "View: As Text\n";
            PrintText(window.txtXML.Text());
        }
        window.Unload();
    } catch (const orvex::runtime::Error& error) {
        std::cerr << "viewerhost: " << orvex::runtime::ErrorText(error) << '\n';
        return 1;
    }
    return 0;
}
