#include "platform/xml/MXXMLWriter.h"

#include "platform/xml/XmlEscape.h"

namespace orvex::xml {

void MXXMLWriter::startDocument() {
    open_.clear();
    startTagOpen_ = false;
    pendingSpace_.clear();
    pendingPrefixes_.clear();
    if (!omitXMLDeclaration_) output_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>";
}

void MXXMLWriter::endDocument() {
    CloseStartTag();
    pendingSpace_.clear();
}

void MXXMLWriter::startPrefixMapping(std::string_view prefix, std::string_view uri) {
    pendingPrefixes_.emplace_back(prefix, uri);
}

void MXXMLWriter::CloseStartTag() {
    if (startTagOpen_) output_ += '>';
    startTagOpen_ = false;
}

void MXXMLWriter::NewLine(size_t depth) {
    if (output_.empty()) return;
    output_ += "\r\n";
    output_.append(depth, '\t');
}

void MXXMLWriter::startElement(std::string_view, std::string_view, std::string_view qName,
                               const SAXAttributes& attributes) {
    CloseStartTag();
    // Whitespace waits only where it is not content, and is left out when markup follows it.
    pendingSpace_.clear();
    if (!Verbatim()) NewLine(open_.size());
    if (!open_.empty()) open_.back().HasElements = true;
    bool verbatim = Verbatim() && indent_;
    output_ += '<';
    output_ += qName;
    for (const auto& [prefix, uri] : pendingPrefixes_) {
        output_ += prefix.empty() ? " xmlns=\"" : " xmlns:";
        if (!prefix.empty()) (output_ += prefix) += "=\"";
        AppendEscaped(output_, uri, EscapeFor::AttributeValue);
        output_ += '"';
    }
    pendingPrefixes_.clear();
    // xml:space="preserve" keeps whitespace as content below the element, any other value ends that, no
    // value inherits.
    bool preserve = !open_.empty() && open_.back().Preserve;
    for (int32_t i = 0; i < attributes.length(); ++i) {
        if (attributes.getQName(i) == "xml:space") preserve = attributes.getValue(i) == "preserve";
        output_ += ' ';
        output_ += attributes.getQName(i);
        output_ += "=\"";
        AppendEscaped(output_, attributes.getValue(i), EscapeFor::AttributeValue);
        output_ += '"';
    }
    startTagOpen_ = true;
    // Inside text of its own, an element keeps its content as it came.
    open_.push_back({false, verbatim, preserve});
}

void MXXMLWriter::endElement(std::string_view, std::string_view, std::string_view qName) {
    Open element = open_.empty() ? Open{} : open_.back();
    if (!open_.empty()) open_.pop_back();
    pendingSpace_.clear();
    if (startTagOpen_) {
        output_ += "/>";
        startTagOpen_ = false;
        return;
    }
    if (indent_ && element.HasElements && !element.HasText && !element.Preserve) NewLine(open_.size());
    output_ += "</";
    output_ += qName;
    output_ += '>';
}

void MXXMLWriter::characters(std::string_view text) {
    if (text.empty()) return;
    if (!Verbatim() && IsXmlWhitespace(text)) {
        pendingSpace_ += text;
        return;
    }
    CloseStartTag();
    if (!open_.empty()) open_.back().HasText = true;
    // The whitespace that waited is content after all, and is written as such: a carriage return given
    // by reference stays one.
    AppendEscaped(output_, pendingSpace_, EscapeFor::ElementText);
    pendingSpace_.clear();
    AppendEscaped(output_, text, EscapeFor::ElementText);
}

void MXXMLWriter::processingInstruction(std::string_view target, std::string_view data) {
    CloseStartTag();
    pendingSpace_.clear();
    if (!Verbatim()) NewLine(open_.size());
    if (!open_.empty()) open_.back().HasElements = true;
    output_ += "<?";
    output_ += target;
    if (!data.empty()) (output_ += ' ') += data;
    output_ += "?>";
}

}  // namespace orvex::xml
