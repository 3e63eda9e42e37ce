/*
 * Tests that a DataGrid saves its properties to a property bag or form file and reads them back.
 * Every test gets a GridTestHost whose form starts in design mode. Controls are written with
 * WriteProperties or SaveControls and then checked in one of four ways: the entry names and order
 * against StoredOrder, the values after a reload, a fixture file byte for byte, or the error
 * raised when a stored value does not fit. The reading tests also check which properties the
 * control signals as changed, and that reading stops at the first entry that fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "datagrid/DataGrid.h"
#include "platform/runtime/Conversions.h"
#include "tests/datagrid/GridTestHost.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::datagrid {
namespace {

using forms::PropertyBag;
using runtime::Variant;
using orvex::testing::TestEnvironment;
using testing::ErrorOf;

// The exact order in which WriteProperties emits its entries. Tests compare whole vectors against
// it, so adding, dropping or moving a stored property also changes the expected signals in
// ReadingSignalsAllButFocusRectAndLoadFields and the bytes of the fixture form file.
const std::vector<std::string> StoredOrder = {
    "AllowBigSelection", "AllowSelection", "AllowUserResizing", "AutoSizeMode", "BackColor", "BackColorSel",
    "BackColorFixed", "BackColorAlternate", "BackColorBkg", "ExplorerBar", "ExtendLastCol", "OutlineBar",
    "ForeColor", "ForeColorSel", "Editable", "Enabled", "GridLines", "Rows", "Cols", "FixedRows", "FixedCols",
    "FrozenRows", "FrozenCols", "FocusRect", "Font", "FontName", "FontSize", "ScrollBars", "SelectionMode",
    "RecordSource", "TabBehavior", "LoadFields", "LoadAlternateRows", "WallPaper", "WallPaperAlignment",
    "WordWrap", "OLEDragMode", "OLEDropMode", "ToolTip"};

// Entries come out in the bag's own iteration order, which is what the comparisons with
// StoredOrder treat as the written order.
std::vector<std::string> Names(const PropertyBag& bag) {
    std::vector<std::string> names;
    for (const auto& [name, value] : bag.Contents()) names.push_back(name);
    return names;
}

class DataGridPersistenceTest : public ::testing::Test {
protected:
    // Each test starts at design time, so Enabled does not reach the child grid until a test
    // switches the form to user mode.
    DataGridPersistenceTest() { host.form->UserMode(false); }

    testing::GridTestHost host;
};

TEST_F(DataGridPersistenceTest, WritesTheEntriesInTheirOrderAndEnabledOnlyWhenItDiffers) {
    auto control = host.PlaceDataGrid("DataGrid1");
    PropertyBag bag;
    control->WriteProperties(bag);
    std::vector<std::string> withoutEnabled = StoredOrder;
    // Enabled is left out only while it holds its default, so a freshly placed control writes
    // StoredOrder minus that one name.
    std::erase(withoutEnabled, "Enabled");
    EXPECT_EQ(Names(bag), withoutEnabled);
    // The Variant type of each entry is part of the stored format: Rows and the other counts are
    // Long, FontSize is Single, and flags are Boolean.
    EXPECT_EQ(bag.ReadProperty("Editable").TypeName(), "Long");
    EXPECT_EQ(bag.ReadProperty("FontSize").TypeName(), "Single");
    EXPECT_EQ(bag.ReadProperty("WordWrap").TypeName(), "Boolean");

    control->Enabled(false);  // at design time the child grid stays enabled
    EXPECT_TRUE(control->Grid()->Enabled());
    PropertyBag disabled;
    control->WriteProperties(disabled);
    EXPECT_EQ(Names(disabled), StoredOrder);
    EXPECT_FALSE(runtime::CBool(disabled.ReadProperty("Enabled")));

    // The form switches to run mode before the second control is placed, so ReadProperties passes
    // the stored Enabled = false down to the child grid as well as the control.
    host.form->UserMode(true);
    auto loaded = host.PlaceDataGrid("DataGrid2");
    loaded->ReadProperties(disabled);
    EXPECT_FALSE(loaded->Enabled());
    EXPECT_FALSE(loaded->Grid()->Enabled());
}

TEST_F(DataGridPersistenceTest, RoundTripThroughTheFormFileKeepsEverythingButTheSelectionColours) {
    auto control = std::dynamic_pointer_cast<DataGrid>(host.form->AddControl(DataGrid::ClassName, "DataGrid1"));
    control->Cols(5);
    control->Rows(7);
    control->FixedRows(2);
    control->FrozenRows(1);
    control->BackColor(0x123456);
    control->BackColorSel(0x0000FF);
    control->RecordSource("SELECT 1");
    control->LoadFields(dgLoadAsAltRows);
    control->LoadAlternateRows(false);
    control->FontName("Courier New");
    control->FontSize(11);
    control->ToolTip("Orders");
    control->FocusRect(flexFocusNone);
    // The form file goes to the scratch directory, so saving never touches the source tree.
    const auto file = TestEnvironment::Scratch() / "frmOrders.frm";
    host.form->SaveControls(file);

    auto other = std::make_shared<forms::Form>("frmOther");
    // A new form with no controls of its own loads the file, so HostedControls().at(0) can only be
    // the grid that was saved.
    other->LoadControls(file);
    auto copy = std::dynamic_pointer_cast<DataGrid>(other->HostedControls().at(0));
    EXPECT_EQ(copy->Rows(), 7);
    EXPECT_EQ(copy->Cols(), 5);
    EXPECT_EQ(copy->FixedRows(), 2);
    EXPECT_EQ(copy->FrozenRows(), 1);
    EXPECT_EQ(copy->BackColor(), 0x123456);
    // BackColorSel was set to 0x0000FF before saving, yet it comes back equal to a newly placed
    // control's default.
    EXPECT_EQ(copy->BackColorSel(), host.PlaceDataGrid("Fresh")->BackColorSel());
    EXPECT_EQ(copy->RecordSource(), "SELECT 1");
    EXPECT_EQ(copy->LoadFields(), dgLoadAsAltRows);
    EXPECT_FALSE(copy->LoadAlternateRows());
    EXPECT_EQ(copy->FontName(), "Courier New");
    EXPECT_EQ(copy->FontSize(), 11.0f);
    EXPECT_EQ(copy->ToolTip(), "Orders");
    EXPECT_EQ(copy->FocusRect(), flexFocusNone);
}

std::string FileText(const std::filesystem::path& file) {
    // Binary mode keeps line endings and every other byte untranslated, so the comparisons with
    // the fixture are exact.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every stored entry away from its default, so that each line of the form file says something.
void SetEveryStoredProperty(DataGrid& control) {
    // Every call below uses a value away from its default, so each entry shows up as a distinct
    // line in the written form file.
    control.AllowBigSelection(false);
    control.AllowSelection(false);
    control.AllowUserResizing(flexResizeBoth);
    control.AutoSizeMode(flexAutoSizeRowHeight);
    control.BackColor(0x123456);
    control.BackColorSel(0x0000FF);
    control.BackColorFixed(0x202020);
    control.BackColorAlternate(0x303030);
    control.BackColorBkg(0x404040);
    control.ExplorerBar(flexExSortShow);
    control.ExtendLastCol(true);
    control.OutlineBar(flexOutlineBarSimple);
    control.ForeColor(0x505050);
    control.ForeColorSel(0x606060);
    control.Editable(flexEDKbdMouse);
    control.Enabled(false);
    control.GridLines(flexGridRaised);
    control.Cols(5);
    control.Rows(7);
    control.FixedRows(2);
    control.FixedCols(2);
    control.FrozenRows(1);
    control.FrozenCols(1);
    control.FocusRect(flexFocusHeavy);
    auto font = std::make_shared<runtime::StdFont>();
    font->Name("Arial");
    font->Size(9.75);
    font->Bold(true);
    font->Italic(true);
    control.Font(font);
    // FontName and FontSize are set after Font, with other values than the font object holds, so
    // the file carries both the Font entry and the separate name and size entries.
    control.FontName("Courier New");
    control.FontSize(11.25f);
    control.ScrollBars(flexScrollBarVertical);
    control.SelectionMode(flexSelectionByRow);
    // Single quotes, double quotes, a colon and a backslash in one string fix how the form file
    // quotes and escapes text.
    control.RecordSource("SELECT * FROM ORDERS WHERE NAME = 'A \"B\" C:\\D'");
    control.TabBehavior(flexTabCells);
    control.LoadFields(dgLoadAsRows);
    control.LoadAlternateRows(true);
    control.WallPaper(std::make_shared<runtime::StdPicture>(2540, 1270, 3));
    control.WallPaperAlignment(flexPicAlignCenterCenter);
    control.WordWrap(true);
    control.OLEDragMode(flexOLEDragAutomatic);
    control.OLEDropMode(flexOLEDropManual);
    control.ToolTip("Open orders");
}

// The stored bytes are a format that every saved form carries: a form with every entry set is written
// exactly as the fixture holds it, and reading the fixture back gives a control that writes it again.
TEST_F(DataGridPersistenceTest, AFormWithEveryStoredEntrySetIsWrittenByteForByteAsBefore) {
    // The fixture is read from the source tree through ORVEX_SOURCE_DIR, while the files this test
    // writes go to scratch.
    const auto fixture = std::filesystem::path(ORVEX_SOURCE_DIR) / "tests/fixtures/datagrid/EveryStoredEntry.frm";
    auto control = std::dynamic_pointer_cast<DataGrid>(host.form->AddControl(DataGrid::ClassName, "DataGrid1"));
    SetEveryStoredProperty(*control);
    const auto file = TestEnvironment::Scratch() / "frmEvery.frm";
    host.form->SaveControls(file);
    // Writing must reproduce the fixture byte for byte, so any change to entry order, type tags,
    // quoting or line endings fails here.
    EXPECT_EQ(FileText(file), FileText(fixture));

    auto other = std::make_shared<forms::Form>("frmOther");
    // The second form loads in design mode, like the form that wrote the fixture, so the control
    // read back writes its entries under the same mode.
    other->UserMode(false);
    other->LoadControls(fixture);
    auto copy = std::dynamic_pointer_cast<DataGrid>(other->HostedControls().at(0));
    // The selection colours are written but not read back.
    copy->BackColorSel(control->BackColorSel());
    copy->ForeColorSel(control->ForeColorSel());
    const auto again = TestEnvironment::Scratch() / "frmAgain.frm";
    other->SaveControls(again);
    // Once the two unread colours are copied over, the rewritten file must equal the fixture,
    // which shows every other entry survives reading and writing unchanged.
    EXPECT_EQ(FileText(again), FileText(fixture));
}

TEST_F(DataGridPersistenceTest, MissingEntriesLeaveTheInitialisedSettings) {
    // The colour setting is stored before the control is placed, and the test then expects
    // BackColor 4242. A bag that holds only Rows must therefore leave this initialised colour in
    // place, not reset it.
    testing::GridTestHost::StoreColor("GridBackColor", "4242");
    auto control = host.PlaceDataGrid("DataGrid1");
    // Cols is captured before reading, so the check holds whatever column count the control starts
    // with.
    const int32_t cols = control->Cols();
    PropertyBag bag;
    bag.WriteProperty("Rows", Variant(int32_t{10}));
    control->ReadProperties(bag);
    EXPECT_EQ(control->Rows(), 10);
    EXPECT_EQ(control->Cols(), cols);
    EXPECT_EQ(control->BackColor(), 4242);
    EXPECT_EQ(control->RecordSource(), "");
    EXPECT_EQ(control->LoadFields(), dgLoadAsColumns);
    EXPECT_FALSE(control->LoadAlternateRows());
}

TEST_F(DataGridPersistenceTest, StoredFontNameWinsOverTheNameInTheFont) {
    auto font = std::make_shared<runtime::StdFont>();
    font->Name("Arial");
    font->Size(14);
    PropertyBag bag;
    // The bag carries a Font named Arial at size 14 plus a separate FontName and no FontSize. The
    // name therefore comes from FontName (Tahoma), and the size falls back to the font object
    // (14).
    bag.WriteProperty("Font", Variant(font));
    bag.WriteProperty("FontName", Variant("Tahoma"));
    auto control = host.PlaceDataGrid("DataGrid1");
    control->ReadProperties(bag);
    EXPECT_EQ(control->FontName(), "Tahoma");
    EXPECT_EQ(control->FontSize(), 14.0f);
}

TEST_F(DataGridPersistenceTest, ReadingSignalsAllButFocusRectAndLoadFields) {
    auto source = host.PlaceDataGrid("DataGrid1");
    PropertyBag bag;
    source->WriteProperties(bag);
    auto control = host.PlaceDataGrid("DataGrid2");
    control->ReadProperties(bag);
    // The default bag from the first control has no Enabled entry, yet Enabled is expected among
    // the signals. Signals therefore follow the reading steps rather than the entries present, and
    // only the four names erased below are read quietly.
    std::vector<std::string> expected = StoredOrder;
    for (const char* quiet : {"BackColorSel", "ForeColorSel", "FocusRect", "LoadFields"}) {
        std::erase(expected, quiet);
    }
    EXPECT_EQ(control->ChangedProperties(), expected);
}

TEST_F(DataGridPersistenceTest, AValueThatDoesNotConvertEndsReadingAtItsEntry) {
    PropertyBag bag;
    // Entries are read in stored order: AllowSelection, which comes before the bad entry, is
    // applied, the text "blue" for BackColor raises 13, and Rows, which comes after it, is never
    // read.
    bag.WriteProperty("AllowSelection", Variant(false));
    bag.WriteProperty("BackColor", Variant("blue"));
    bag.WriteProperty("Rows", Variant(int32_t{12}));
    auto control = host.PlaceDataGrid("DataGrid1");
    // ErrorOf gives the error number raised inside the lambda. The cases table below relies on it
    // giving 0 when nothing is raised.
    EXPECT_EQ(ErrorOf([&] { control->ReadProperties(bag); }), 13);
    EXPECT_FALSE(control->AllowSelection());
    EXPECT_NE(control->Rows(), 12);
}

// A stored font must be a font; a stored picture a picture or Nothing, which takes the wall paper away.
TEST_F(DataGridPersistenceTest, AStoredObjectOfTheWrongClassEndsReadingWith13) {
    const auto picture = std::make_shared<runtime::StdPicture>(2540, 1270);
    const auto font = std::make_shared<runtime::StdFont>();
    const struct {
        const char* entry;
        Variant value;
        int32_t error;
        bool wallPaperAfter;
    } cases[] = {
        {"Font", Variant(picture), 13, true},
        {"Font", Variant(nullptr), 13, true},
        {"WallPaper", Variant(font), 13, true},
        {"WallPaper", Variant(nullptr), 0, false},
        {"WallPaper", Variant(picture), 0, true},
    };
    for (const auto& c : cases) {
        auto control = host.PlaceDataGrid("DataGrid1");
        // Each control starts with a wall paper, so a case that clears it shows as WallPaper() ==
        // nullptr. A case that fails before reaching WallPaper leaves it set.
        control->WallPaper(std::make_shared<runtime::StdPicture>(100, 100));
        PropertyBag bag;
        bag.WriteProperty(c.entry, c.value);
        bag.WriteProperty("WordWrap", Variant(true));  // stored after both
        EXPECT_EQ(ErrorOf([&] { control->ReadProperties(bag); }), c.error) << c.entry;
        EXPECT_EQ(control->WallPaper() != nullptr, c.wallPaperAfter) << c.entry;
        // WordWrap only becomes true when reading got past the tested entry, so it is true exactly
        // in the cases that raise no error.
        EXPECT_EQ(control->WordWrap(), c.error == 0) << c.entry;
    }
}

// A form file of three lines asking for two billion rows (or columns) cannot take its host down: the
// value goes through the grid's bounds and the load fails with 380, the form keeping nothing half read.
TEST_F(DataGridPersistenceTest, AStoredSizeBeyondTheGridsLimitsFailsTheLoadWithoutEndingTheHost) {
    // Both sets of classes are registered first, so that a brand-new Form can create the control
    // named by class on the file's Begin line.
    flexgrid::RegisterFlexGridClasses();
    DataGrid::Register();
    for (const char* entry : {"Rows = Long 2000000000", "Cols = Long 2000000000", "Rows = Long 50000000"}) {
        const auto file = TestEnvironment::Scratch() / "frmHuge.frm";
        // Each pass overwrites the same file (trunc) with a Begin line naming the class and
        // control, a single entry, and End.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "Begin " << DataGrid::ClassName << " DataGrid1\n   " << entry << "\nEnd\n";
        auto form = std::make_shared<forms::Form>("frmHuge");
        // Every value, including 50000000, must be refused through the grid's bounds with 380,
        // raised out of LoadControls rather than ending the process.
        EXPECT_EQ(ErrorOf([&] { form->LoadControls(file); }), 380) << entry;
    }
}

}  // namespace
}  // namespace orvex::datagrid
