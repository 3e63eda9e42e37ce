#include "xmlviewer/frmXMLViewer.h"

#include "datagrid/modules/modGridFunctions.h"
#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/Settings.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/FreedMemory.h"
#include "platform/suite/GridPrinter.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Paths.h"
#include "platform/win32/ShellFolders.h"
#include "platform/win32/TextFileWriter.h"
#include "platform/xml/DOMAttribute.h"
#include "platform/xml/DOMElementWalk.h"
#include "platform/xml/DOMNodeList.h"
#include "platform/xml/LoadedContentFilter.h"
#include "platform/xml/MXXMLWriter.h"
#include "platform/xml/SAXXMLReader.h"
#include "platform/xml/SafeParser.h"
#include "xmlviewer/clsCommonDialog.h"
#include "xmlviewer/modFolderFunctions.h"
#include "xmlviewer/modFormFunctions.h"
#include "xmlviewer/modScreenPos.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orvex::xmlviewer {
namespace {

using flexgrid::FlexGrid;
namespace look = datagrid::modSetGridDefaultColor;

constexpr const char* Title = "XMLViewer";
constexpr const char* XMLFilter = "XML Files (*.xml)|*.xml";
// OFN_OVERWRITEPROMPT, OFN_HIDEREADONLY, OFN_EXPLORER and OFN_LONGNAMES.
constexpr int32_t SaveDialogFlags = 0x280006;

std::string DesktopFolder() {
    int32_t folder = win32::CSIDL_DESKTOP;
    return modFolderFunctions::GetSpecialFolderPath(folder);
}

// The chosen file of a dialog that has closed, or the empty text when none was chosen. A dialog that
// failed is reported to the person and counts as cancelled.
std::string ChosenFile(clsCommonDialog& dialog, void (*show)(clsCommonDialog&)) {
    try {
        show(dialog);
    } catch (const runtime::Error& error) {
        forms::MsgBox(error.Description(), forms::vbOKOnly + forms::vbExclamation, Title);
        return {};
    }
    return dialog.FileName().empty() || dialog.CancelPressed() ? std::string() : dialog.FileName();
}

// A stored "True" or "False" of a View item; text that is no Boolean counts as missing.
std::optional<bool> StoredBoolean(const std::string& section, const std::string& key) {
    std::string text = forms::GetSetting(modScreenPos::SettingsApp, section, key, {});
    if (text.empty()) return std::nullopt;
    try {
        return runtime::CBool(runtime::Variant(text));
    } catch (const runtime::Error&) {
        return std::nullopt;
    }
}

// Seconds since midnight of a time of day, to the nearest second.
int64_t SecondsOfDay(double time) { return std::llround(time * 86400.0); }

}  // namespace

