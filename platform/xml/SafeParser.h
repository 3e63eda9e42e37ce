#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _xmlParserCtxt;
struct _xmlSAXHandler;

namespace orvex::xml {

class XmlDocumentData;

// Parsing that outside text cannot turn against the machine: nothing is fetched (no network, no external
// document type, entity or parameter entity is ever loaded: a reference to an external entity stays a
// reference); entities declared with their text in the document are expanded, within libxml2's bound on
// the total expansion (an entity bomb or a quadratic blowup is refused); libxml2's size limits are kept;
// elements nest at most MaxDepth deep and carry at most 32,767 attributes; no text is longer than
// MaxTextLength, whether the document comes from a file or as text. Documents come back with
// whitespace-only text between elements dropped, unless an element asks for xml:space="preserve".
namespace SafeParser {

// The deepest nesting of elements a document may have. The parser library keeps this bound for the
// whole process (its xmlParserMaxDepth, set by Initialise), so a host that parses XML itself in the same
// process gets it too.
inline constexpr unsigned MaxDepth = 2048;
// The longest text (the characters between two other nodes, entities expanded) a document may hold, in
// bytes of UTF-8: the parser library's own bound on a text node.
inline constexpr size_t MaxTextLength = 10'000'000;

// The bytes of a regular file, or nullopt when it cannot be read or is a folder, a pipe or a device.
std::optional<std::string> ReadFile(const std::string& path);
// The parsed file, or nullptr when it cannot be read or does not parse.
std::shared_ptr<XmlDocumentData> ParseFile(const std::string& path);
// The parsed bytes of a file (in the encoding they declare or begin with), or nullptr when they do not
// parse.
std::shared_ptr<XmlDocumentData> ParseFileBytes(std::string_view bytes);
// The parsed text (UTF-8, whatever known encoding its declaration names), or nullptr when it does not
// parse or declares an encoding the system does not know (as a file that declares one fails to load).
std::shared_ptr<XmlDocumentData> ParseText(const std::string& text);

// Sets up the parser library once: outside entities are never loaded, whoever asks.
void Initialise();
// The parser options every parse uses.
int Options();
// Makes a parser's SAX handler record the document's entity declarations, expand the entities declared
// with their text and never ask for outside subsets.
void Secure(_xmlSAXHandler* sax);
// The refusal of a start tag with more than 32,767 attributes ("line N: ..."), or the empty text when every
// tag is within the bound. It reads the bytes before the parser does: the parser's own check of an
// overfull tag takes time quadratic in its attributes.
std::string AttributeLimitError(std::string_view bytes);
// The refusal of a text whose XML declaration names an encoding the system does not know, or the empty
// text. A text is already decoded, so a known encoding's name is of no further account.
std::string UnknownEncodingError(std::string_view text);
// The refusal of a text longer than MaxTextLength.
std::string TextLengthError();
// The parser's last error as "line N: message", or a generic text.
std::string ErrorText(_xmlParserCtxt* ctxt);

}  // namespace SafeParser
}  // namespace orvex::xml
