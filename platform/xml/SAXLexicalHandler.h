#pragma once
#include <string_view>

namespace orvex::xml {

// Receives from the SAX reader what the content handler does not see: comments and where CDATA sections
// begin and end (their content still reaches the content handler as characters). Every member has an
// empty default body; an exception thrown by one ends the parse and reaches the caller of parse.
class SAXLexicalHandler {
public:
    virtual ~SAXLexicalHandler() = default;
    virtual void comment(std::string_view /*text*/) {}
    virtual void startCDATA() {}
    virtual void endCDATA() {}
};

}  // namespace orvex::xml
