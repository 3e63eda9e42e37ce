/*
 * Keeps a command's parameters in order, finds them through the shared collection lookups, and
 * turns a run's parameter argument into a list of values.
 */
#include "platform/ado/Parameters.h"

#include "platform/ado/CollectionLookup.h"

namespace orvex::ado {

namespace {
const std::string Source = "ADODB.Parameters";
}

const ParameterPtr& Parameters::Item(int32_t index) const { return ItemAt(items_, index, Source); }
const ParameterPtr& Parameters::Item(std::string_view name) const { return ItemNamed(items_, name, Source); }
const ParameterPtr& Parameters::Item(const runtime::Variant& index) const { return ItemOf(items_, index, Source); }

void Parameters::Append(ParameterPtr parameter) {
    // A null pointer is refused with 3001, so no item in the list is ever null.
    if (!parameter) RaiseAdo(adErr::InvalidArgument, Source);
    items_.push_back(std::move(parameter));
}

std::vector<runtime::Variant> Parameters::ValuesOf(const runtime::Variant& argument) {
    if (argument.IsMissing() || argument.IsEmpty()) return {};
    // An object Variant that holds no object counts as Nothing and gives no values, like a missing
    // argument.
    if (argument.IsObject() && !argument.AsObject()) return {};
    if (argument.IsArray()) return argument.AsArray().Items();
    return {argument};
}

}  // namespace orvex::ado
