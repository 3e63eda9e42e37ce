/*
 * Maps dispatch identifiers to FlexGrid property accessors. GRID_PROPERTY turns each line of
 * GridProperties.def into an Entry: the getter wraps the value with PropertyVariant and the setter
 * converts with PropertyArgument. Access makes read-only entries have a null setter and write-only
 * entries a getter that raises. At compile time, entries without an identifier are dropped and the
 * rest are sorted. GetByDispid and SetByDispid then find an entry by binary search.
 */
#include "platform/flexgrid/GridDispatch.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/flexgrid/GridProperties.h"
#include "platform/runtime/Error.h"

namespace orvex::flexgrid {
namespace {

using runtime::Variant;
using Getter = Variant (*)(const FlexGrid&);
using Setter = void (*)(FlexGrid&, const Variant&);

struct Entry {
    int32_t Dispid;
    Getter Get;
    Setter Set;  // nullptr: read-only
};

// A Get by number of a property that can only be written.
Variant WriteOnly(const FlexGrid&) { runtime::Raise(runtime::err::NotSupported); }

// The property table's entries (those without a dispatch identifier aside), sorted by identifier: Find
// searches them by halves.
constexpr int32_t NoDispid = INT32_MIN;
// Entries marked NoDispid stay reachable by name only and are kept out of Table.
constexpr bool Numbered(const Entry& entry) { return entry.Dispid != NoDispid; }
#define DISPATCH_GET_ReadWrite(Name, Type) [](const FlexGrid& g) { return PropertyVariant<Type>(g.Name()); }
#define DISPATCH_GET_ReadOnly(Name, Type) DISPATCH_GET_ReadWrite(Name, Type)
#define DISPATCH_GET_WriteOnly(Name, Type) WriteOnly
#define DISPATCH_SET_ReadWrite(Name) [](FlexGrid& g, const Variant& v) { g.Name(PropertyArgument(v)); }
#define DISPATCH_SET_WriteOnly(Name) DISPATCH_SET_ReadWrite(Name)
#define DISPATCH_SET_ReadOnly(Name) nullptr
#define GRID_PROPERTY(Name, Type, Access, Dispid, Control, Stored) \
    Entry{Dispid, DISPATCH_GET_##Access(Name, Type), DISPATCH_SET_##Access(Name)},
constexpr Entry Described[] = {
#include "platform/flexgrid/GridProperties.def"
};
#undef DISPATCH_GET_ReadWrite
#undef DISPATCH_GET_ReadOnly
#undef DISPATCH_GET_WriteOnly
#undef DISPATCH_SET_ReadWrite
#undef DISPATCH_SET_WriteOnly
#undef DISPATCH_SET_ReadOnly
constexpr auto Table = [] {
    // The array size is the count of numbered entries, worked out at compile time.
    std::array<Entry, std::ranges::count_if(Described, Numbered)> table{};
    std::ranges::copy_if(Described, table.begin(), Numbered);
    std::ranges::sort(table, {}, &Entry::Dispid);
    return table;
}();
// After sorting, an adjacent pair with earlier >= later can only be a duplicate, so compilation
// fails if an identifier appears twice.
static_assert(std::ranges::adjacent_find(Table, std::greater_equal<>(), &Entry::Dispid) == Table.end(),
              "the dispatch table is sorted by identifier, each once");

const Entry& Find(int32_t dispid) {
    auto found = std::lower_bound(Table.begin(), Table.end(), dispid,
                                  [](const Entry& e, int32_t id) { return e.Dispid < id; });
    // lower_bound may land on the next higher identifier, so an exact match is required; unknown
    // identifiers raise NotSupported.
    if (found == Table.end() || found->Dispid != dispid) runtime::Raise(runtime::err::NotSupported);
    return *found;
}

}  // namespace

Variant GetByDispid(const FlexGrid& grid, int32_t dispid) { return Find(dispid).Get(grid); }

void SetByDispid(FlexGrid& grid, int32_t dispid, const Variant& value) {
    const Entry& entry = Find(dispid);
    // A read-only entry raises before the value is converted, so the Variant is never read.
    if (!entry.Set) runtime::Raise(runtime::err::PropertyReadOnly);
    entry.Set(grid, value);
}

}  // namespace orvex::flexgrid
