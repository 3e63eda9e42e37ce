// Column set-up and field formatting: how a recordset field becomes a typed grid column, and how each of
// its values becomes cell text (each field's writer, FieldWriter, is picked once per load). The suite's IBM i tables keep dates, times, ZIP codes and telephone
// numbers in decimal fields, recognised by precision, scale and the end of the field's name.
#include "datagrid/DataGrid.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::datagrid {

namespace {

constexpr uint8_t NotApplicable = 255;

// The ADO types whose columns are typed by precision and scale: double, decimal, fixed-length
// character and numeric.
bool IsListedType(ado::DataTypeEnum type) {
    return type == ado::adDouble || type == ado::adDecimal || type == ado::adChar || type == ado::adNumeric;
}

bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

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
            ColFormat(c, std::string(DateFormat));
        } else if (scale == 0 && precision == 4 && timeName) {
            ColDataType(c, flexDTDate);
            ColFormat(c, std::string(ShortTimeFormat));
        } else if (scale == 0 && precision == 6 && timeName) {
            ColDataType(c, flexDTDate);
            ColFormat(c, std::string(LongTimeFormat));
        } else if (scale == 2) {
            ColDataType(c, flexDTCurrency);
            ColFormat(c, std::string(CurrencyFormat));
        } else {
            ColDataType(c, flexDTLong);
        }
    }
}

std::vector<FieldWriter> DataGrid::FieldWriters(ado::Recordset& rs) {
    std::vector<FieldWriter> writers;
    for (int32_t i = 0; i < rs.Fields().Count(); ++i) {
        const ado::FieldPtr& field = rs.Fields().Item(i);
        writers.emplace_back(field, runtime::UCase(StripQuotes(field->Name())));
    }
    return writers;
}

void DataGrid::WriteFieldValue(const FieldWriter& writer, int32_t row, int32_t col, int32_t record) {
    std::optional<FieldWriter::CellText> text;
    try {
        text = writer.Text();
    } catch (const runtime::Error& failure) {
        // The runtime's number and text as they are; the Source says which value of the load it was.
        throw runtime::Error(failure.Number(), failure.Description(),
                             "DataGrid: field " + writer.Name() + " of record " + std::to_string(record));
    }
    if (!text) return;
    if (text->ShownUnder.empty()) grd->TextMatrix(row, col, text->Text);
    else grd->TextMatrix(row, col, text->Text, text->Shown(), text->ShownUnder);
}

}  // namespace orvex::datagrid
