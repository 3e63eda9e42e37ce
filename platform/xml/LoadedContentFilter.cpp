/*
 * Gathers character data between nodes and hands it on in one call at the next node boundary,
 * dropping it there when it is whitespace only and the innermost open element does not keep
 * whitespace. Every other event flushes first and then forwards; comments and CDATA boundaries are
 * not forwarded.
 */
#include "platform/xml/LoadedContentFilter.h"

#include "platform/xml/XmlEscape.h"

namespace orvex::xml {

void LoadedContentFilter::startDocument() {
    // A new document starts with no gathered text and no open elements, whatever an earlier parse
    // left behind.
    text_.clear();
    preserve_.clear();
    inCDATA_ = false;
    next_->startDocument();
}

void LoadedContentFilter::endDocument() {
    Flush();
    next_->endDocument();
}

void LoadedContentFilter::startPrefixMapping(std::string_view prefix, std::string_view uri) {
    Flush();
    next_->startPrefixMapping(prefix, uri);
}

void LoadedContentFilter::startElement(std::string_view namespaceURI, std::string_view localName,
                                       std::string_view qName, const SAXAttributes& attributes) {
    Flush();
    // xml:space="preserve" keeps whitespace-only text, any other value drops it, no value inherits.
    bool preserve = !preserve_.empty() && preserve_.back();
    for (int32_t i = 0; i < attributes.length(); ++i) {
        if (attributes.getQName(i) == "xml:space") preserve = attributes.getValue(i) == "preserve";
    }
    preserve_.push_back(preserve);
    next_->startElement(namespaceURI, localName, qName, attributes);
}

void LoadedContentFilter::endElement(std::string_view namespaceURI, std::string_view localName,
                                     std::string_view qName) {
    // Flushing before the pop lets the closing element's own xml:space decide whether its last
    // text is kept.
    Flush();
    if (!preserve_.empty()) preserve_.pop_back();
    next_->endElement(namespaceURI, localName, qName);
}

void LoadedContentFilter::characters(std::string_view text) {
    // CDATA content goes on at once and is never dropped, even when it is whitespace only.
    if (inCDATA_) {
        next_->characters(text);
        return;
    }
    text_ += text;
}

void LoadedContentFilter::processingInstruction(std::string_view target, std::string_view data) {
    Flush();
    next_->processingInstruction(target, data);
}

void LoadedContentFilter::skippedEntity(std::string_view name) {
    Flush();
    next_->skippedEntity(name);
}

void LoadedContentFilter::comment(std::string_view) { Flush(); }

void LoadedContentFilter::startCDATA() {
    Flush();
    inCDATA_ = true;
}

void LoadedContentFilter::endCDATA() { inCDATA_ = false; }

void LoadedContentFilter::Flush() {
    if (text_.empty()) return;
    // With no element open, whitespace-only text is dropped.
    const bool dropped = (preserve_.empty() || !preserve_.back()) && IsXmlWhitespace(text_);
    if (!dropped) next_->characters(text_);
    text_.clear();
}

}  // namespace orvex::xml
