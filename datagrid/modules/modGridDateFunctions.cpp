/*
 * Date helpers for grid cells. CompleteDateEdit rewrites the open editor's text: a blank or
 * mask-only date becomes "00/00/0000", and a month and day typed with a blank year gets the
 * current year. SetGridDate reads a numeric date through FormatNumericDate and writes it in the
 * column's format. When no date results, the cell is left untouched.
 */
#include "datagrid/modules/modGridDateFunctions.h"

#include "datagrid/modules/modDateTimeFunctions.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

namespace orvex::datagrid::modGridDateFunctions {

using runtime::Variant;

void CompleteDateEdit(flexgrid::FlexGrid& grid) {
    const std::string text = grid.EditText();
    // Blank text, the blank mask and the underscore mask all count as an empty date.
    if (runtime::Trim(text).empty() || text == "  /  /    " || text == "__/__/____") {
        grid.EditText("00/00/0000");
        return;
    }
    // A blank year shows as a slash and four spaces; the first six characters ("MM/dd/") are kept
    // and the current year is appended. "02/29/" becomes a date only in a leap year; otherwise it
    // stays as typed.
    if (runtime::Right(text, 5) == "/    ") {
        const std::string withYear =
            runtime::Left(text, 6) + runtime::Format(Variant(int32_t{runtime::Year(Variant(runtime::Now()))}), "0000");
        if (runtime::IsDate(Variant(withYear))) {
            // Re-formatting gives the text the two-digit month and day form.
            grid.EditText(runtime::Format(Variant(runtime::CDate(Variant(withYear))), "MM/dd/yyyy"));
        }
    }
}

void SetGridDate(flexgrid::FlexGrid& grid, int32_t inputDate, int32_t row, int32_t col,
                 const std::string& inputFormat) {
    // The masked number is read in the mask's own order, so 12345 ("1/23/45") is no date.
    const Variant date = modDateTimeFunctions::FormatNumericDate(inputDate, inputFormat, {});
    // An Empty variant means the masked number named no existing date.
    if (date.IsEmpty()) return;
    grid.TextMatrix(row, col, runtime::Format(date, grid.ColFormat(col)));
}

}  // namespace orvex::datagrid::modGridDateFunctions
