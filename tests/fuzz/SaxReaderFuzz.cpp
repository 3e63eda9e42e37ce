// XML text through the SAX reader, and the same bytes read as a file through the filter of the text view:
// any input is reported or refused with an XML error.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/xml/LoadedContentFilter.h"
#include "platform/xml/SAXXMLReader.h"

namespace {

// Reads every byte of every text the reader hands over, so that a text pointing outside the document
// is noticed.
class Reader : public orvex::xml::SAXContentHandler {
public:
    size_t Seen = 0;
    void startPrefixMapping(std::string_view prefix, std::string_view uri) override { Read({prefix, uri}); }
    void startElement(std::string_view uri, std::string_view local, std::string_view qName,
                      const orvex::xml::SAXAttributes& attributes) override {
        Read({uri, local, qName});
        for (int32_t i = 0; i < attributes.length(); ++i) {
            Read({attributes.getURI(i), attributes.getLocalName(i), attributes.getQName(i), attributes.getValue(i)});
        }
    }
    void endElement(std::string_view uri, std::string_view local, std::string_view qName) override {
        Read({uri, local, qName});
    }
    void characters(std::string_view text) override { Read({text}); }
    void ignorableWhitespace(std::string_view text) override { Read({text}); }
    void processingInstruction(std::string_view target, std::string_view data) override { Read({target, data}); }
    void skippedEntity(std::string_view name) override { Read({name}); }

private:
    void Read(std::initializer_list<std::string_view> texts) {
        for (std::string_view text : texts)
            for (char c : text) Seen += static_cast<unsigned char>(c);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    orvex::xml::SAXXMLReader reader;
    reader.contentHandler(std::make_shared<Reader>());
    try {
        reader.parse(bytes);
    } catch (const orvex::runtime::Error&) {
        // not well-formed: refused with the system's error
    }
    orvex::xml::SAXXMLReader fileReader;
    auto filter = std::make_shared<orvex::xml::LoadedContentFilter>(std::make_shared<Reader>());
    fileReader.contentHandler(filter);
    fileReader.lexicalHandler(filter);
    try {
        fileReader.parseBytes(bytes);
    } catch (const orvex::runtime::Error&) {
        // refused as a file's DOM load refuses it
    }
    return 0;
}
