#pragma once
#include <cstddef>
#include <vector>

struct _xmlDoc;
struct _xmlParserCtxt;

namespace orvex::xml {

// Leaves the whitespace-only text out of a DOM load: a text node of nothing but whitespace below an
// element goes, unless the element or its nearest ancestor with xml:space says "preserve".
//
// It happens while the parser builds the tree. A text node is complete when the parser adds the next
// node beside it or ends its element, so just before those steps the dropper looks at the open element's
// last child and frees it when it is whitespace. The tree never holds the whitespace of an indented file
// (about half of its nodes), nothing walks the tree again afterwards, and the allocator hands the freed
// memory to the next node. A document that declares entities is walked once after the parse instead:
// the parser copies an entity's nodes into the tree and merges adjacent text as it does, so the pieces
// of one text would be judged apart.
//
// Since it sees every step that ends a text, the dropper also holds each text against
// SafeParser::MaxTextLength: the parser library checks only a text that reaches it in several pieces,
// so a long text read in one piece (as from a file's bytes) would pass where the same text given in
// pieces fails.
class WhitespaceDropper {
public:
    // Wraps the tree builder's callbacks of the context. The dropper must outlive the parse.
    explicit WhitespaceDropper(_xmlParserCtxt* ctxt);
    WhitespaceDropper(const WhitespaceDropper&) = delete;
    WhitespaceDropper& operator=(const WhitespaceDropper&) = delete;

    // Drops what the parse left to the end; called once, on the parsed tree. False when a text of the
    // document is longer than allowed: the tree is then no document to keep.
    bool Finish(_xmlDoc* doc) const;

private:
    struct Callbacks;

    // Frees the open element's last child when it is whitespace-only text to drop.
    void DropLastText(_xmlParserCtxt* ctxt, bool beforeCData);
    // Cuts the room the parser keeps behind the text that ends the element now ending down to the text:
    // the parser doubles a text's room as pieces of it arrive (an entity reference, a buffer's end), and
    // once its element ends nothing more is added to it.
    void FitLastText(_xmlParserCtxt* ctxt);
    // Records whether the element just opened keeps whitespace.
    void Opened(_xmlParserCtxt* ctxt);

    // Counts text just added to the tree; stops the parse when the text is longer than allowed.
    void Added(_xmlParserCtxt* ctxt, int length);

    std::vector<bool> preserve_;  // for each depth of open elements, whether it keeps whitespace
    bool walkAfter_ = false;      // the tree is walked once the parse is done
    size_t textLength_ = 0;       // of the text since the last other node
    bool tooLong_ = false;
};

}  // namespace orvex::xml
