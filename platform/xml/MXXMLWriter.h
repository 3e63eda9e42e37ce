#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/SAXContentHandler.h"

namespace orvex::xml {

// Writes the content it receives as a content handler back out as XML text. With indent, every element
// that holds only elements starts on a line of its own, one tab deeper than its parent (lines end in
// CR LF) and whitespace-only text between elements is left out; an element with text of its own, and
// everything below an element with xml:space="preserve" (whose whitespace is content), is written as it
// came. An element without content is written as "<name/>". The writer writes no document type, so what
// the text means never rests on one.
class MXXMLWriter : public SAXContentHandler {
public:
    bool indent() const { return indent_; }
    void indent(bool value) { indent_ = value; }
    bool omitXMLDeclaration() const { return omitXMLDeclaration_; }
    void omitXMLDeclaration(bool value) { omitXMLDeclaration_ = value; }
    // The text written so far; writing it replaces what was written.
    const std::string& output() const { return output_; }
    void output(std::string text) { output_ = std::move(text); }
    // Hands the text written so far over without a copy; the output is empty afterwards.
    std::string TakeOutput() { return std::exchange(output_, {}); }

    void startDocument() override;
    void endDocument() override;
    void startPrefixMapping(std::string_view prefix, std::string_view uri) override;
    void startElement(std::string_view namespaceURI, std::string_view localName, std::string_view qName,
                      const SAXAttributes& attributes) override;
    void endElement(std::string_view namespaceURI, std::string_view localName, std::string_view qName) override;
    void characters(std::string_view text) override;
    void ignorableWhitespace(std::string_view text) override { characters(text); }
    void processingInstruction(std::string_view target, std::string_view data) override;
    // A reference to an entity that was not expanded (an external one, never loaded) is left out: without
    // the document type that declares it, a reference would make the text unreadable.
    void skippedEntity(std::string_view) override {}

private:
    struct Open {
        bool HasElements = false;
        bool HasText = false;   // its content is written as it came
        bool Preserve = false;  // xml:space="preserve" holds here: its content is written as it came
    };

    bool Verbatim() const { return !indent_ || (!open_.empty() && (open_.back().HasText || open_.back().Preserve)); }
    void CloseStartTag();
    void NewLine(size_t depth);

    bool indent_ = false;
    bool omitXMLDeclaration_ = false;
    std::string output_;
    std::vector<Open> open_;
    bool startTagOpen_ = false;
    std::string pendingSpace_;  // whitespace not yet known to be part of the content
    std::vector<std::pair<std::string, std::string>> pendingPrefixes_;
};

// The name the system creates writers by.
using MXXMLWriter40 = MXXMLWriter;

}  // namespace orvex::xml
