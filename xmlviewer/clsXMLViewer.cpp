/*
 * Opens viewer windows for a host: LoadFile and LoadText refuse a modal show under the console
 * driver, replace any earlier window with a new one, give it the file name or text, then show it.
 * The object listens only to the window it holds and forwards that window's SaveRequested to the
 * advised host.
 */
#include "xmlviewer/clsXMLViewer.h"

#include "platform/forms/Application.h"
#include "platform/forms/ConsoleDriver.h"
#include "platform/runtime/Error.h"

namespace orvex::xmlviewer {

clsXMLViewer::~clsXMLViewer() {
    // A modeless window stays open by itself; it no longer reports to this object.
    if (frmViewer) frmViewer->Unadvise(this);
}

void clsXMLViewer::CreateViewer() {
    // The old window is unadvised before being replaced, so one still open modeless no longer
    // calls back here.
    if (frmViewer) frmViewer->Unadvise(this);
    frmViewer = std::make_shared<frmXMLViewer>();
    frmViewer->Advise(this);
}

void clsXMLViewer::RefuseModalOnTerminal(int16_t ModalSetting) {
    forms::Application* application = forms::Application::CurrentOrNull();
    // Modeless shows, a missing application or any non-console driver pass without error.
    if (ModalSetting != forms::vbModal || !application ||
        !dynamic_cast<forms::ConsoleDriver*>(&application->Person())) {
        return;
    }
    runtime::Raise(runtime::err::InvalidProcedureCall,
                   "A terminal cannot show the XML viewer as a modal window: open it modeless (vbModeless) "
                   "and read its window.");
}

void clsXMLViewer::LoadFile(const std::string& XMLFileName, bool AllowEdit, int16_t ModalSetting) {
    // The check runs first, so nothing is created when it raises.
    RefuseModalOnTerminal(ModalSetting);
    CreateViewer();
    frmViewer->XMLFileName = XMLFileName;
    ShowViewer(AllowEdit, ModalSetting);
}

void clsXMLViewer::LoadText(const std::string& XMLText, bool AllowEdit, int16_t ModalSetting) {
    RefuseModalOnTerminal(ModalSetting);
    CreateViewer();
    frmViewer->XMLText(XMLText);
    ShowViewer(AllowEdit, ModalSetting);
}

void clsXMLViewer::ShowViewer(bool AllowEdit, int16_t ModalSetting) {
    // The window stays alive while it is shown, even when a handler makes this object move on.
    std::shared_ptr<frmXMLViewer> viewer = frmViewer;
    viewer->AllowEdit = AllowEdit;
    viewer->Show(ModalSetting);
}

void clsXMLViewer::SaveRequested(std::string& ChangedXML, bool& Cancel) {
    // With no host advised, ChangedXML and Cancel stay as the window passed them.
    if (events_) events_->SaveRequested(ChangedXML, Cancel);
}

}  // namespace orvex::xmlviewer
