// Column set-up and field formatting: how a recordset field becomes a typed grid column, and how each of
// its values becomes cell text. The suite's IBM i tables keep dates, times, ZIP codes and telephone
// numbers in decimal fields, recognised by precision, scale and the end of the field's name.
#include "datagrid/DataGrid.h"
#include "datagrid/modules/modDateTimeFunctions.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

namespace orvex::datagrid {

using runtime::Variant;
namespace dates = modDateTimeFunctions;

namespace {

constexpr uint8_t NotApplicable = 255;

// The ADO types whose columns are typed by precision and scale: double, decimal, fixed-length
// character and numeric.
bool IsListedType(ado::DataTypeEnum type) {
    return type == ado::adDouble || type == ado::adDecimal || type == ado::adChar || type == ado::adNumeric;
}

bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

bool IsTimeName(std::string_view name) { return EndsWith(name, "TM") || EndsWith(name, "TIM"); }

}  // namespace

std::string DataGrid::StripQuotes(const std::string& text) { return runtime::Replace(text, "\"", ""); }

void DataGrid::SetupColumnsFromFields(ado::Recordset& rs) {
    Cols(FixedCols() + rs.Fields().Count());
    SetHeaderFontBold(true);
    for (int32_t i = 0; i < rs.Fields().Count(); ++i) {
        const int32_t c = FixedCols() + i;
        const ado::FieldPtr& field = rs.Fields().Item(i);
        const std::string caption = StripQuotes(field->Name());
        grd->ColKey(c, runtime::UCase(runtime::Replace(caption, " ", "_")));
        const std::string key = grd->ColKey(c);
        grd->TextMatrix(0, c, caption);

        const uint8_t precision = field->Precision();
        const uint8_t scale = field->NumericScale();
        if (!IsListedType(field->Type())) {
            grd->ColAlignment(c, flexAlignLeftCenter);
            grd->ColDataType(c, flexDTString);
            continue;
        }
        grd->ColAlignment(c, flexAlignRightCenter);
        const bool timeName = EndsWith(field->Name(), "TM") || EndsWith(key, "TIM");
        if ((precision == NotApplicable && scale == NotApplicable) || (precision == 8 && scale == 0)) {
            ColDataType(c, flexDTDate);
            ColFormat(c, "MM/dd/yyyy");
        } else if (scale == 0 && precision == 4 && timeName) {
            ColDataType(c, flexDTDate);
            ColFormat(c, "h:nnAMPM");
        } else if (scale == 0 && precision == 6 && timeName) {
            ColDataType(c, flexDTDate);
            ColFormat(c, "h:nn:ssAMPM");
        } else if (scale == 2) {
            ColDataType(c, flexDTCurrency);
            ColFormat(c, "Currency");
        } else {
            ColDataType(c, flexDTLong);
        }
    }
}

void DataGrid::WriteFieldValue(ado::Recordset& rs, int32_t row, int32_t col, int16_t i) {
    const ado::FieldPtr& field = rs.Fields().Item(int32_t{i});
    const uint8_t precision = field->Precision();
    const uint8_t scale = field->NumericScale();
    const Variant value = field->Value();

    if (scale == 2) {
        grd->TextMatrix(row, col, runtime::Format(value, "Currency"));
        return;
    }
    if (field->Type() == ado::adChar && precision == NotApplicable && scale == NotApplicable) {
        if (!value.IsNull()) grd->TextMatrix(row, col, runtime::CStr(value));
        return;
    }
    // Every other rule converts the value to a number or to text; a Null is no value for either.
    if (value.IsNull()) runtime::Raise(runtime::err::InvalidUseOfNull);

    const std::string upperName = runtime::UCase(StripQuotes(field->Name()));
    std::string text;
    if (scale == 0 && precision == 8 && EndsWith(upperName, "UDT")) {
        text = runtime::CStr(dates::FormatNumericDate(runtime::CLng(value), "##/##/####", "MM/dd/yyyy"));
    } else if (scale == 0 && precision == 4 && IsTimeName(upperName)) {
        text = dates::FormatNumericTime(runtime::CInt(value), Variant("hh:mmAMPM"));
    } else if (scale == 0 && precision == 6 && IsTimeName(upperName)) {
        // Four digits or fewer are hhmm: give them 00 seconds.
        const int32_t n = runtime::CDbl(value) <= 9999 ? runtime::CLng(Variant(runtime::CDbl(value) * 100))
                                                       : runtime::CLng(value);
        const std::optional<double> time = dates::ReadMaskedTime(runtime::Format(Variant(n), "##:##:##"));
        if (!time) return;
        text = runtime::Format(Variant(runtime::OleDate{*time}), "h:nn:ssAMPM");
    } else if (scale == 0 && precision == 9 && (EndsWith(upperName, "ZIP") || EndsWith(upperName, "ZP"))) {
        text = runtime::Format(value, "00000-0000");
    } else if (scale == 0 && precision == 10) {
        text = runtime::Format(value, "(000)000-0000");
    } else if (scale == 0 && precision == 8) {
        text = runtime::CStr(dates::FormatNumericDate(runtime::CLng(value), "####/##/##", "MM/dd/yyyy"));
    } else {
        text = runtime::CStr(value);
    }
    grd->TextMatrix(row, col, text);
}

}  // namespace orvex::datagrid
