#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/BackslashCodec.h"
#include "platform/runtime/Variant.h"

namespace orvex::forms {

// The properties of one control as its container stores them: named entries in the order written.
// Values keep their types: Boolean, Byte, Integer, Long, Single, Double, Currency, Decimal, Date,
// String, Empty, Null, a font object (StdFont), a picture object (StdPicture) or Nothing.
class PropertyBag {
public:
    using Entries = std::vector<std::pair<std::string, runtime::Variant>>;

    // The escapes of quoted texts (strings and font names); on reading, any other escape makes the line
    // one that is not a property.
    static constexpr runtime::BackslashCodec Texts{std::string_view("\\\"\r\n\t\0", 6), "\\\"rnt0"};

    // Stores an entry. Given a default (any value but Missing), a value equal to the default is not
    // stored, and an entry of that name stored before is dropped. Writing a name again replaces the
    // value in its place. Names compare without letter case. A name the container's file could not
    // give back (empty, starting with a blank, holding " = " or ending in " =", holding a line break)
    // fails with 5.
    void WriteProperty(const std::string& name, const runtime::Variant& value,
                       const runtime::Variant& defaultValue = runtime::Variant::Missing());
    // The stored value, or the default when there is no entry of that name; no entry and no default
    // fails with 327.
    runtime::Variant ReadProperty(const std::string& name,
                                  const runtime::Variant& defaultValue = runtime::Variant::Missing()) const;
    bool Contains(const std::string& name) const;
    const Entries& Contents() const { return entries_; }

    // One line per entry, "Name = Type Value", as the container's file holds it. Fonts are written as
    // name, size, weight, italic, underline, strikethrough and charset; pictures as width, height and
    // type. Parsing a line that is not of this form fails with 380.
    std::string ToText(const std::string& indent = {}) const;
    void ParseLine(const std::string& line);

private:
    Entries::iterator Find(const std::string& name);
    Entries::const_iterator Find(const std::string& name) const;

    Entries entries_;
};

}  // namespace orvex::forms
