#pragma once
#include <functional>
#include <string>
#include <string_view>

struct _xmlNode;

namespace orvex::xml {

class XmlDocumentData;

// Writes trees as XML text in UTF-8, without indentation.
namespace XmlSerializer {

// Takes the text in the pieces it is written in.
using PieceWriter = std::function<void(std::string_view)>;

// One node and everything below it.
std::string Node(_xmlNode* node);
// The whole document: the declaration when it had one, then each top-level node on a line of its own,
// every line ended by CR LF.
std::string Document(const XmlDocumentData& data);
// The same text, handed to write piece by piece as it is made, so that it is never held whole. An
// exception of write ends the writing and reaches the caller.
void Document(const XmlDocumentData& data, const PieceWriter& write);

}  // namespace XmlSerializer
}  // namespace orvex::xml
