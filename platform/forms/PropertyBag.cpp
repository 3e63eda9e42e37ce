/*
 * Keeps a control's properties as typed Variants named without letter case, in write order, and
 * converts them to and from one text line each. Encode writes a value as its type word and data,
 * and Decode reads that back from a stream standing after the type word; strings and font names
 * pass through the Texts escapes. WriteProperty checks the name and value before changing
 * entries_. ParseLine splits a line at its first " = " and stores the result with no default, and
 * any malformed line raises 380 through BadLine.
 */
#include "platform/forms/PropertyBag.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/forms/TextCompare.h"
#include "platform/runtime/Compare.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StdFont.h"
#include "platform/runtime/StdPicture.h"

namespace orvex::forms {
namespace {

using runtime::Variant;

// Declared [[noreturn]] so value-returning functions such as Decode can end on it.
[[noreturn]] void BadLine(const std::string& line) {
    runtime::Raise(runtime::err::InvalidPropertyValue, "Invalid property bag line: " + line);
}

// %g with 9 digits for Single and 17 for Double writes enough significant digits for the text to
// read back to the same value, using exponent form only for very large or small numbers.
std::string Number(double value, int digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

// Identical pointers match; otherwise only two fonts with the same attributes count as equal, so
// two distinct pictures never do.
bool SameObject(const runtime::ObjectPtr& a, const runtime::ObjectPtr& b) {
    if (a == b) return true;
    auto fontA = std::dynamic_pointer_cast<runtime::StdFont>(a);
    auto fontB = std::dynamic_pointer_cast<runtime::StdFont>(b);
    return fontA && fontB && fontA->SameAs(*fontB);
}

// An object never equals a non-object; two objects go through SameObject and everything else
// through VariantEquals.
bool EqualsDefault(const Variant& value, const Variant& defaultValue) {
    if (value.IsObject() || defaultValue.IsObject())
        return value.IsObject() && defaultValue.IsObject() && SameObject(value.AsObject(), defaultValue.AsObject());
    return runtime::VariantEquals(value, defaultValue);
}

// The text form of a value: its type name and its data.
std::string Encode(const Variant& value) {
    // Currency writes its scaled integer and Date its serial number; any other type, or an object
    // that is neither font nor picture, falls through to a type mismatch.
    switch (value.VarType()) {
        case runtime::vbEmpty: return "Empty";
        case runtime::vbNull: return "Null";
        case runtime::vbBoolean: return runtime::CBool(value) ? "Boolean True" : "Boolean False";
        case runtime::vbByte: return "Byte " + std::to_string(runtime::CByte(value));
        case runtime::vbInteger: return "Integer " + std::to_string(runtime::CInt(value));
        case runtime::vbLong: return "Long " + std::to_string(runtime::CLng(value));
        case runtime::vbSingle: return "Single " + Number(runtime::CSng(value), 9);
        case runtime::vbDouble: return "Double " + Number(runtime::CDbl(value), 17);
        case runtime::vbCurrency: return "Currency " + std::to_string(value.Get<runtime::Currency>()->Scaled);
        case runtime::vbDecimal: return "Decimal " + runtime::CStr(value);
        case runtime::vbDate: return "Date " + Number(value.Get<runtime::OleDate>()->Serial, 17);
        case runtime::vbString: return "String " + PropertyBag::Texts.Quote(*value.Get<std::string>());
        case runtime::vbObject: {
            runtime::ObjectPtr object = value.AsObject();
            // A null object reference is written as the bare word Nothing.
            if (!object) return "Nothing";
            if (auto font = std::dynamic_pointer_cast<runtime::StdFont>(object)) {
                return "Font " + PropertyBag::Texts.Quote(font->Name()) + " " + Number(font->Size(), 9) + " " +
                       std::to_string(font->Weight()) + " " + std::to_string(font->Italic()) + " " +
                       std::to_string(font->Underline()) + " " + std::to_string(font->Strikethrough()) + " " +
                       std::to_string(font->Charset());
            }
            if (auto picture = std::dynamic_pointer_cast<runtime::StdPicture>(object)) {
                return "Picture " + std::to_string(picture->Width()) + " " + std::to_string(picture->Height()) + " " +
                       std::to_string(picture->Type());
            }
            break;
        }
        default: break;
    }
    runtime::Raise(runtime::err::TypeMismatch);
}

// Reads a quoted text after blanks at the stream's position, leaving the stream after its closing quote.
std::string ReadQuoted(std::istringstream& in, const std::string& line) {
    in >> std::ws;
    const std::streamoff start = in.tellg();  // -1 at the end of the line
    if (start < 0) BadLine(line);
    // The codec reads the stream's whole text from the absolute offset, and seekg then moves past
    // the closing quote so the next Read continues after it.
    runtime::QuotedText read = PropertyBag::Texts.ReadQuoted(in.view(), static_cast<size_t>(start));
    if (read.Fault != runtime::QuotedFault::None) BadLine(line);
    in.seekg(static_cast<std::streamoff>(read.End));
    return std::move(read.Text);
}

template <typename T>
T Read(std::istream& in, const std::string& line) {
    // Any failed extraction raises 380: "Integer 70000" fails because the value does not fit
    // int16_t and the stream sets failbit.
    T value{};
    if (!(in >> value)) BadLine(line);
    return value;
}

Variant Decode(const std::string& type, std::istringstream& in, const std::string& line) {
    if (type == "Empty") return {};
    if (type == "Null") return Variant::Null();
    if (type == "Nothing") return Variant(nullptr);
    if (type == "Boolean") {
        std::string word = Read<std::string>(in, line);
        if (word != "True" && word != "False") BadLine(line);
        return Variant(word == "True");
    }
    // Read through int because extracting into uint8_t would take one character rather than a
    // number.
    if (type == "Byte") return Variant(static_cast<uint8_t>(Read<int>(in, line)));
    if (type == "Integer") return Variant(Read<int16_t>(in, line));
    if (type == "Long") return Variant(Read<int32_t>(in, line));
    if (type == "Single") return Variant(Read<float>(in, line));
    if (type == "Double") return Variant(Read<double>(in, line));
    if (type == "Currency") return Variant(runtime::Currency::FromScaled(Read<int64_t>(in, line)));
    // The decimal is read as one blank-free word and converted from text by CDec.
    if (type == "Decimal") return Variant(runtime::CDec(Variant(Read<std::string>(in, line))));
    if (type == "Date") return Variant(runtime::OleDate{Read<double>(in, line)});
    if (type == "String") return Variant(ReadQuoted(in, line));
    if (type == "Font") {
        auto font = std::make_shared<runtime::StdFont>();
        font->Name(ReadQuoted(in, line));
        font->Size(Read<double>(in, line));
        font->Weight(Read<int>(in, line));
        font->Italic(Read<int>(in, line) != 0);
        font->Underline(Read<int>(in, line) != 0);
        font->Strikethrough(Read<int>(in, line) != 0);
        font->Charset(Read<int>(in, line));
        return Variant(font);
    }
    if (type == "Picture") {
        // Width and height go into locals first because the order in which a call's arguments are
        // evaluated is unspecified; only the last value, the type, is read inside the call.
        auto width = Read<int32_t>(in, line);
        auto height = Read<int32_t>(in, line);
        return Variant(std::make_shared<runtime::StdPicture>(width, height, Read<int32_t>(in, line)));
    }
    BadLine(line);
}

// A name is read from the first character that is not blank up to the first " = " of its line, so only
// a name that the line gives back whole is stored: not empty, not starting with a blank, without a line
// break, and the " = " after it the first of the line.
void CheckName(const std::string& name) {
    // "a = b" is rejected because (name + " = ").find(" = ") is 1, not 5; "x =" is rejected
    // because "x = = " finds it at 1, not 3. The three-character string makes the null character
    // part of the set.
    if (name.empty() || name.front() == ' ' || name.front() == '\t' || (name + " = ").find(" = ") != name.size() ||
        name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        runtime::Raise(runtime::err::InvalidProcedureCall, "Invalid property name: \"" + name + "\"");
}

}  // namespace

PropertyBag::Entries::iterator PropertyBag::Find(const std::string& name) {
    // A linear search that returns the first entry whose name matches without letter case.
    return std::ranges::find_if(entries_, [&](const auto& entry) { return EqualNoCase(entry.first, name); });
}

PropertyBag::Entries::const_iterator PropertyBag::Find(const std::string& name) const {
    return std::ranges::find_if(entries_, [&](const auto& entry) { return EqualNoCase(entry.first, name); });
}

void PropertyBag::WriteProperty(const std::string& name, const Variant& value, const Variant& defaultValue) {
    CheckName(name);
    Encode(value);  // a value the bag cannot hold fails before anything changes
    auto entry = Find(name);
    // With no default the value is always stored; a value equal to its default removes any earlier
    // entry, so nothing of it is written out.
    if (!defaultValue.IsMissing() && EqualsDefault(value, defaultValue)) {
        if (entry != entries_.end()) entries_.erase(entry);
        return;
    }
    if (entry != entries_.end()) {
        // Replaced in place, so the entry keeps its position and the spelling of its name from the
        // first write.
        entry->second = value;
    } else {
        entries_.emplace_back(name, value);
    }
}

Variant PropertyBag::ReadProperty(const std::string& name, const Variant& defaultValue) const {
    auto entry = Find(name);
    if (entry != entries_.end()) return entry->second;
    // Raises 327 naming the property that was not found.
    if (defaultValue.IsMissing()) runtime::Raise(327, "Data value named '" + name + "' not found");
    return defaultValue;
}

bool PropertyBag::Contains(const std::string& name) const { return Find(name) != entries_.end(); }

std::string PropertyBag::ToText(const std::string& indent) const {
    std::string text;
    // With indent "  " a Long entry named Width holding 1200 gives the line "  Width = Long 1200".
    for (const auto& [name, value] : entries_) text += indent + name + " = " + Encode(value) + "\n";
    return text;
}

void PropertyBag::ParseLine(const std::string& line) {
    // Leading blanks are skipped so indented lines from ToText parse back: "  Width = Long 1200"
    // gives start 2, equals 7, name "Width" and the rest "Long 1200".
    size_t equals = line.find(" = ");
    size_t start = line.find_first_not_of(" \t");
    if (equals == std::string::npos || start >= equals) BadLine(line);
    std::string name = line.substr(start, equals - start);
    std::istringstream in(line.substr(equals + 3));
    std::string type = Read<std::string>(in, line);
    Variant value = Decode(type, in, line);
    // Anything but blanks after the value rejects the whole line.
    if (!(in >> std::ws).eof()) BadLine(line);
    // No default is passed, so every parsed entry is stored, even one equal to the control's own
    // default.
    WriteProperty(name, value);
}

}  // namespace orvex::forms
