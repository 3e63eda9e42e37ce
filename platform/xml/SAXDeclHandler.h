#pragma once
#include <string_view>

namespace orvex::xml {

// Receives from the SAX reader the declarations of the document type that bear on the content: the
// entities declared with their text in the document. An exception thrown by a member ends the parse
// and reaches the caller of parse.
class SAXDeclHandler {
public:
    virtual ~SAXDeclHandler() = default;
    virtual void internalEntityDecl(std::string_view /*name*/, std::string_view /*value*/) {}
};

}  // namespace orvex::xml
