// Per-user settings read back as numbers: any text is stored and read back unchanged; read as a whole
// number it gives a number that means that text, or the runtime's 13 or 6; the DataGrid's colour
// scheme reads it as that number or that error, and the viewer's window placement, which treats a
// stored text that is no whole number as missing, never fails on it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Settings.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"
#include "tests/fuzz/FuzzMachine.h"
#include "xmlviewer/modScreenPos.h"

namespace {

using namespace orvex;
using fuzz::FuzzMachine;

// The number the text reads as, or the error number it is refused with.
struct Reading {
    std::optional<int32_t> number;
    int32_t error = 0;
};

template <class Read>
Reading ReadWith(Read read) {
    try {
        return {read(), 0};
    } catch (const runtime::Error& error) {
        return {std::nullopt, error.Number()};
    }
}

bool IsHexadecimal(std::string_view text) { return text.size() > 1 && text[0] == '&'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzMachine::Scratch();  // the hive is the temporary machine's
    static forms::Application application(std::make_shared<forms::ScriptedDriver>());
    const std::string text(reinterpret_cast<const char*>(data), size);

    try {
        forms::SaveSetting("Fuzz", "Numbers", "Value", text);
    } catch (const runtime::Error&) {
        return 0;  // refused with the system's error: a defined result
    }
    FuzzMachine::Check(forms::GetSetting("Fuzz", "Numbers", "Value") == text, "a setting reads back as stored");

    const Reading reading = ReadWith([&] { return forms::SettingNumber(text); });
    FuzzMachine::Check(reading.number || reading.error == runtime::err::TypeMismatch ||
                           reading.error == runtime::err::Overflow,
                       "a setting is a whole number, or refused with 13 or 6");
    if (reading.number) {
        FuzzMachine::Check(forms::SettingNumber(std::to_string(*reading.number)) == *reading.number,
                           "the number written as decimal digits reads back as itself");
        const std::string trimmed(runtime::TrimBlanks(text));
        if (!IsHexadecimal(trimmed)) {
            const long double meant = std::strtold(trimmed.c_str(), nullptr);
            FuzzMachine::Check(std::fabs(meant - static_cast<long double>(*reading.number)) <= 0.5L,
                               "decimal text reads as its nearest whole number");
        }
    }

    namespace colors = datagrid::modSetGridDefaultColor;
    forms::SaveSetting(colors::GridColorsApp, colors::GridColorsSection, "GridBackColor", text);
    const Reading color = ReadWith([] { return colors::ReadGridColor("GridBackColor", 0); });
    FuzzMachine::Check(color.number == reading.number && color.error == reading.error,
                       "the grid's colour scheme reads the setting as a whole number");

    forms::Form form("frmFuzz");
    const std::string section = xmlviewer::modScreenPos::SettingsSection(form);
    for (const char* key : {"WindowState", "FormLeft", "FormTop", "FormHeight", "FormWidth"}) {
        forms::SaveSetting(xmlviewer::modScreenPos::SettingsApp, section, key, text);
    }
    try {
        xmlviewer::modScreenPos::RestoreFormPosition(form, false, true, true, true, false);
    } catch (const runtime::Error&) {
        FuzzMachine::Check(false, "window placement takes any stored text");
    }
    FuzzMachine::Check(form.Width() >= 0 && form.Height() >= 0, "a restored window has a size");
    return 0;
}
