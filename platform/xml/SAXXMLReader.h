#pragma once
#include <memory>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/xml/SAXContentHandler.h"

namespace orvex::xml {

// Reads XML text and reports its content to a content handler, as SAX2 does: namespace declarations
// by startPrefixMapping and not among the attributes; comments, the document type and CDATA boundaries
// are not reported (CDATA content arrives as characters). Parsing is as safe as the DOM's.
class SAXXMLReader : public runtime::Object {
public:
    std::shared_ptr<SAXContentHandler> contentHandler() const { return handler_; }
    void contentHandler(std::shared_ptr<SAXContentHandler> handler) { handler_ = std::move(handler); }

    // Parses the text (UTF-8, whatever its declaration names). Text that is not well-formed raises an
    // XML error naming the line and the fault; an exception of the handler passes through unchanged.
    void parse(const std::string& text);

private:
    std::shared_ptr<SAXContentHandler> handler_;
};

// The name the system creates readers by.
using SAXXMLReader40 = SAXXMLReader;

}  // namespace orvex::xml