frmXMLViewer::frmXMLViewer()
    : Form("frmXMLViewer"),
      grd(*this, "grd"),
      txtXML(*this, "txtXML"),
      cmdSave(*this, "cmdSave", "&Save"),
      cmdPrint(*this, "cmdPrint", "&Print"),
      cmdExit(*this, "cmdExit", "E&xit"),
      prg(*this, "prg"),
      tmrUnload(*this, "tmrUnload", 1, false),
      Resizer1(*this, "Resizer1"),
      mnuView(*this, "mnuView", "&View"),
      mnuViewAsGrid(*this, "mnuViewAsGrid", "As &Grid", &mnuView),
      mnuViewAsText(*this, "mnuViewAsText", "As &Text", &mnuView) {
    Caption(Title);
    // The designed window holds its controls: 7290 x 8715 inside the border, caption and menu bar.
    ClientSize(7290, 8715);

    grd.Extender().Move(120, 120, 7095, 7575);
    grd.Extender().Visible(false);
    FlexGrid& grid = Grid();
    grid.Cols(2);
    grid.FixedRows(1);
    grid.FixedCols(1);
    grid.ColWidth(0, 2820);
    grid.ColWidth(1, 960);
    grid.ExtendLastCol(true);
    grid.Editable(flexgrid::flexEDKbdMouse);
    grid.OutlineBar(flexgrid::flexOutlineBarComplete);
    grid.AllowUserResizing(flexgrid::flexResizeBoth);
    grid.Advise(this);

    txtXML.Move(120, 120, 7095, 7575);
    txtXML.Visible(false);
    txtXML.MultiLine(true);
    txtXML.ScrollBars(forms::vbBoth);
    txtXML.Locked(true);
    txtXML.Font(std::make_shared<runtime::StdFont>("Tahoma", 11.25));
    txtXML.OnChange = [this] { cmdSave.Enabled(true); };

    cmdSave.Move(120, 7320, 7095, 345);
    cmdSave.Visible(false);
    cmdSave.Enabled(false);
    cmdSave.Cancel(true);
    cmdSave.OnClick = [this] { cmdSave_Click(); };
    cmdPrint.Move(120, 7800, 7095, 345);
    cmdPrint.OnClick = [this] { cmdPrint_Click(); };
    cmdExit.Move(120, 8280, 7095, 345);
    cmdExit.OnClick = [this] { Unload(); };

    prg.Move(2640, 3840, 1935, 345);
    prg.Visible(false);
    prg.Text({});
    prg.Font(std::make_shared<runtime::StdFont>("MS Sans Serif", 8.25));
    prg.Max(10);
    prg.Value(0);
    prg.BackColor(0x8000000Fu);
    prg.ForeColor(0x00FF00u);
    prg.TextColor(0x80000012u);
    prg.ShowPercentage(true);
    prg.Alignment(2);

    tmrUnload.OnTimer = [this] { tmrUnload_Timer(); };
    mnuViewAsGrid.OnClick = [this] { SwitchView(mnuViewAsGrid, mnuViewAsText); };
    mnuViewAsText.OnClick = [this] { SwitchView(mnuViewAsText, mnuViewAsGrid); };
}

frmXMLViewer::~frmXMLViewer() { Grid().Unadvise(this); }

void frmXMLViewer::Unadvise(frmXMLViewerEvents* sink) {
    if (events_ == sink) events_ = nullptr;
}

// ---- window life ----

void frmXMLViewer::Form_Load() {
    look::SetGridDefaultColor(Grid(), true);
    forms::ControlExtender& grid = grd.Extender();
    if (AllowEdit) {
        cmdSave.Visible(true);
        grid.Height(grid.Height() - (cmdPrint.Top() - cmdSave.Top()));
    }
    txtXML.Height(grid.Height());
    Grid().Font(std::make_shared<runtime::StdFont>(*txtXML.Font()));
}

void frmXMLViewer::Form_Activate() {
    if (activated_) return;
    activated_ = true;
    ReadViewSettings();

    bool ok = false;
    if (!xmlText_.empty()) {
        ok = LoadDocumentText(xmlText_);
    } else {
        if (XMLFileName.empty()) XMLFileName = ShowOpenDialog();
        if (!XMLFileName.empty()) {
            Caption(Caption() + " - " + XMLFileName);
            std::string fileName = XMLFileName;
            ok = LoadDocumentFile(fileName) || LoadRawFile(fileName);
        }
    }
    documentShown_ = ok;
    if (ok) {
        RefreshView();
        cmdSave.Enabled(false);
        modScreenPos::RestoreFormPosition(*this, false, true, true, true, false);
    } else {
        tmrUnload.Enabled(true);
    }
}

void frmXMLViewer::Form_QueryUnload(int16_t& Cancel, int16_t /*UnloadMode*/) {
    if (cmdSave.Visible()) modFormFunctions::ConfirmDiscardChanges(cmdSave, Cancel);
}

void frmXMLViewer::Form_Unload(int16_t& /*Cancel*/) { modScreenPos::SaveFormPosition(*this); }

