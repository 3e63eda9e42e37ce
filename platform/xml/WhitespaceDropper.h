#pragma once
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
class WhitespaceDropper {
public:
    // Wraps the tree builder's callbacks of the context. The dropper must outlive the parse.
    explicit WhitespaceDropper(_xmlParserCtxt* ctxt);
    WhitespaceDropper(const WhitespaceDropper&) = delete;
    WhitespaceDropper& operator=(const WhitespaceDropper&) = delete;

    // Drops what the parse left to the end; called once, on the parsed tree.
    void Finish(_xmlDoc* doc) const;

private:
    struct Callbacks;

    // Frees the open element's last child when it is whitespace-only text to drop.
    void DropLastText(_xmlParserCtxt* ctxt, bool beforeCData);
    // Records whether the element just opened keeps whitespace.
    void Opened(_xmlParserCtxt* ctxt);

    std::vector<bool> preserve_;  // for each depth of open elements, whether it keeps whitespace
    bool walkAfter_ = false;      // the tree is walked once the parse is done
};

}  // namespace orvex::xml
