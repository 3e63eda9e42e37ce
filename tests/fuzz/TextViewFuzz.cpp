// The viewer's text view: the bytes of a file opened in the text view, and the xml of the document the
// grid view shows, indented as it is written. Whatever the input, the text view shows a document exactly
// when the grid view does, both ways to it give the same text (that of indenting the whole xml), and
// that text is a document whose own text view is the text again: nothing the view writes is lost or
// changed by reading it back.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/xml/DOMDocument.h"
#include "tests/fuzz/FuzzMachine.h"
#include "xmlviewer/frmXMLViewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using orvex::fuzz::FuzzMachine;
    using orvex::xml::DOMDocument40;
    using orvex::xmlviewer::frmXMLViewer;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DOMDocument40 document;
    const bool loads = document.loadBytes(bytes);
    const std::optional<std::string> opened = frmXMLViewer::FormatXMLFile(bytes);
    FuzzMachine::Check(opened.has_value() == loads, "the text view opens a file exactly when the grid view does");
    if (!loads) return 0;
    FuzzMachine::Check(*opened == frmXMLViewer::FormatXMLText(document.xml()),
                       "opening a file in the text view shows the loaded document's xml indented");
    FuzzMachine::Check(frmXMLViewer::FormatXMLDocument(document) == opened,
                       "switching to the text view from the grid view shows what opening the file in it shows");
    DOMDocument40 shown;
    FuzzMachine::Check(shown.loadXML(*opened), "the text view is a document");
    FuzzMachine::Check(frmXMLViewer::FormatXMLText(shown.xml()) == *opened, "the text view reads back to itself");
    return 0;
}