void frmXMLViewer::Form_Resize() {
    forms::ControlExtender& grid = grd.Extender();
    if (grid.Visible()) {
        txtXML.Height(grid.Height());
    } else {
        grid.Height(txtXML.Height());
    }
}

void frmXMLViewer::tmrUnload_Timer() {
    tmrUnload.Enabled(false);
    Unload();
}

// ---- the document layer ----

const std::string& frmXMLViewer::XMLText() {
    if (fileBytes_) {
        xml::DOMDocument40 document;
        document.loadBytes(fileBytes_->Unpack());
        xmlText_ = document.xml();
        fileBytes_.reset();
    }
    return xmlText_;
}

void frmXMLViewer::XMLText(std::string Text) {
    xmlText_ = std::move(Text);
    fileBytes_.reset();
    indentedFile_.reset();
}

bool frmXMLViewer::LoadDocumentFile(const std::string& FileName) {
    Document = std::make_shared<xml::DOMDocument40>();
    XMLFileName = FileName;
    std::optional<std::string> bytes;
    try {
        bytes = xml::SafeParser::ReadFile(win32::Paths::ToLinux(XMLFileName).string());
    } catch (const runtime::Error&) {
        // a path this machine cannot name is no document
    }
    if (!bytes) return false;
    // The text view indents the file straight from its bytes; the tree is built when the grid needs it.
    std::optional<std::string> indented;
    const bool loaded = mnuViewAsText.Checked() ? (indented = FormatXMLFile(*bytes)).has_value()
                                                : Document->loadBytes(*bytes);
    if (loaded) {
        XMLText({});
        fileBytes_.emplace(*bytes);
        indentedFile_ = std::move(indented);
    }
    return loaded;
}

bool frmXMLViewer::LoadRawFile(const std::string& FileName) {
    Document.reset();
    XMLFileName = FileName;
    try {
        XMLText(runtime::FromCodePage(win32::FileSystem::ReadAllBytes(XMLFileName)));
    } catch (const runtime::Error&) {
        return false;
    }
    return true;
}

bool frmXMLViewer::LoadDocumentText(const std::string& Text) {
    Document = std::make_shared<xml::DOMDocument40>();
    XMLText(Text);
    return Document->loadXML(xmlText_);
}

void frmXMLViewer::LoadGridFromDocument() {
    StartTime = runtime::Time().Serial;
    FlexGrid& grid = Grid();
    // The level colours are read again for every build.
    levelStyles_.clear();
    if (Document) prg.Start(Document->selectNodes("//*")->length(), &cmdExit);
    ClearGridRows();
    if (!Document) {
        forms::MsgBox("No valid document to load.", forms::vbOKOnly, Title);
    } else {
        // Column 0 of every data row is bold: each row is made so as it is added, where a pass over all of
        // them at the end would make every row's cells anew.
        if (auto root = Document->documentElement()) LoadGridNode(root, 0, true);
        if (grid.Rows() == grid.FixedRows()) forms::MsgBox("Nothing to see here.", forms::vbOKOnly, Title);
    }
    prg.Visible(false);
}

void frmXMLViewer::LoadGridNode(const std::shared_ptr<xml::DOMNode>& Element, int16_t Level, bool BoldNames) {
    // Only elements get a node object, when their rows are made; the text between them gets none. The
    // grid makes room for every row first: an element's own and one for each of its attributes.
    int32_t rows = 0;
    for (xml::DOMElementWalk walk(*Element); !walk.Done(); walk.Next()) rows += 1 + walk.AttributeCount();
    Grid().ReserveRows(Grid().Rows() + rows);
    if (!attributeKeys_) {
        // An attribute row holds its attribute's key; reading its RowData makes the attribute's node.
        attributeKeys_ = std::make_shared<xml::DOMAttributeKeys>();
        Grid().RowDataSource([keys = attributeKeys_](uint64_t key) { return runtime::Variant(keys->Node(key)); });
    }
    std::vector<uint64_t> keys;
    for (xml::DOMElementWalk walk(*Element); !walk.Done(); walk.Next()) {
        LoadGridRows(*walk.Element(), static_cast<int16_t>(Level + walk.Depth()), keys, BoldNames);
    }
}

