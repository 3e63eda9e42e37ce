/*
 * Raises an XML failure with the shared XML error number and the source "XML".
 */
#include "platform/xml/XmlErrors.h"

#include "platform/runtime/Error.h"

namespace orvex::xml {

void RaiseXmlError(const std::string& description) { runtime::Raise(XmlErrorNumber, description, "XML"); }

}  // namespace orvex::xml
