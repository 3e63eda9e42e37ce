/*
 * Stores a text box's UTF-8 text alongside its character count, so selection positions, kept in
 * characters, can be clamped without rescanning. ByteOffset turns those positions into byte
 * offsets whenever the text is sliced. Text and SelText are the two ways the content changes, and
 * each raises OnChange only for a real change. PersonType and PersonKey send the person's edits
 * through SelText unless the box is locked.
 */
#include "platform/forms/TextBox.h"

#include <algorithm>

#include "platform/runtime/Error.h"

namespace orvex::forms {
namespace {

// A UTF-8 continuation byte has the bit pattern 10xxxxxx, so counting every other byte counts
// characters.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

int32_t CharacterCount(const std::string& text) {
    return static_cast<int32_t>(std::ranges::count_if(text, [](char c) { return !IsContinuation(c); }));
}

// Byte offset of the character at `index` (the end of the text for an index at or past it).
size_t ByteOffset(const std::string& text, int32_t index) {
    size_t offset = 0;
    // Example: in "aé" (bytes 61 C3 A9), index 1 stops at offset 1. Index 2 skips the continuation
    // byte, runs off the end and returns 3.
    for (int32_t seen = 0; offset < text.size(); ++offset) {
        if (IsContinuation(text[offset])) continue;
        if (seen++ == index) return offset;
    }
    return text.size();
}

}  // namespace

TextBox::TextBox(ControlContainer& container, std::string name, std::string text)
    : Control(container, std::move(name)), text_(std::move(text)), characters_(CharacterCount(text_)) {}

void TextBox::Text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    characters_ = CharacterCount(text_);
    selStart_ = 0;
    selLength_ = 0;
    Raise(OnChange);
}

void TextBox::ScrollBars(int16_t scrollBars) {
    if (scrollBars < vbSBNone || scrollBars > vbBoth) runtime::Raise(runtime::err::InvalidPropertyValue);
    scrollBars_ = scrollBars;
}

void TextBox::Alignment(int16_t alignment) {
    if (alignment < vbLeftJustify || alignment > vbCenter) runtime::Raise(runtime::err::InvalidPropertyValue);
    alignment_ = alignment;
}

void TextBox::SelStart(int32_t start) {
    if (start < 0) runtime::Raise(runtime::err::InvalidPropertyValue);
    // Moving the caret clears the selection. A start past the end clamps to characters_, so 10 on
    // a 4-character text gives 4.
    selStart_ = std::min(start, characters_);
    selLength_ = 0;
}

void TextBox::SelLength(int32_t length) {
    if (length < 0) runtime::Raise(runtime::err::InvalidPropertyValue);
    // Clamped against the current start, so SelStart must be set first. Example: start 3 and
    // length 5 on 4 characters gives 1.
    selLength_ = std::min(length, characters_ - selStart_);
}

std::string TextBox::SelText() const {
    size_t from = ByteOffset(text_, selStart_);
    return text_.substr(from, ByteOffset(text_, selStart_ + selLength_) - from);
}

void TextBox::SelText(const std::string& text) {
    // Here the selection is empty, because SelLength clamps it to the characters after the caret.
    if (selStart_ == characters_) {
        // The caret at the end: the text is appended, in time proportional to it alone.
        if (text.empty()) return;
        text_ += text;
        characters_ += CharacterCount(text);
        selStart_ = characters_;
        Raise(OnChange);
        return;
    }
    size_t from = ByteOffset(text_, selStart_);
    size_t to = ByteOffset(text_, selStart_ + selLength_);
    std::string changed = text_.substr(0, from) + text + text_.substr(to);
    // Compared before assigning, because replacing a selection with identical text leaves the
    // content unchanged and must raise nothing.
    bool differs = changed != text_;
    text_ = std::move(changed);
    characters_ = CharacterCount(text_);
    // The caret lands just past the inserted characters: a start of 2 plus a 3-character insert
    // gives 5.
    selStart_ += CharacterCount(text);
    selLength_ = 0;
    if (differs) Raise(OnChange);
}

void TextBox::PersonType(const std::string& text) {
    if (!locked_) SelText(text);
}

bool TextBox::PersonKey(int16_t keyCode, int16_t) {
    if (keyCode == vbKeyReturn && multiLine_) {
        PersonType("\r\n");
        return true;
    }
    if (keyCode != vbKeyBack) return false;
    if (locked_) return true;
    // With no selection, Backspace selects the one character before the caret. At position 0 it
    // selects nothing, and SelText then raises no change.
    if (selLength_ == 0 && selStart_ > 0) {
        --selStart_;
        selLength_ = 1;
    }
    SelText({});
    return true;
}

}  // namespace orvex::forms