void frmXMLViewer::LoadGridRows(const xml::DOMNode& Element, int16_t Level, std::vector<uint64_t>& Keys,
                                bool BoldNames) {
    FlexGrid& grid = Grid();
    const int32_t done = prg.Value() + 1;
    prg.Value(done);
    if (done % 100 == 0) {
        double finish = EstimateFinishTime(StartTime, prg.Max(), done);
        prg.Text("Rows: " + std::to_string(grid.Rows()) + " | Loading Node: " + std::to_string(done) + " of " +
                 std::to_string(prg.Max()) + " | ETA:" + runtime::DateText(finish));
    }

    const int32_t lastCol = grid.Cols() - 1;
    AddRow(Element.nodeName(), Level, true, lastCol, BoldNames);
    const auto childLevel = static_cast<int16_t>(Level + 1);
    Keys.clear();
    attributeKeys_->AddKeysOf(Element, Keys);
    for (const uint64_t key : Keys) {
        // The text of an attribute is read as it is, without a Variant between.
        const xml::DOMAttribute attribute = attributeKeys_->Attribute(key);
        const std::string value = attribute.value();
        AddRow(attribute.baseName() + '\t' + value, childLevel, false, AllowEdit ? 0 : lastCol, BoldNames);
        const int32_t row = grid.Rows() - 1;
        // A TAB inside the value would end the value cell early: the cell gets the whole value.
        if (value.find('\t') != std::string::npos) grid.TextMatrix(row, 1, value);
        grid.RowDataKey(row, key);
    }
}

void frmXMLViewer::ClearGridRows() {
    Grid().Rows(Grid().FixedRows());
    Grid().RowDataSource({});
    attributeKeys_.reset();
}

void frmXMLViewer::AddRow(const std::string& Text, int16_t Level, bool IsSubtotal, int32_t ProtectedTo,
                          bool BoldName) {
    FlexGrid& grid = Grid();
    const int32_t row = grid.Rows();
    grid.AddItem(Text, row);
    grid.RowOutlineLevel(row, Level);
    grid.IsSubtotal(row, IsSubtotal);
    LevelStyles& styles = StylesOfLevel(Level);
    grid.CellStyleIndex(row, 0, row, ProtectedTo, styles.Protected);
    if (ProtectedTo < grid.Cols() - 1) grid.CellStyleIndex(row, ProtectedTo + 1, row, grid.Cols() - 1, styles.Open);
    if (!BoldName) return;
    if (styles.Bold) {
        grid.CellStyleIndex(row, 0, row, 0, *styles.Bold);
    } else {
        // The grid makes the level's first name bold; the names after it take the style it made.
        grid.SetCell(flexgrid::flexcpFontBold, row, 0, row, 0, runtime::Variant(true));
        styles.Bold = grid.CellStyleIndex(row, 0);
    }
}

frmXMLViewer::LevelStyles& frmXMLViewer::StylesOfLevel(int16_t Level) {
    const auto index = static_cast<size_t>(std::max<int16_t>(Level, 0));
    if (index >= levelStyles_.size()) levelStyles_.resize(index + 1);
    std::optional<LevelStyles>& styles = levelStyles_[index];
    if (!styles) {
        // The grid has an outline bar: AddGridRow colours a whole row by its level.
        flexgrid::CellStyle style;
        style.BackColor = datagrid::modGridFunctions::GridRowColor(Level, true);
        const uint32_t open = Grid().InternStyle(style);
        style.ForeColor = look::ForeColorProtected;
        styles = LevelStyles{open, Grid().InternStyle(style), std::nullopt};
    }
    return *styles;
}

