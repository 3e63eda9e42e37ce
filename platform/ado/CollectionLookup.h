#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/AdoError.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// Names of fields and parameters compare without regard to letter case.
bool SameName(std::string_view a, std::string_view b);

// Lookups shared by the Fields and Parameters collections; error 3265 (raised as from source) when
// nothing matches.
template <class Ptr>
const Ptr& ItemAt(const std::vector<Ptr>& items, int32_t index, const std::string& source) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) RaiseAdo(adErr::ItemNotFound, source);
    return items[static_cast<size_t>(index)];
}

template <class Ptr>
const Ptr& ItemNamed(const std::vector<Ptr>& items, std::string_view name, const std::string& source) {
    for (const Ptr& item : items) {
        if (SameName(item->Name(), name)) return item;
    }
    RaiseAdo(adErr::ItemNotFound, source);
}

// A number picks by position, a text by name (numeric text too: it is a name).
template <class Ptr>
const Ptr& ItemOf(const std::vector<Ptr>& items, const runtime::Variant& index, const std::string& source) {
    if (const std::string* name = index.Get<std::string>()) return ItemNamed(items, *name, source);
    if (!index.IsNumber()) RaiseAdo(adErr::ItemNotFound, source);
    return ItemAt(items, runtime::CLng(index), source);
}

}  // namespace orvex::ado
