#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/flexgrid/FlexGridControl.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/suite/ProgressBar.h"
#include "platform/suite/Resizer.h"
#include "platform/xml/DOMAttributeKeys.h"
#include "platform/xml/DOMDocument.h"
#include "xmlviewer/PackedBytes.h"

namespace orvex::xmlviewer {

// What the viewer window tells its owner.
class frmXMLViewerEvents {
public:
    virtual ~frmXMLViewerEvents() = default;
    // Raised by Save before anything is written: ChangedXML is the XML of the view on screen and may
    // be replaced; Cancel set to True stops the writing and closes the window.
    virtual void SaveRequested(std::string& /*ChangedXML*/, bool& /*Cancel*/) {}
};

// The viewer window: an XML file or text shown as an outline grid (one row per element, one per
// attribute) or as indented text, with a View menu to switch, Print for the grid and, when editing is
// allowed, Save. The document is loaded at the first activation; a document that cannot be shown
// closes the window again at once, without a message.
class frmXMLViewer : public forms::Form, private flexgrid::FlexGridEvents {
public:
    frmXMLViewer();
    ~frmXMLViewer() override;

    // Set by the owner before the window is shown.
    std::string XMLFileName;
    bool AllowEdit = false;
    // The XML as text: the document's xml after a file parsed (made from the file's bytes, kept packed,
    // when first asked for, so that opening a file serialises nothing), the file's raw text after the
    // fallback, or the text handed over.
    const std::string& XMLText();
    void XMLText(std::string Text);
    // The parsed document (none after the raw-text fallback or a failed reparse) and the time of day
    // the current grid build began.
    std::shared_ptr<xml::DOMDocument40> Document;
    double StartTime = 0;

    // The owner that receives SaveRequested (none: Save goes straight to the file dialog).
    void Advise(frmXMLViewerEvents* sink) { events_ = sink; }
    void Unadvise(frmXMLViewerEvents* sink);

    // True once the window has shown its document; False before, and after a load that failed (the
    // window then closes by itself).
    bool DocumentShown() const { return documentShown_; }

    flexgrid::FlexGridControl grd;
    forms::TextBox txtXML;
    forms::CommandButton cmdSave;
    forms::CommandButton cmdPrint;
    forms::CommandButton cmdExit;
    suite::ProgressBar prg;
    forms::Timer tmrUnload;
    suite::Resizer Resizer1;
    forms::Menu mnuView;
    forms::Menu mnuViewAsGrid;
    forms::Menu mnuViewAsText;

    flexgrid::FlexGrid& Grid() const { return *grd.Grid(); }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_Resize() override;

    // The document layer.
    bool LoadDocumentFile(const std::string& FileName);
    bool LoadRawFile(const std::string& FileName);
    bool LoadDocumentText(const std::string& Text);
    void LoadGridFromDocument();
    // The rows of an element and of every element below it, in document order, each generation one
    // outline level deeper; room for all of them is made in the grid first.
    // BoldNames: column 0 of each row is bold as the row is added, as LoadGridFromDocument makes it.
    void LoadGridNode(const std::shared_ptr<xml::DOMNode>& Element, int16_t Level, bool BoldNames = false);
    // The start time of day plus the time the whole build takes at the pace so far.
    static double EstimateFinishTime(double Start, int32_t Total, int32_t Done);
    // The text indented by elements, without XML declaration; unchanged when it does not parse.
    static std::string FormatXMLText(const std::string& Text);
    // What FormatXMLText gives for the xml of the document a file loads as, made straight from the file's
    // bytes without the tree; nullopt when the bytes do not load as a document.
    static std::optional<std::string> FormatXMLFile(std::string_view Bytes);
    // What FormatXMLText gives for the document's xml when that indents, made as the xml is written, so
    // that the unindented text is never held whole; nullopt when the xml does not parse.
    static std::optional<std::string> FormatXMLDocument(const xml::DOMDocument& Document);
    // The XML of the view on screen (an open cell edit committed first); error 1 with neither view.
    std::string GetCurrentXML();

    // The view.
    void RefreshView();
    void RefreshView(const std::string& XML);
    void UpdateViewControls();
    void SwitchView(forms::Menu& Target, forms::Menu& Other);

    // The edit test: the row and column are shown, the row has a height, and the cell carries neither
    // the dead back colour nor the protected fore colour.
    static bool IsGridCellEditable(const flexgrid::FlexGrid& Grid, int32_t Row, int32_t Col);
    static bool CancelIfCellProtected(const flexgrid::FlexGrid& Grid, int32_t Row, int32_t Col, bool& Cancel);

private:
    // The styles of the rows of one outline level: its back colour, that with the protected fore colour,
    // and that in bold once a name of the level was made bold.
    struct LevelStyles {
        uint32_t Open = 0;
        uint32_t Protected = 0;
        std::optional<uint32_t> Bold;
    };

    // The rows of one element: its name, then one per attribute, which holds the attribute's key (Keys
    // serves as room for them).
    void LoadGridRows(const xml::DOMNode& Element, int16_t Level, std::vector<uint64_t>& Keys, bool BoldNames);
    // Leaves the grid with its fixed rows only, and lets go of the attributes its rows named.
    void ClearGridRows();
    // Appends a row as AddGridRow does, its cells protected from column 0 to ProtectedTo, in one style
    // write per run of equal cells, and with BoldName its name in column 0 bold.
    void AddRow(const std::string& Text, int16_t Level, bool IsSubtotal, int32_t ProtectedTo, bool BoldName);
    LevelStyles& StylesOfLevel(int16_t Level);
    // Fills the checked view; the text view with the text Indented gives.
    void FillView(const std::function<std::string()>& Indented);
    static void CheckMenuPair(forms::Menu& On, forms::Menu& Off);
    // Commits a cell edit that is open in the grid.
    void FinishGridEdit();
    void StoreViewSettings();
    void ReadViewSettings();
    std::string ShowOpenDialog();
    std::string ShowSaveDialog();
    void cmdSave_Click();
    void cmdPrint_Click();
    void tmrUnload_Timer();

    // Grid events.
    void BeforeEdit(int32_t Row, int32_t Col, bool& Cancel) override;
    void AfterEdit(int32_t Row, int32_t Col) override;
    void KeyPressEdit(int32_t Row, int32_t Col, int16_t& KeyAscii) override;

    frmXMLViewerEvents* events_ = nullptr;
    std::string xmlText_;
    // The bytes of the file that parsed last, packed, until XMLText is first asked for or replaced.
    std::optional<PackedBytes> fileBytes_;
    // The file's indented text, made while loading it for the text view, until the view shows it.
    std::optional<std::string> indentedFile_;
    std::vector<std::optional<LevelStyles>> levelStyles_;
    // The attributes the grid's rows name, and through them their tree; none while the grid has no rows.
    std::shared_ptr<xml::DOMAttributeKeys> attributeKeys_;
    bool activated_ = false;
    bool documentShown_ = false;
};

}  // namespace orvex::xmlviewer