double frmXMLViewer::EstimateFinishTime(double Start, int32_t Total, int32_t Done) {
    // Negative once the clock has passed midnight since the start.
    const int64_t elapsed = SecondsOfDay(runtime::Time().Serial) - SecondsOfDay(Start);
    // The product is taken in 64 bits: a long build of a large document leaves the 32-bit range.
    const double seconds = std::nearbyint(static_cast<double>(elapsed * Total) / Done);
    return Start + seconds / 86400.0;
}

namespace {

// The writer's output after the parse, indented by elements and without declaration; nullopt when the
// parse fails.
std::optional<std::string> Indented(const std::function<void(xml::SAXXMLReader&, std::shared_ptr<xml::SAXContentHandler>)>& parse) {
    xml::SAXXMLReader40 reader;
    auto writer = std::make_shared<xml::MXXMLWriter40>();
    writer->indent(true);
    writer->omitXMLDeclaration(true);
    try {
        parse(reader, writer);
    } catch (const runtime::Error&) {
        return std::nullopt;
    }
    return writer->TakeOutput();
}

}  // namespace

std::string frmXMLViewer::FormatXMLText(const std::string& Text) {
    return Indented([&](xml::SAXXMLReader& reader, std::shared_ptr<xml::SAXContentHandler> writer) {
               reader.contentHandler(std::move(writer));
               reader.parse(Text);
           })
        .value_or(Text);
}

std::optional<std::string> frmXMLViewer::FormatXMLDocument(const xml::DOMDocument& Document) {
    return Indented([&](xml::SAXXMLReader& reader, std::shared_ptr<xml::SAXContentHandler> writer) {
        reader.contentHandler(std::move(writer));
        reader.beginPieces();
        Document.WriteXml([&](std::string_view piece) { reader.parsePiece(piece); });
        reader.endPieces();
    });
}

std::optional<std::string> frmXMLViewer::FormatXMLFile(std::string_view Bytes) {
    // The parser bounds the expansion of entities otherwise when it builds a tree than when it reports
    // to handlers: a document that declares entities of its own is indented through its tree, so that it
    // loads or fails as in the grid view.
    struct EntitiesDeclared {};
    struct TreeForEntities : xml::SAXDeclHandler {
        void internalEntityDecl(std::string_view, std::string_view) override { throw EntitiesDeclared{}; }
    };
    try {
        return Indented([&](xml::SAXXMLReader& reader, std::shared_ptr<xml::SAXContentHandler> writer) {
            auto filter = std::make_shared<xml::LoadedContentFilter>(std::move(writer));
            reader.contentHandler(filter);
            reader.lexicalHandler(filter);
            reader.declHandler(std::make_shared<TreeForEntities>());
            reader.parseBytes(Bytes);
        });
    } catch (const EntitiesDeclared&) {
        xml::DOMDocument40 document;
        if (!document.loadBytes(Bytes)) return std::nullopt;
        return FormatXMLText(document.xml());
    }
}

void frmXMLViewer::FinishGridEdit() {
    if (Grid().EditWindow() != 0) {
        bool cancel = false;
        Grid().FinishEditing(cancel);
    }
}

std::string frmXMLViewer::GetCurrentXML() {
    if (mnuViewAsGrid.Checked()) {
        FinishGridEdit();
        // Without a document (a file shown as its raw text) the grid view stands for that text.
        return Document ? Document->xml() : XMLText();
    }
    if (mnuViewAsText.Checked()) return txtXML.Text();
    runtime::Raise(1, "Unknown view mode.");
}

// ---- the view ----

void frmXMLViewer::RefreshView() {
    FillView([this] {
        std::optional<std::string> indented = std::exchange(indentedFile_, std::nullopt);
        return indented ? std::move(*indented) : FormatXMLText(XMLText());
    });
}

void frmXMLViewer::RefreshView(const std::string& XML) {
    FillView([&] { return FormatXMLText(XML); });
}

