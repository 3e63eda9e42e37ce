/*
 * Case-insensitive name comparison behind the Fields and Parameters lookups.
 */
#include "platform/ado/CollectionLookup.h"

#include "platform/runtime/Compare.h"

namespace orvex::ado {

bool SameName(std::string_view a, std::string_view b) { return runtime::StrComp(a, b, runtime::vbTextCompare) == 0; }

}  // namespace orvex::ado
