// The design-time settings of DataGrid as its host form stores them: named entries of fixed types in a
// fixed order. Writing reads the child grid (and the control's own state) at that moment; reading applies
// each entry at once through the control's own setter, with the grid's current value as the default, so
// an entry missing from the bag leaves its member as it is.
#include "datagrid/DataGrid.h"

#include <concepts>

#include "platform/flexgrid/GridProperties.h"

namespace orvex::datagrid {

using runtime::Variant;

namespace {

using Reader = Variant (*)(DataGrid&);
using Setter = void (*)(DataGrid&, const Variant&);

// One stored entry: the value written (already of the entry's type); the default on reading (nullptr:
// the entry is written but never read back); the setter applying a read value, converted to the type.
struct StoredProperty {
    const char* name;
    Reader written;
    Reader readDefault;
    Setter apply;
    // Written with readDefault as the bag's default, so stored only when the value differs from it.
    bool writtenWithDefault = false;
};

// Where the default of an entry of the control's own comes from (GridProperties.def).
struct PresentValue {};
struct ChildGridValue {};
constexpr PresentValue Current;
constexpr ChildGridValue ChildGrid;

template <class Type>
Variant DefaultOf(PresentValue, DataGrid& c, auto own, auto) {
    return flexgrid::PropertyVariant<Type>(own(c));
}
template <class Type>
Variant DefaultOf(ChildGridValue, DataGrid& c, auto, auto grid) {
    return flexgrid::PropertyVariant<Type>(grid(c));
}
template <class Type, class Value>
    requires std::constructible_from<Type, Value>
Variant DefaultOf(const Value& value, DataGrid&, auto, auto) {
    return flexgrid::PropertyVariant<Type>(Type(value));
}

// A stored value on its way into the control's setter: objects are checked, so that a stored object of
// the wrong class fails the reading with 13.
flexgrid::PropertyArgument StoredArgument(const Variant& value) {
    return flexgrid::PropertyArgument(value, flexgrid::PropertyArgument::Objects::Checked);
}

#define STORED_GRID_VALUE(Name, Type) [](DataGrid& c) { return flexgrid::PropertyVariant<Type>(c.Grid()->Name()); }
#define STORED_APPLY(Name) [](DataGrid& c, const Variant& v) { c.Name(StoredArgument(v)); }
#define STORED_GRID_NotStored(Name, Type)
#define STORED_GRID_Stored(Name, Type) \
    StoredProperty{#Name, STORED_GRID_VALUE(Name, Type), STORED_GRID_VALUE(Name, Type), STORED_APPLY(Name)},
#define STORED_GRID_WrittenOnly(Name, Type) StoredProperty{#Name, STORED_GRID_VALUE(Name, Type), nullptr, nullptr},
#define STORED_CONTROL_Stored false
#define STORED_CONTROL_StoredUnlessDefault true
#define GRID_PROPERTY(Name, Type, Access, Dispid, Control, Stored) STORED_GRID_##Stored(Name, Type)
#define CONTROL_PROPERTY(Name, Type, Stored, Default)                                                     \
    StoredProperty{#Name, [](DataGrid& c) { return flexgrid::PropertyVariant<Type>(c.Name()); },          \
                   [](DataGrid& c) {                                                                      \
                       return DefaultOf<Type>(Default, c, [](auto& d) -> decltype(auto) { return d.Name(); }, \
                                              [](auto& d) -> decltype(auto) { return d.Grid()->Name(); });    \
                   },                                                                                     \
                   STORED_APPLY(Name), STORED_CONTROL_##Stored},
// In the order of the table, which is the order of the entries in every stored form.
const StoredProperty StoredProperties[] = {
#include "platform/flexgrid/GridProperties.def"
};
#undef STORED_GRID_VALUE
#undef STORED_APPLY
#undef STORED_GRID_NotStored
#undef STORED_GRID_Stored
#undef STORED_GRID_WrittenOnly
#undef STORED_CONTROL_Stored
#undef STORED_CONTROL_StoredUnlessDefault

}  // namespace

void DataGrid::WriteProperties(forms::PropertyBag& bag) {
    for (const StoredProperty& entry : StoredProperties) {
        if (entry.writtenWithDefault) {
            bag.WriteProperty(entry.name, entry.written(*this), entry.readDefault(*this));
        } else {
            bag.WriteProperty(entry.name, entry.written(*this));
        }
    }
}

// Each value goes through the control's setter and so through the grid's bounds (a Rows or Cols beyond
// the grid's MaxRows or MaxCols is 380); an allocation that fails on the way is error 7.
void DataGrid::ReadProperties(forms::PropertyBag& bag) {
    flexgrid::OrOutOfMemory([&] {
        for (const StoredProperty& entry : StoredProperties) {
            if (!entry.apply) continue;
            entry.apply(*this, bag.ReadProperty(entry.name, entry.readDefault(*this)));
        }
    });
}

}  // namespace orvex::datagrid