void frmXMLViewer::FillView(const std::function<std::string()>& Indented) {
    if (mnuViewAsGrid.Checked()) {
        LoadGridFromDocument();
    } else if (mnuViewAsText.Checked()) {
        txtXML.Text(Indented());
    }
    UpdateViewControls();
}

void frmXMLViewer::UpdateViewControls() {
    cmdPrint.Enabled(mnuViewAsGrid.Checked());
    grd.Extender().Visible(mnuViewAsGrid.Checked());
    txtXML.Visible(mnuViewAsText.Checked());
    txtXML.Locked(!AllowEdit);
}

void frmXMLViewer::CheckMenuPair(forms::Menu& On, forms::Menu& Off) {
    On.Checked(true);
    Off.Checked(false);
}

void frmXMLViewer::SwitchView(forms::Menu& Target, forms::Menu& Other) {
    if (!Target.Checked()) {
        const bool leavingGrid = mnuViewAsGrid.Checked();
        if (leavingGrid) FinishGridEdit();
        const bool saveEnabled = cmdSave.Enabled();
        MousePointer(forms::vbHourglass);
        // The grid is hidden in the text view and built anew when it shows again: its rows go first, and
        // with them the attributes they name, before the tree is written out as text; their memory goes
        // back to the system at once, so that the text does not count beside it.
        if (leavingGrid) {
            ClearGridRows();
            runtime::ReturnFreedMemory();
        }
        // The tree the grid showed is the document its text is written from: when that text indents, the
        // tree stays as it is, and the text is indented as it is written. Any other text, and one that
        // does not parse, is parsed into a new tree.
        std::optional<std::string> indented;
        if (leavingGrid && Document) indented = FormatXMLDocument(*Document);
        const std::string xml = indented ? std::string() : GetCurrentXML();
        CheckMenuPair(Target, Other);
        if (!indented) {
            if (!Document) Document = std::make_shared<xml::DOMDocument40>();
            if (!Document->loadXML(xml)) {
                forms::MsgBox("Failed to parse XML.", forms::vbOKOnly, "Error");
                if (mnuViewAsGrid.Checked()) CheckMenuPair(mnuViewAsText, mnuViewAsGrid);
                Document.reset();
            }
        }
        FillView([&] { return indented ? std::move(*indented) : FormatXMLText(xml); });
        MousePointer(forms::vbDefault);
        cmdSave.Enabled(saveEnabled);
    }
    StoreViewSettings();
}

void frmXMLViewer::ReadViewSettings() {
    const std::string section = modScreenPos::SettingsSection(*this);
    bool asGrid = StoredBoolean(section, "mnuViewAsGrid").value_or(true);
    bool asText = StoredBoolean(section, "mnuViewAsText").value_or(false);
    // Exactly one view is on screen: a stored pair with neither or both checked gives the grid.
    if (asGrid == asText) {
        asGrid = true;
        asText = false;
    }
    mnuViewAsGrid.Checked(asGrid);
    mnuViewAsText.Checked(asText);
}

void frmXMLViewer::StoreViewSettings() {
    const std::string section = modScreenPos::SettingsSection(*this);
    forms::SaveSetting(modScreenPos::SettingsApp, section, "mnuViewAsGrid", mnuViewAsGrid.Checked() ? "True" : "False");
    forms::SaveSetting(modScreenPos::SettingsApp, section, "mnuViewAsText", mnuViewAsText.Checked() ? "True" : "False");
}

std::string frmXMLViewer::ShowOpenDialog() {
    clsCommonDialog dialog;
    dialog.DefaultExtension(".xml");
    dialog.Filter(XMLFilter);
    dialog.DefaultPath(DesktopFolder());
    dialog.DialogTitle("Open XML File");
    return ChosenFile(dialog, [](clsCommonDialog& d) { d.ShowOpen(); });
}

