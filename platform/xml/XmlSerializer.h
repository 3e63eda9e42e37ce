#pragma once
#include <string>

struct _xmlNode;

namespace orvex::xml {

class XmlDocumentData;

// Writes trees as XML text in UTF-8, without indentation.
namespace XmlSerializer {

// One node and everything below it.
std::string Node(_xmlNode* node);
// The whole document: the declaration when it had one, then each top-level node on a line of its own,
// every line ended by CR LF.
std::string Document(const XmlDocumentData& data);

}  // namespace XmlSerializer
}  // namespace orvex::xml
