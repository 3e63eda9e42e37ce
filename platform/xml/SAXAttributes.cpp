/*
 * Checks each indexed attribute read, raising InvalidProcedureCall for an index below 0 or past
 * the last.
 */
#include "platform/xml/SAXAttributes.h"

#include "platform/runtime/Error.h"

namespace orvex::xml {

const SAXAttributes::Attribute& SAXAttributes::At(int32_t index) const {
    if (index < 0 || index >= length()) runtime::Raise(runtime::err::InvalidProcedureCall);
    return attributes_[static_cast<size_t>(index)];
}

}  // namespace orvex::xml
