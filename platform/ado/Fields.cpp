/*
 * Finds a recordset's fields by position, name or Variant through the shared collection lookups,
 * which report their errors with "ADODB.Fields" as the source.
 */
#include "platform/ado/Fields.h"

#include "platform/ado/CollectionLookup.h"

namespace orvex::ado {

namespace {
const std::string Source = "ADODB.Fields";
}

const FieldPtr& Fields::Item(int32_t index) const { return ItemAt(items_, index, Source); }
const FieldPtr& Fields::Item(std::string_view name) const { return ItemNamed(items_, name, Source); }
const FieldPtr& Fields::Item(const runtime::Variant& index) const { return ItemOf(items_, index, Source); }

}  // namespace orvex::ado
