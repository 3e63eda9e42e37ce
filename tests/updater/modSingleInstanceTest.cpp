#include "updater/modSingleInstance.h"

#include "platform/forms/Constants.h"
#include "platform/forms/ScriptedDriver.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <sstream>

namespace orvex::updater {
namespace {

namespace fs = std::filesystem;

// A start that finds the guard taken says why in one line on standard error and, when it runs in windows,
// in a message box titled "ORVEXUpdateWarden"; it ends with 1 and the holder keeps the guard. The second
// guard is taken in this same process: the lock belongs to the open lock file, not to the process.
TEST(SingleInstance, ASecondStartSaysWhyOnStandardErrorAndInAMessageBoxWhenWindowed) {
    const auto first = modSingleInstance::TakeGuard();
    ASSERT_TRUE(first->Held());
    const auto second = modSingleInstance::TakeGuard();
    ASSERT_FALSE(second->Held());
    const std::string line = "ORVEXUpdateWarden is already running on this machine; this start changes nothing.";
    const std::vector<fs::path> before{fs::directory_iterator(orvex::testing::TestEnvironment::Folder() / "root"), {}};

    for (const bool windowed : {false, true}) {
        const auto person = windowed ? std::make_shared<forms::ScriptedDriver>() : nullptr;
        std::ostringstream errors;
        EXPECT_EQ(modSingleInstance::RefuseStart(*second, errors, person), 1);
        EXPECT_EQ(errors.str(), line + "\n");
        if (!person) continue;
        ASSERT_EQ(person->Shown().size(), 1u);
        const forms::ShownItem& box = person->Shown()[0];
        EXPECT_EQ(box.What, forms::ShownItem::Kind::MessageBox);
        EXPECT_EQ(box.Text, line);
        EXPECT_EQ(box.Title, "ORVEXUpdateWarden");
        EXPECT_EQ(box.Style, forms::vbOKOnly | forms::vbExclamation);
    }
    EXPECT_TRUE(first->Held());
    EXPECT_EQ((std::vector<fs::path>{fs::directory_iterator(orvex::testing::TestEnvironment::Folder() / "root"), {}}),
              before);
}

}  // namespace
}  // namespace orvex::updater