std::string frmXMLViewer::ShowSaveDialog() {
    clsCommonDialog dialog;
    dialog.DefaultExtension(".xml");
    dialog.Filter(XMLFilter);
    if (XMLFileName.empty()) {
        dialog.DefaultPath(DesktopFolder());
    } else {
        dialog.DefaultPath(modFolderFunctions::GetPathPart(XMLFileName));
        dialog.FileName(modFolderFunctions::GetFileNamePart(XMLFileName));
    }
    dialog.Flags(SaveDialogFlags);
    dialog.DialogTitle("Save XML File");
    return ChosenFile(dialog, [](clsCommonDialog& d) { d.ShowSave(); });
}

// ---- commands ----

void frmXMLViewer::cmdSave_Click() {
    std::string xml = GetCurrentXML();
    bool cancel = false;
    if (events_) events_->SaveRequested(xml, cancel);
    if (cancel) {
        cmdSave.Enabled(false);
        Unload();
        return;
    }
    XMLText(xml);
    std::string path = ShowSaveDialog();
    if (path.empty()) return;
    XMLFileName = path;
    try {
        win32::TextFileWriter file(path, win32::TextFileWriter::Mode::Output);
        file.WriteLine(xml);
        file.Close();
    } catch (const runtime::Error& error) {
        // Nothing was saved: the window stays open with Save enabled.
        forms::MsgBox(error.Description(), forms::vbOKOnly + forms::vbExclamation, Title);
        return;
    }
    cmdSave.Enabled(false);
    Unload();
}

void frmXMLViewer::cmdPrint_Click() {
    suite::GridPrinter printer;
    std::string documentTitle = std::string(Title) + " " + XMLFileName;
    bool preview = true;
    int32_t orientation = suite::orLandscape;
    int32_t marginLeft = 720, marginTop = 720, marginRight = 720, marginBottom = 720;
    try {
        printer.PrintGrid(Grid(), documentTitle, preview, orientation, marginLeft, marginTop, marginRight, marginBottom);
    } catch (const runtime::Error& error) {
        forms::MsgBox(error.Description(), forms::vbOKOnly + forms::vbExclamation, Title);
    }
}

// ---- editing ----

bool frmXMLViewer::IsGridCellEditable(const FlexGrid& Grid, int32_t Row, int32_t Col) {
    // All five are read on every call, so a row or column outside the grid always raises.
    const bool rowShown = !Grid.RowHidden(Row);
    const bool colShown = !Grid.ColHidden(Col);
    const bool hasHeight = Grid.RowHeight(Row) > 0;
    const bool alive = runtime::CLng(Grid.Cell(flexgrid::flexcpBackColor, Row, Col)) != look::BackColorDead;
    const bool open = runtime::CLng(Grid.Cell(flexgrid::flexcpForeColor, Row, Col)) != look::ForeColorProtected;
    return rowShown && colShown && hasHeight && alive && open;
}

bool frmXMLViewer::CancelIfCellProtected(const FlexGrid& Grid, int32_t Row, int32_t Col, bool& Cancel) {
    if (IsGridCellEditable(Grid, Row, Col)) return false;
    Cancel = true;
    return true;
}

void frmXMLViewer::BeforeEdit(int32_t Row, int32_t Col, bool& Cancel) {
    Cancel = CancelIfCellProtected(Grid(), Row, Col, Cancel);
}

void frmXMLViewer::AfterEdit(int32_t Row, int32_t Col) {
    runtime::Variant data = Grid().RowData(Row);
    if (data.IsObject()) {
        if (auto attribute = std::dynamic_pointer_cast<xml::DOMNode>(data.AsObject())) {
            attribute->nodeValue(Grid().TextMatrix(Row, Col));
        }
    }
    cmdSave.Enabled(true);
}

void frmXMLViewer::KeyPressEdit(int32_t /*Row*/, int32_t /*Col*/, int16_t& /*KeyAscii*/) { cmdSave.Enabled(true); }

}  // namespace orvex::xmlviewer
