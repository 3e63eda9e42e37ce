#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Constants.h"
#include "xmlviewer/frmXMLViewer.h"

namespace orvex::xmlviewer {

// The events of the viewer class to its host.
class clsXMLViewerEvents {
public:
    virtual ~clsXMLViewerEvents() = default;
    // The window's Save asks before anything is written. ChangedXML is the XML of the view on screen;
    // the host may replace it (the viewer then writes the host's text) or set Cancel to True, which
    // closes the window without writing.
    virtual void SaveRequested(std::string& /*ChangedXML*/, bool& /*Cancel*/) {}
};

// The XML viewer as its host sees it: each call opens a new viewer window for an XML file or text,
// modal by default (the call returns when the window has closed). The class keeps only the window it
// opened last and passes that window's SaveRequested on to the host. A document that cannot be shown
// closes its window again at once without an error; DocumentShown tells the host whether it was shown.
// A terminal (the console driver) cannot show a modal window: there LoadFile and LoadText refuse
// vbModal with error 5 before opening anything, and a host opens the viewer modeless and reads its window.
class clsXMLViewer : private frmXMLViewerEvents {
public:
    clsXMLViewer() = default;
    ~clsXMLViewer() override;
    clsXMLViewer(const clsXMLViewer&) = delete;
    clsXMLViewer& operator=(const clsXMLViewer&) = delete;

    // The host that receives SaveRequested (one at a time; nullptr for none).
    void Advise(clsXMLViewerEvents* sink) { events_ = sink; }

    // An empty name or text shows the "Open XML File" dialog first. ModalSetting is the forms
    // runtime's show mode: vbModal (1) or vbModeless (0).
    void LoadFile(const std::string& XMLFileName = {}, bool AllowEdit = false, int16_t ModalSetting = forms::vbModal);
    void LoadText(const std::string& XMLText = {}, bool AllowEdit = false, int16_t ModalSetting = forms::vbModal);

    // True when the window opened last showed its document (also after it closed); False when it could
    // not (no file chosen, a file or text that cannot be shown) or no window was opened.
    bool DocumentShown() const { return frmViewer && frmViewer->DocumentShown(); }

    // The window opened last, or nullptr.
    const std::shared_ptr<frmXMLViewer>& Viewer() const { return frmViewer; }

private:
    // Error 5 for a modal window under the console driver, which has no window to wait on.
    static void RefuseModalOnTerminal(int16_t ModalSetting);
    void CreateViewer();
    void ShowViewer(bool AllowEdit, int16_t ModalSetting);
    void SaveRequested(std::string& ChangedXML, bool& Cancel) override;

    std::shared_ptr<frmXMLViewer> frmViewer;
    clsXMLViewerEvents* events_ = nullptr;
};

}  // namespace orvex::xmlviewer
