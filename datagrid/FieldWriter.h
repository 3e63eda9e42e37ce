#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ado/Field.h"
#include "platform/runtime/Format.h"

namespace orvex::datagrid {

// The display formats of the columns that fields of the rules' types are loaded into.
inline constexpr std::string_view DateFormat = "MM/dd/yyyy";
inline constexpr std::string_view ShortTimeFormat = "h:nnAMPM";
inline constexpr std::string_view LongTimeFormat = "h:nn:ssAMPM";
inline constexpr std::string_view CurrencyFormat = "Currency";

// How the values of one recordset field become cell text. The rule is picked once, when a load sets up
// its fields, from the field's type, precision, numeric scale and upper-cased name: currency, fixed
// character text, month-first (UDT) or year-first numeric dates, hhmm and hhmmss numeric times, ZIP
// codes, telephone numbers, or the value as text. Each value then goes straight to its rule.
class FieldWriter {
public:
    // upperName: the field's name without double quotes, upper-cased.
    FieldWriter(ado::FieldPtr field, std::string_view upperName);

    // A cell's text, and where the writer knows it, what the cell shows in a column of the format
    // `ShownUnder` (its display text there): the text from `ShownFrom` on. The dates, times and money the
    // rules write straight from the number are in the form their column's format shows.
    struct CellText {
        std::string Text;
        std::string_view ShownUnder;  // empty: not known
        size_t ShownFrom = 0;
        std::string_view Shown() const { return std::string_view(Text).substr(ShownFrom); }
    };

    // The text for the field's value in the current record; nothing when the cell keeps its text (a Null
    // fixed character value, or an hhmmss number that is no time). Error 94 for a Null under the rules
    // that read the value as a number.
    std::optional<CellText> Text() const;
    // The field's name as the recordset gives it.
    const std::string& Name() const { return field_->Name(); }

private:
    enum class Rule {
        Currency, FixedText, MonthFirstDate, ShortTime, LongTime, ZipCode, Telephone, YearFirstDate, Plain
    };

    // The text of a whole-number value under the rules that write such a number from its digits (the
    // dates, the short time, ZIP codes, telephone numbers, plain numbers); nothing for a number the rule
    // leaves to its format or mask, or for a rule that writes no whole number itself.
    std::optional<CellText> WholeNumberText(int64_t number) const;

    ado::FieldPtr field_;
    Rule rule_ = Rule::Plain;
    std::shared_ptr<const runtime::CompiledFormat> format_;  // the rule's format, when it has one
    std::string_view shape_;  // the format of a ZIP code or telephone number
};

}  // namespace orvex::datagrid
