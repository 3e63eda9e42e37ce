#pragma once
#include <cstdint>
#include <string>

namespace orvex::xml {

// The error number of every XML failure that is raised (a SAX parse of text that is not well-formed,
// an invalid name, an XPath expression that does not compile, a node placed where it cannot go); the
// text tells which. It is the automation layer's "unspecified failure" code, as such errors arrive.
inline constexpr int32_t XmlErrorNumber = static_cast<int32_t>(0x80004005u);

[[noreturn]] void RaiseXmlError(const std::string& description);

}  // namespace orvex::xml
