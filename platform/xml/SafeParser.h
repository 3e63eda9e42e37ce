#pragma once
#include <memory>
#include <string>

struct _xmlParserCtxt;
struct _xmlSAXHandler;

namespace orvex::xml {

class XmlDocumentData;

// Parsing that outside text cannot turn against the machine: no network, no DTD or external entity
// loading, no entity declarations at all (only the predefined entities and character references are
// expanded, so neither an entity bomb nor an external entity can be written), and libxml2's size limits
// kept. Documents come back with whitespace-only text between elements dropped, unless an element
// asks for xml:space="preserve".
namespace SafeParser {

// The parsed file, or nullptr when it cannot be read or does not parse.
std::shared_ptr<XmlDocumentData> ParseFile(const std::string& path);
// The parsed text (UTF-8, whatever its declaration names), or nullptr when it does not parse.
std::shared_ptr<XmlDocumentData> ParseText(const std::string& text);

// Sets up the parser library once: outside entities are never loaded, whoever asks.
void Initialise();
// The parser options every parse uses.
int Options();
// Makes a parser's SAX handler refuse entity declarations and never ask for outside subsets.
void Secure(_xmlSAXHandler* sax);
// The parser's last error as "line N: message", or a generic text.
std::string ErrorText(_xmlParserCtxt* ctxt);

}  // namespace SafeParser
}  // namespace orvex::xml
