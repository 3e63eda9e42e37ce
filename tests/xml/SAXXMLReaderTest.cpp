/*
 * Tests the SAX reader by making a writer its content handler and comparing the writer's text, or
 * the number of the error the reader raises. Indent and Outcome drive the reader: Indent uses the
 * 40 classes with indentation and no declaration, while Outcome hands the text over whole or
 * through beginPieces, parsePiece and endPieces, called in that order. The Failing handler counts
 * elements and throws at the second. This shows that a handler's error reaches the caller with its
 * own number, and that a run in pieces it stops has to be begun again.
 */
#include "platform/xml/SAXXMLReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/runtime/Error.h"
#include "platform/xml/AttributeLimit.h"
#include "platform/xml/MXXMLWriter.h"
#include "platform/xml/XmlErrors.h"
#include "tests/xml/HostileDocuments.h"

namespace orvex::xml {
namespace {

// Indents a text as the viewer's text view does: reader into writer, no declaration.
std::string Indent(const std::string& text) {
    SAXXMLReader40 reader;
    auto writer = std::make_shared<MXXMLWriter40>();
    reader.contentHandler(writer);
    // The options are set before parse, because the writer writes its text as the parse hands it
    // events.
    writer->indent(true);
    writer->omitXMLDeclaration(true);
    reader.parse(text);
    return writer->output();
}

TEST(SAXXMLReader, RewritesTextWithIndentation) {
    struct Case {
        const char* input;
        const char* output;
    };
    // Indentation is CRLF plus tabs. Mixed content stays on one line, comments are dropped, CDATA
    // comes out as escaped text, and "<c></c>" is written as "<c/>".
    const Case cases[] = {
        {"<a/>", "<a/>"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b x=\"1\"/><c>t</c></a>",
         "<a>\r\n\t<b x=\"1\"/>\r\n\t<c>t</c>\r\n</a>"},
        {"<a>\n  <b>\n    <c></c>\n  </b>\n</a>", "<a>\r\n\t<b>\r\n\t\t<c/>\r\n\t</b>\r\n</a>"},
        {"<p>one <b>two</b> three<br/></p>", "<p>one <b>two</b> three<br/></p>"},
        {"<a><!-- gone --><![CDATA[x < y]]></a>", "<a>x &lt; y</a>"},
        {"<a><b>&#13;x</b><c>&#13;&#10;&#9;y</c></a>", "<a>\r\n\t<b>&#13;x</b>\r\n\t<c>&#13;\n\ty</c>\r\n</a>"},
        {"<a q='&quot;&amp;&#9;' r=\"&lt;\">&amp;&gt;&#233;</a>", "<a q=\"&quot;&amp;&#9;\" r=\"&lt;\">&amp;&gt;é</a>"},
        {"<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\"><b/></p:a>", "<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\">\r\n\t<b/>\r\n</p:a>"},
        {"<!DOCTYPE a><a><?pi data?></a>", "<a>\r\n\t<?pi data?>\r\n</a>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Indent(c.input), c.output) << c.input;
}

TEST(SAXXMLReader, WritesWithoutIndentAndWithDeclaration) {
    SAXXMLReader reader;
    auto writer = std::make_shared<MXXMLWriter>();
    reader.contentHandler(writer);
    reader.parse("<a>\n <b/>\n</a>");
    // Without indent, the whitespace between tags is kept as given, and the declaration is written
    // even though the input had none.
    EXPECT_EQ(writer->output(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><a>\n <b/>\n</a>");
    // Clearing the writer's text lets the second parse be compared alone; the same reader and
    // writer are reused, and the declaration appears again.
    writer->output("");
    reader.parse("<c/>");
    EXPECT_EQ(writer->output(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><c/>");
}

TEST(SAXXMLReader, RaisesForTextThatIsNotWellFormed) {
    // Each text fails differently: empty, unclosed, mismatched end tag, no markup, unquoted
    // attribute value, two roots.
    for (const char* text : {"", "<a>", "<a></b>", "plain text", "<a x=1/>", "<a/><b/>"}) {
        try {
            Indent(text);
            // This line is reached only when Indent returns, so a text the reader accepts fails
            // the test.
            FAIL() << "no error for " << text;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), XmlErrorNumber) << text;
            EXPECT_FALSE(e.Description().empty());
        }
    }
}

// A handler that fails with error 5 at the second element it is given.
struct Failing : SAXContentHandler {
    int elements = 0;
    void startElement(std::string_view, std::string_view, std::string_view, const SAXAttributes&) override {
        // Pre-increment throws at the second startElement, which is <b> in "<a><b/><c/></a>".
        if (++elements == 2) throw runtime::Error(5);
    }
};

TEST(SAXXMLReader, PassesAHandlersErrorThrough) {
    auto handler = std::make_shared<Failing>();
    SAXXMLReader reader;
    reader.contentHandler(handler);
    try {
        reader.parse("<a><b/><c/></a>");
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    // The count is 2, not 3, because the parse stops at the throw and <c> is never reported.
    EXPECT_EQ(handler->elements, 2);
}

// What the reader makes of a text handed over whole (a piece size of 0) or in pieces of the size: the
// indented text, or the number of the error raised, with its text when asked for (the parser words a
// fault otherwise when it reads in pieces).
std::string Outcome(const std::string& text, size_t pieceSize, bool errorText = false) {
    SAXXMLReader reader;
    auto writer = std::make_shared<MXXMLWriter>();
    writer->indent(true);
    reader.contentHandler(writer);
    try {
        if (pieceSize == 0) {
            reader.parse(text);
        } else {
            reader.beginPieces();
            // substr clamps at the end, so the last piece may be shorter: 10 bytes in pieces of 3
            // gives 3, 3, 3, 1.
            for (size_t at = 0; at < text.size(); at += pieceSize) reader.parsePiece(std::string_view(text).substr(at, pieceSize));
            reader.endPieces();
        }
    } catch (const runtime::Error& e) {
        // The description is added only on request, because its wording differs between whole and
        // piecewise parsing; by default only the numbers are compared.
        return "error " + std::to_string(e.Number()) + (errorText ? ": " + e.Description() : "");
    }
    return writer->output();
}

TEST(SAXXMLReader, ATextInPiecesParsesAsTheWholeText) {
    const std::string texts[] = {
        "<a/>",
        "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<a><b x=\"1\"/><c>t</c></a>\r\n<?pi?>\r\n",
        "<a>\n  <b>\n    <c></c>\n  </b>\n</a>",
        "<p>one <b>two</b> three<br/>\xC3\xA9\xE4\xB8\xAD</p>",
        "<a><!-- gone --><![CDATA[x < y]]></a>",
        "<a q='&quot;&amp;&#9;' r=\"&lt;\">&amp;&gt;&#233;&#13;</a>",
        "<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\"><b/></p:a>",
        "<!DOCTYPE a [<!ENTITY t \"text\"><!ATTLIST a d CDATA \"def\">]><a>&t;<?pi data?></a>",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>",
        "\xEF\xBB\xBF<a/>",
        "<?xml version=\"1.0\" encoding=\"X-NONE\"?><a/>",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='no-such-code-page'?><a/>",
        "<?xml version=\"1.0\"?><a encoding=\"X-NONE\"/>",
        "<?xml-stylesheet href=\"a\"?><a/>",
        "<?x",
        "",
        "<a>",
        "<a></b>",
        "plain text",
        "<a/><b/>",
        "<r>&x;</r>",
        "<a>\xC3\x28</a>",
    };
    for (const std::string& text : texts) {
        const std::string whole = Outcome(text, 0);
        // Pieces of 1, 2 and 3 bytes split multibyte characters such as the byte order mark and
        // "\xE4\xB8\xAD", yet must give the same output or error number as the whole text.
        for (size_t size : {1, 2, 3, 7, 64}) EXPECT_EQ(Outcome(text, size), whole) << size << ": " << text;
    }
}

// No scan of the whole text comes first: an element with too many attributes is refused when it is read.
TEST(SAXXMLReader, ATextInPiecesKeepsTheBoundOnAttributes) {
    for (size_t attributes : {AttributeLimit::MaxAttributes, AttributeLimit::MaxAttributes + 1}) {
        const std::string text = "<r>\n" + xml::testing::Crowded(attributes) + "</r>";
        // With 4096-byte pieces the crowded element spans several pieces, so the bound holds
        // without a scan of the whole text first; the descriptions must match too.
        EXPECT_EQ(Outcome(text, 4096, true), Outcome(text, 0, true)) << attributes;
    }
    EXPECT_EQ(Outcome("<r>\n" + xml::testing::Crowded(AttributeLimit::MaxAttributes + 1) + "</r>", 0, true),
              "error " + std::to_string(XmlErrorNumber) + ": line 2: an element carries more than 32767 attributes.");
}

// A handler's error ends the parse in pieces, and the reader can begin another.
TEST(SAXXMLReader, AHandlersErrorEndsTheTextInPieces) {
    auto handler = std::make_shared<Failing>();
    SAXXMLReader reader;
    reader.contentHandler(handler);
    reader.beginPieces();
    reader.parsePiece("<a><b");
    // "<b" is completed only by this piece, so the second element, and the throw, arrive here.
    EXPECT_THROW(reader.parsePiece("/><c/></a>"), runtime::Error);
    try {
        // Once the handler has failed, the run in pieces is over, so a further piece raises
        // XmlErrorNumber rather than 5.
        reader.parsePiece("more");
        FAIL() << "a piece after the end";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), XmlErrorNumber);
    }
    reader.beginPieces();
    reader.parsePiece("<x/>");
    reader.endPieces();
    // <x/> is the third element the handler has seen: a new beginPieces restarts the reader, while
    // the handler keeps its count.
    EXPECT_EQ(handler->elements, 3);
}

}  // namespace
}  // namespace orvex::xml
