#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StdFont.h"
#include "platform/runtime/Variant.h"

namespace orvex::flexgrid {

// The grid's properties are described once, in GridProperties.def. These two carry their values across
// the edges where hosts pass Variants: the dispatch table (GridDispatch.cpp) and the control's stored form.

// A property's value as a host reads it: one of the grid's settings as its number, anything else as
// itself. Type is the property's type in the table; the value must be of that very type, so that the
// table cannot drift from the member it describes.
template <class Type, class Value>
runtime::Variant PropertyVariant(const Value& value) {
    static_assert(std::same_as<Value, Type>, "the property table gives the member's own type");
    if constexpr (std::is_enum_v<Type>) {
        return static_cast<int32_t>(value);
    } else {
        return runtime::Variant(value);
    }
}

// A Variant given for a property, converted as the runtime converts it (13 when it cannot) to whatever
// type the property's setter takes: a truth value, a number, text, one of the grid's settings (as the
// number it converts to; the setter refuses one outside its range) or an object. An object of another
// class than the setter takes is refused, never passed on as none (which would clear a picture): Loose,
// as a host reaching the grid by number meets it, with 380; Checked, as a stored form is read, with 13,
// which also refuses Nothing where a font is asked for (a picture may be none).
// It refers to the Variant: pass it straight to the setter.
class PropertyArgument {
public:
    enum class Objects { Loose, Checked };

    explicit PropertyArgument(const runtime::Variant& value, Objects objects = Objects::Loose)
        : value_(value), objects_(objects) {}

    operator bool() const { return runtime::CBool(value_); }
    operator int32_t() const { return runtime::CLng(value_); }
    operator float() const { return runtime::CSng(value_); }
    operator double() const { return runtime::CDbl(value_); }
    operator std::string() const { return runtime::CStr(value_); }
    // Valid while the argument lives, that is through the setter's call.
    operator std::string_view() const {
        text_ = runtime::CStr(value_);
        return text_;
    }
    template <class Setting>
        requires std::is_enum_v<Setting>
    operator Setting() const {
        return static_cast<Setting>(runtime::CLng(value_));
    }
    template <class Class>
    operator std::shared_ptr<Class>() const {
        runtime::ObjectPtr object = value_.AsObject();
        auto typed = std::dynamic_pointer_cast<Class>(object);
        if (object && !typed) {
            runtime::Raise(objects_ == Objects::Checked ? runtime::err::TypeMismatch
                                                        : runtime::err::InvalidPropertyValue);
        }
        if (!object && objects_ == Objects::Checked && std::same_as<Class, runtime::StdFont>) {
            runtime::Raise(runtime::err::TypeMismatch);
        }
        return typed;
    }

private:
    const runtime::Variant& value_;
    Objects objects_;
    mutable std::string text_;
};

}  // namespace orvex::flexgrid
