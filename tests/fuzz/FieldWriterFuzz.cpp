// Field values into the DataGrid's field writer: the input picks a field (a numeric date, time, ZIP
// code, telephone number, currency amount or fixed text field), how its value is held (text, decimal,
// double or Null) and the value's text. Every value gives a cell text, keeps the cell's text or is
// refused with the system's error; dates and times that are shown are real ones, and whole ZIP codes
// and telephone numbers show every digit in their places.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "datagrid/FieldWriter.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "tests/datagrid/LoadingTestData.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using orvex::fuzz::Check;
using orvex::runtime::Variant;

const orvex::ado::FieldInfo fields[] = {
    {"ORDDTE", orvex::ado::adNumeric, 8, 0},    {"SHPUDT", orvex::ado::adNumeric, 8, 0},
    {"STRTM", orvex::ado::adNumeric, 4, 0},     {"ENDTIM", orvex::ado::adNumeric, 6, 0},
    {"CUSZIP", orvex::ado::adNumeric, 9, 0},    {"ACCTNO", orvex::ado::adNumeric, 10, 0},
    {"AMOUNT", orvex::ado::adNumeric, 9, 2},    {"CUSNAM", orvex::ado::adChar, 255, 255, 10},
};
constexpr size_t fieldCount = sizeof(fields) / sizeof(fields[0]);

bool Digits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int Number(std::string_view digits) { return std::stoi(std::string(digits)); }

// "MM/dd/yyyy" naming a date that exists; a year below 1000 (a seven-digit year-first number read
// through its mask) shows its own digits.
void CheckDate(const std::string& text) {
    Check(text.size() >= 7 && text.size() <= 10 && text[2] == '/' && text[5] == '/');
    const std::string_view view(text);
    Check(Digits(view.substr(0, 2)) && Digits(view.substr(3, 2)) && Digits(view.substr(6)));
    Check(orvex::runtime::IsValidDate(Number(view.substr(6)), Number(view.substr(0, 2)), Number(view.substr(3, 2))));
}

// A time of day on a 12-hour clock: "h:mm" or "h:mm:ss" with an hour of 1 to 12, then AM or PM.
void CheckTime(const std::string& text) {
    Check(text.ends_with("AM") || text.ends_with("PM"));
    const std::string_view clock = std::string_view(text).substr(0, text.size() - 2);
    const size_t colon = clock.find(':');
    Check(colon == 1 || colon == 2);
    Check(Digits(clock.substr(0, colon)) && Number(clock.substr(0, colon)) >= 1 && Number(clock.substr(0, colon)) <= 12);
    const std::string_view rest = clock.substr(colon + 1);
    Check(rest.size() == 2 || (rest.size() == 5 && rest[2] == ':'));
    Check(Digits(rest.substr(0, 2)) && Number(rest.substr(0, 2)) < 60);
    if (rest.size() == 5) Check(Digits(rest.substr(3)) && Number(rest.substr(3)) < 60);
}

// The whole number's digits, zero-filled to width, when the value is one from 0 to the width's limit.
std::optional<std::string> WholeDigits(const Variant& value, int width) {
    const double number = orvex::runtime::CDbl(value);
    if (number < 0 || number != std::floor(number) || number >= std::pow(10.0, width)) return std::nullopt;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*lld", width, static_cast<long long>(number));  // -0 has no sign
    return std::string(digits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvex;
    if (size < 2) return 0;
    const ado::FieldInfo& field = fields[data[0] % fieldCount];
    const int held = data[1] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    try {
        Variant value = Variant(text);
        if (held == 1) value = Variant(runtime::CDec(value));
        if (held == 2) value = Variant(runtime::CDbl(value));
        if (held == 3) value = Variant::Null();
        const ado::RecordsetPtr rs = datagrid::testing::MakeRecordset({field}, {{value}});
        const datagrid::FieldWriter writer(rs->Fields().Item(0), field.Name);
        const std::optional<datagrid::FieldWriter::CellText> written = writer.Text();
        if (!written || written->Text.empty()) return 0;
        // What the writer says the cell shows is what the column's format shows of its text.
        if (!written->ShownUnder.empty())
            Check(runtime::Format(Variant(written->Text), written->ShownUnder) == written->Shown());
        const std::string* shown = &written->Text;
        if (field.Name == "ORDDTE" || field.Name == "SHPUDT") CheckDate(*shown);
        if (field.Name == "STRTM" || field.Name == "ENDTIM") CheckTime(*shown);
        // A decimal or double holds the number itself; text goes through the format's own reading.
        const bool numeric = held == 1 || held == 2;
        if (field.Name == "CUSZIP" && numeric) {
            if (const auto digits = WholeDigits(value, 9)) Check(*shown == digits->substr(0, 5) + "-" + digits->substr(5));
        }
        if (field.Name == "ACCTNO" && numeric) {
            if (const auto digits = WholeDigits(value, 10))
                Check(*shown == "(" + digits->substr(0, 3) + ")" + digits->substr(3, 3) + "-" + digits->substr(6));
        }
    } catch (const runtime::Error&) {
        // refused with the system's error: a defined result
    }
    return 0;
}
