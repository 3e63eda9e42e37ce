/*
 * Tests user controls hosted on a form: their lifecycle events, sizing, ambient properties,
 * failing members, focus rules, creation by class name, and the property bag that stores their
 * properties as text lines. SampleControl and ListControl are registered by class name during
 * static initialisation, and HostingTest::Place adds one to a new form by that name. Saving writes
 * each control as a Begin/End block of bag lines. Loading creates each control again by class name
 * and calls ReadProperties instead of InitProperties. ErrorOf gives the runtime error number a
 * call raises, or 0 when it raises none.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/forms/ClassRegistry.h"
#include "platform/forms/UserControl.h"
#include "platform/forms/Interaction.h"
#include "platform/runtime/Compare.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StdPicture.h"
#include "platform/win32/FileFaults.h"
#include "tests/forms/FormsFixture.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::forms::testing {
namespace {

using ::testing::ElementsAre;
using runtime::Variant;

// A child control sited on another user control, as a grid inside a composite control.
class ChildControl : public UserControl {
public:
    using UserControl::UserControl;
    // Counts Resize calls, so a test can tell which moves changed the size.
    void Resize() override { ++resizes; }
    int resizes = 0;
};

// A composite control: one child that always fills it, a caption and a colour it stores with its host.
class SampleControl : public UserControl {
public:
    static constexpr const char* ClassName = "Sample.Control";

    // Starts at 4800 by 3600; the bad-size test checks that the width stays 4800.
    SampleControl(ControlContainer& container, std::string name) : UserControl(container, std::move(name), 4800, 3600) {
        // Initialize runs from the constructor and Terminate from the destructor, so Initialize is
        // the first entry in every log.
        Initialize();
    }
    ~SampleControl() override { Terminate(); }

    void Initialize() override { log.push_back("Initialize"); }
    void InitProperties() override { log.push_back("InitProperties"); }
    void Resize() override {
        // The child is moved to fill the control, which raises the child's own Resize only when
        // its size changes.
        child.Extender().Move(0, 0, Width(), Height());
        log.push_back("Resize " + std::to_string(static_cast<int>(Width())));
    }
    void WriteProperties(PropertyBag& bag) override {
        bag.WriteProperty("Caption", caption);
        // The third argument is the default. A colour equal to it is not stored, and on loading it
        // reads back as the default.
        bag.WriteProperty("BackColor", backColor, int32_t{0xC2BFA5});
        bag.WriteProperty("Font", Variant(Font()));
        bag.WriteProperty("Picture", Variant(picture));
    }
    void ReadProperties(PropertyBag& bag) override {
        log.push_back("ReadProperties");
        caption = runtime::CStr(bag.ReadProperty("Caption", ""));
        backColor = runtime::CLng(bag.ReadProperty("BackColor", int32_t{0xC2BFA5}));
        // The current font is passed as the default, so it is kept when the entry is missing.
        Font(std::dynamic_pointer_cast<runtime::StdFont>(bag.ReadProperty("Font", Variant(Font())).AsObject()));
        picture = std::dynamic_pointer_cast<runtime::StdPicture>(bag.ReadProperty("Picture", nullptr).AsObject());
    }
    void Caption(std::string text) {
        caption = std::move(text);
        // PropertyChanged marks the host modified and records the property's name.
        PropertyChanged("Caption");
    }

    std::vector<std::string> log;
    std::string caption;
    int32_t backColor = 0xC2BFA5;
    runtime::StdPicturePtr picture;
    ChildControl child{*this, "child", 0, 0};
};

// A list control whose items a form file sizes, on a machine with room for a thousand of them: asking its
// store for more fails as the allocator fails when memory runs out, wherever in the file the list is.
class ListControl : public UserControl {
public:
    static constexpr const char* ClassName = "Sample.List";
    static constexpr int32_t Room = 1000;

    ListControl(ControlContainer& container, std::string name) : UserControl(container, std::move(name), 2400, 1800) {}

    void ReadProperties(PropertyBag& bag) override {
        const int32_t count = runtime::CLng(bag.ReadProperty("ListCount", 0));
        // A count above Room throws bad_alloc before resize asks for memory, as the allocator
        // would. The host turns this into OutOfMemory.
        if (count > Room) throw std::bad_alloc();
        items.resize(static_cast<size_t>(count));
    }

    std::vector<std::string> items;
};

// The registration runs during static initialisation, as the initialiser of a namespace-scope
// constant, so it happens before any test.
const bool registered = [] {
    RegisterControlClass(ListControl::ClassName, [](ControlContainer& container, const std::string& name) {
        return std::make_shared<ListControl>(container, name);
    });
    RegisterControlClass(SampleControl::ClassName, [](ControlContainer& container, const std::string& name) {
        return std::make_shared<SampleControl>(container, name);
    });
    // Sample.Object makes a StdFont. Class names match without regard to case, as the
    // "SAMPLE.object" lookup shows.
    RegisterClass("Sample.Object", [] { return std::make_shared<runtime::StdFont>(); });
    return true;
}();

class HostingTest : public FormsTest {
protected:
    std::shared_ptr<SampleControl> Place(const std::string& name = "Sample1") {
        // Returns null if the created control is not a SampleControl.
        return std::dynamic_pointer_cast<SampleControl>(form->AddControl(SampleControl::ClassName, name));
    }

    std::shared_ptr<Form> form = std::make_shared<Form>("frmHost");
};

TEST_F(HostingTest, PlacedControlRunsItsLifeCycleAndItsChildFillsIt) {
    auto control = Place();
    // A new placement gets InitProperties; a control loaded from a file gets ReadProperties
    // instead.
    EXPECT_THAT(control->log, ElementsAre("Initialize", "InitProperties"));
    EXPECT_EQ(form->FindControl("Sample1"), &control->Extender());

    control->Extender().Move(120, 120, 7095, 7575);

    EXPECT_EQ(control->Width(), 7095);
    EXPECT_EQ(control->child.Width(), 7095);
    EXPECT_EQ(control->child.Height(), 7575);
    // The move from 4800 by 3600 to 7095 by 7575 changes the size, so the child's Resize runs
    // exactly once.
    EXPECT_EQ(control->child.resizes, 1);
    EXPECT_THAT(control->log.back(), "Resize 7095");
    control->Extender().Move(0, 0, 7095, 7575);
    EXPECT_EQ(control->child.resizes, 1) << "moving without resizing raises no Resize";
}

TEST_F(HostingTest, SurfaceRefusesBadSizes) {
    auto control = Place();
    // -1, 3e9 and NaN are each refused with 380, and the width stays 4800.
    for (double bad : {-1.0, 3e9, std::nan("")}) EXPECT_EQ(ErrorOf([&] { control->Width(bad); }), 380) << bad;
    EXPECT_EQ(ErrorOf([&] { control->MousePointer(16); }), 380);
    EXPECT_EQ(ErrorOf([&] { control->BorderStyle(2); }), 380);
    EXPECT_EQ(control->Width(), 4800);
}

TEST_F(HostingTest, AmbientUserModeFollowsTheHostAndPropertyChangesMarkItModified) {
    auto control = Place();
    EXPECT_TRUE(control->Ambient().UserMode());
    EXPECT_TRUE(control->child.Ambient().UserMode()) << "the child asks its own container, which asks the host";
    // The host's UserMode reaches the child through its container.
    form->UserMode(false);
    EXPECT_FALSE(control->child.Ambient().UserMode());
    EXPECT_EQ(control->Ambient().DisplayName(), "Sample1");

    EXPECT_FALSE(form->Modified());
    control->Caption("Orders");
    EXPECT_TRUE(form->Modified());
    EXPECT_THAT(control->ChangedProperties(), ElementsAre("Caption"));
}

TEST_F(HostingTest, ExtenderMembersCanBeMadeToFail) {
    auto control = Place();
    ControlExtender& extender = control->child.Extender();
    // FailMember makes a member raise the given number, and 0 restores it. It covers ambient
    // members too: UserMode set on the child's extender makes child.Ambient().UserMode() fail.
    extender.FailMember("Enabled", 438);
    extender.FailMember("UserMode", 398);
    EXPECT_EQ(ErrorOf([&] { extender.Enabled(false); }), 438);
    EXPECT_EQ(ErrorOf([&] { (void)control->child.Ambient().UserMode(); }), 398);
    // Members that were not named keep working.
    EXPECT_EQ(ErrorOf([&] { extender.ToolTipText("tip"); }), 0);
    EXPECT_EQ(extender.ToolTipText(), "tip");
    extender.FailMember("Enabled", 0);
    extender.Enabled(false);
    EXPECT_FALSE(extender.Enabled());
}

TEST_F(HostingTest, ChildTakesTheFocusOnlyWhenTheWholeChainCan) {
    auto control = Place();
    ControlExtender& child = control->child.Extender();
    // Error 5 while the form is not shown. Later the same error comes when the control is disabled
    // or hidden, even though the child itself is enabled.
    EXPECT_EQ(ErrorOf([&] { child.SetFocus(); }), 5) << "the form is not shown";
    form->Show();
    child.SetFocus();
    EXPECT_EQ(Screen().ActiveControl(), &child);

    control->Enabled(false);
    EXPECT_EQ(ErrorOf([&] { child.SetFocus(); }), 5) << "the control itself is disabled";
    control->Enabled(true);
    control->Extender().Visible(false);
    EXPECT_EQ(ErrorOf([&] { child.SetFocus(); }), 5) << "the control is hidden on its host";
}

TEST_F(HostingTest, ObjectsAreCreatedByClassNameOr429) {
    EXPECT_NE(std::dynamic_pointer_cast<runtime::StdFont>(CreateObject("SAMPLE.object")), nullptr);
    EXPECT_EQ(ErrorOf([] { CreateObject("No.SuchClass"); }), 429);
    {
        // Only while failing is in scope does creating Sample.Object raise 429. Other classes are
        // not affected, and it works again after the scope ends.
        ScopedCreationFailure failing("Sample.Object");
        EXPECT_EQ(ErrorOf([] { CreateObject("Sample.Object"); }), 429);
        EXPECT_EQ(ErrorOf([&] { Place(); }), 0) << "other classes still work";
    }
    EXPECT_NE(CreateObject("Sample.Object"), nullptr);
}

TEST_F(HostingTest, PropertyBagKeepsOrderSkipsDefaultsAndReadsDefaultsForMissingEntries) {
    PropertyBag bag;
    bag.WriteProperty("Rows", int32_t{50});
    bag.WriteProperty("Enabled", true, true);
    bag.WriteProperty("Cols", int32_t{10});
    bag.WriteProperty("rows", int32_t{10});
    bag.WriteProperty("Editable", int32_t{2}, int32_t{0});

    // "rows" replaces "Rows" in place, keeping the first spelling and position with the value 10.
    // Enabled equals its default and is not stored, which leaves Rows, Cols and Editable.
    ASSERT_EQ(bag.Contents().size(), 3u);
    EXPECT_EQ(bag.Contents()[0].first, "Rows");
    EXPECT_EQ(runtime::CLng(bag.Contents()[0].second), 10);
    EXPECT_EQ(bag.Contents()[2].first, "Editable");
    EXPECT_FALSE(bag.Contains("Enabled"));
    EXPECT_EQ(runtime::CStr(bag.ReadProperty("RecordSource", "")), "");
    // A missing entry read without a default raises 327.
    EXPECT_EQ(ErrorOf([&] { bag.ReadProperty("RecordSource"); }), 327);

    bag.WriteProperty("Editable", int32_t{0}, int32_t{0});
    EXPECT_FALSE(bag.Contains("Editable")) << "a value equal to its default drops the stored entry";
    // Storing a control as a value raises 13.
    EXPECT_EQ(ErrorOf([&] { bag.WriteProperty("Control", Variant(Place())); }), 13);
}

TEST_F(HostingTest, PropertyBagTextKeepsEveryType) {
    auto font = std::make_shared<runtime::StdFont>("Tahoma", 11.25, true);
    font->Italic(true);
    PropertyBag bag;
    const std::vector<std::pair<std::string, Variant>> values = {
        {"Flag", true},
        {"Small", int16_t{-7}},
        {"Colour", int32_t{-2147483643}},
        {"Size", 8.25f},
        {"Ratio", 1.0 / 3},
        {"Money", runtime::Currency::FromScaled(123456)},
        {"When", runtime::OleDate{45366.375}},
        {"Text", std::string("a \"quoted\"\r\nline\\")},
        {"Nothing", nullptr},
        {"Font", Variant(font)},
        {"Picture", Variant(std::make_shared<runtime::StdPicture>(100, 200, 3))},
        {"Empty", Variant()},
    };
    for (const auto& [name, value] : values) bag.WriteProperty(name, value);

    PropertyBag read;
    // Written with a three-space indent, then read back one line at a time.
    std::istringstream lines(bag.ToText("   "));
    for (std::string line; std::getline(lines, line);) read.ParseLine(line);

    ASSERT_EQ(read.Contents().size(), values.size());
    for (size_t index = 0; index < values.size(); ++index) {
        const Variant& back = read.Contents()[index].second;
        EXPECT_EQ(read.Contents()[index].first, values[index].first);
        EXPECT_EQ(back.VarType(), values[index].second.VarType()) << values[index].first;
        // Objects have no value comparison here; the font and the picture are checked after the
        // loop.
        if (!back.IsObject()) {
            EXPECT_TRUE(runtime::VariantEquals(back, values[index].second)) << values[index].first;
        }
    }
    auto fontBack = std::dynamic_pointer_cast<runtime::StdFont>(read.ReadProperty("Font").AsObject());
    EXPECT_TRUE(fontBack->SameAs(*font));
    auto picture = std::dynamic_pointer_cast<runtime::StdPicture>(read.ReadProperty("Picture").AsObject());
    EXPECT_EQ(picture->Height(), 200);
    // A value that does not parse as its named type raises 380.
    EXPECT_EQ(ErrorOf([&] { read.ParseLine("Broken = Long x"); }), 380);
}

TEST_F(HostingTest, PropertyNamesAreStoredOnlyWhenTheirLineGivesThemBack) {
    PropertyBag bag;
    // Empty or blank names, a leading blank, an embedded " = ", a trailing " =" and line breaks
    // are refused with 5, because their line would not give the same name back.
    for (const std::string name : {"", "   ", "\t", " Lead", "a = b", "ends =", "two\nlines", "cr\r"})
        EXPECT_EQ(ErrorOf([&] { bag.WriteProperty(name, std::string("x = y")); }), 5) << name;
    EXPECT_TRUE(bag.Contents().empty());

    // Names with "=" not blanked on both sides, or with a trailing blank, still read back whole.
    const std::vector<std::string> names = {"a=b", "a =b", "trailing ", "x= y", "Caption"};
    for (const auto& name : names) bag.WriteProperty(name, std::string("x = y"));
    PropertyBag read;
    std::istringstream lines(bag.ToText("   "));
    for (std::string line; std::getline(lines, line);) read.ParseLine(line);
    ASSERT_EQ(read.Contents().size(), names.size());
    for (size_t index = 0; index < names.size(); ++index) {
        EXPECT_EQ(read.Contents()[index].first, names[index]);
        EXPECT_EQ(runtime::CStr(read.Contents()[index].second), "x = y");
    }
    // A line with an empty name is refused with 380.
    for (const char* line : {" = String \"x = y\"", "    = Long 1", "= Long 1"})
        EXPECT_EQ(ErrorOf([&] { read.ParseLine(line); }), 380) << line;
}

TEST_F(HostingTest, ContainerSavesAndLoadsItsControlsThroughATextFile) {
    auto control = Place("Grid1");
    control->caption = "Orders";
    control->backColor = 255;
    control->Font(std::make_shared<runtime::StdFont>("Tahoma", 11.25));
    Place("Grid2");
    auto file = orvex::testing::TestEnvironment::Scratch() / "frmHost.ctl";
    form->SaveControls(file);

    auto loaded = std::make_shared<Form>("frmHost");
    loaded->LoadControls(file);

    auto controls = loaded->HostedControls();
    ASSERT_EQ(controls.size(), 2u);
    auto first = std::dynamic_pointer_cast<SampleControl>(controls[0]);
    EXPECT_EQ(first->Name(), "Grid1");
    // A loaded control gets ReadProperties, not InitProperties.
    EXPECT_THAT(first->log, ElementsAre("Initialize", "ReadProperties"));
    EXPECT_EQ(first->caption, "Orders");
    EXPECT_EQ(first->backColor, 255);
    EXPECT_EQ(first->Font()->Name(), "Tahoma");
    EXPECT_EQ(first->picture, nullptr);
    auto second = std::dynamic_pointer_cast<SampleControl>(controls[1]);
    EXPECT_EQ(second->backColor, 0xC2BFA5) << "a default colour was not stored and reads back as the default";

    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each control starts with Begin, its class name and its own name, followed by its properties
    // indented three spaces as Name = Type value.
    EXPECT_THAT(text, ::testing::StartsWith("Begin Sample.Control Grid1\n   Caption = String \"Orders\"\n"));
    // A missing file raises 53.
    EXPECT_EQ(ErrorOf([&] { loaded->LoadControls(file.string() + ".missing"); }), 53);

    // A save that fails keeps the file saved before.
    control->caption = "Changed";
    {
        // While full is in scope, flushing this file fails with DiskFull, which the save reports
        // as 61.
        win32::ScopedFileFault full(win32::FileOperation::Flush, file.string(), runtime::err::DiskFull);
        EXPECT_EQ(ErrorOf([&] { form->SaveControls(file); }), 61);
    }
    std::ifstream again(file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), text);
    // Saving into a folder that does not exist raises 76.
    EXPECT_EQ(ErrorOf([&] { form->SaveControls(file.parent_path() / "none" / "x.ctl"); }), 76);
}

// Memory that runs out for what a form file asks of a control is the runtime's error 7 to the host, never
// the end of it, whichever control asks and wherever it stands in the file; the host goes on loading.
TEST_F(HostingTest, AFormFileAskingAControlForMoreThanMemoryHoldsIsOutOfMemory) {
    const auto file = orvex::testing::TestEnvironment::Scratch() / "frmHuge.ctl";
    const std::string huge = "Begin Sample.List List1\n   ListCount = Long 2000000000\nEnd\n";
    const std::string sample = "Begin Sample.Control Grid1\n   Caption = String \"Orders\"\nEnd\n";
    const std::string fits = "Begin Sample.List List2\n   ListCount = Long 1000\nEnd\n";
    // The oversized list is tried alone, after a good control, and between two good ones; each
    // load reports OutOfMemory.
    for (const std::string& text : {huge, sample + huge, fits + huge + sample}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        auto loaded = std::make_shared<Form>("frmHuge");
        EXPECT_EQ(ErrorOf([&] { loaded->LoadControls(file); }), runtime::err::OutOfMemory) << text;
    }
    // A count of exactly Room, 1000, is accepted, since only counts above it throw.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << fits;
    auto loaded = std::make_shared<Form>("frmHuge");
    loaded->LoadControls(file);
    ASSERT_EQ(loaded->HostedControls().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ListControl>(loaded->HostedControls()[0])->items.size(), 1000u);
}

// A form file is read only when it is a regular file: a named pipe nobody writes, an endless device or
// a folder in its place is refused at once (75) and places nothing; saving onto a pipe nobody reads
// fails at once instead of waiting for a reader.
TEST_F(HostingTest, APipeADeviceOrAFolderIsNoFormFile) {
    const auto scratch = orvex::testing::TestEnvironment::Scratch();
    // A named pipe with no writer; reading from it could block if it were opened as a normal file.
    ASSERT_EQ(::mkfifo((scratch / "pipe.ctl").c_str(), 0600), 0);
    std::filesystem::create_directory(scratch / "folder.ctl");
    // A link to an endless device, so the loader must check what the path leads to, not just its
    // name.
    std::filesystem::create_symlink("/dev/zero", scratch / "zero.ctl");
    auto loaded = std::make_shared<Form>("frmHost");
    for (const char* name : {"pipe.ctl", "folder.ctl", "zero.ctl"}) {
        EXPECT_EQ(ErrorOf([&] { loaded->LoadControls(scratch / name); }), runtime::err::PathFileAccessError) << name;
        EXPECT_TRUE(loaded->HostedControls().empty()) << name;
    }
    Place("Grid1");
    // Only that saving onto the pipe fails is checked, not which error number it gives.
    EXPECT_NE(ErrorOf([&] { form->SaveControls(scratch / "pipe.ctl"); }), 0);
}

}  // namespace
}  // namespace orvex::forms::testing
