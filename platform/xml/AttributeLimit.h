#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orvex::xml {

// The bound on attributes per element, checked on a document's bytes before the parser reads them:
// the parser compares every attribute of a start tag with every other one before reporting any, so a
// tag of a few hundred thousand attributes would keep it busy for minutes.
namespace AttributeLimit {

// The most attributes one element may carry.
inline constexpr size_t MaxAttributes = 32767;

// The line (counted from 1) of the first start tag that carries more than MaxAttributes attributes, or
// 0 when there is none. A literal of the document type declaration counts as such a tag when it could
// hold one (an entity's text is parsed as content where it is referenced). The bytes are UTF-8 or any
// encoding the parser detects by the first bytes (UTF-16, UCS-4, EBCDIC).
size_t FirstCrowdedLine(std::string_view bytes);

// The refusal of a start tag on the line that carries more than MaxAttributes attributes.
std::string Refusal(size_t line);

}  // namespace AttributeLimit
}  // namespace orvex::xml
