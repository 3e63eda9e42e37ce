// What the XML layer writes reads back to what it meant, and every way in (a file, its bytes, a text,
// the SAX reader on text or on a file's bytes) accepts and refuses the same documents.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Error.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMElement.h"
#include "platform/xml/DOMNamedNodeMap.h"
#include "platform/xml/MXXMLWriter.h"
#include "platform/xml/SAXXMLReader.h"
#include "platform/xml/SafeParser.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::xml {
namespace {

using orvex::testing::TestEnvironment;

std::string WriteScratch(const std::string& text) {
    auto path = (TestEnvironment::Scratch() / "written.xml").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// The values of the root element's attributes map (namespace declarations and attributes), in order.
std::vector<std::string> RootValues(const DOMDocument& document) {
    std::vector<std::string> values;
    auto attributes = document.documentElement()->attributes();
    for (int32_t i = 0; i < attributes->length(); ++i) values.push_back(attributes->item(i)->xml());
    return values;
}

TEST(WrittenXml, NamespaceURIsAreEscapedSoTheDocumentReadsBack) {
    // "&", "<", a quote, an apostrophe and the characters a parser would normalise, in declarations of
    // a prefix and of the default namespace, on the root and below it.
    const std::string text =
        "<r xmlns:a=\"urn:x&amp;y\" xmlns=\"q&lt;&gt;&quot;'&#9;&#10;&#13;\">"
        "<a:b xmlns:c='it&apos;s &quot;&amp;&quot;'/></r>";
    DOMDocument original;
    ASSERT_TRUE(original.loadXML(text));

    DOMDocument again;
    ASSERT_TRUE(again.loadXML(original.xml())) << original.xml();
    EXPECT_EQ(RootValues(again), RootValues(original));
    EXPECT_EQ(again.xml(), original.xml());

    DOMDocument element;
    ASSERT_TRUE(element.loadXML(original.documentElement()->xml())) << original.documentElement()->xml();
    EXPECT_EQ(element.xml(), original.xml());

    const std::string file = WriteScratch("");
    original.save(file);
    DOMDocument saved;
    ASSERT_TRUE(saved.load(file));
    EXPECT_EQ(saved.xml(), original.xml());
    // Writing leaves the document's own URIs as they were.
    EXPECT_EQ(RootValues(original)[0], "xmlns:a=\"urn:x&amp;y\"");
}

// The text the writer makes of a text, indented as the viewer indents.
std::string Indented(const std::string& text) {
    auto writer = std::make_shared<MXXMLWriter>();
    writer->indent(true);
    writer->omitXMLDeclaration(true);
    SAXXMLReader reader;
    reader.contentHandler(writer);
    reader.parse(text);
    return writer->output();
}

TEST(WrittenXml, TheWriterWritesWhatTheDocumentMeansWithoutItsDocumentType) {
    struct Case {
        const char* what;
        std::string text, written;
    };
    const Case cases[] = {
        {"carriage returns given by reference", "<r a=\"1&#13;2\">x&#13;&#10;y&#xD;</r>",
         "<r a=\"1&#13;2\">x&#13;\ny&#13;</r>"},
        {"default attributes of the document type",
         "<!DOCTYPE r [<!ATTLIST r d CDATA \"def\" e CDATA #FIXED \"f\"><!ATTLIST b d CDATA \"x\">]>"
         "<r><b d=\"given\"/><b/></r>",
         "<r>\r\n\t<b d=\"given\"/>\r\n\t<b/>\r\n</r>"},
        {"a default the tag gives itself, under a name that is no namespace declaration",
         "<!DOCTYPE r [<!ATTLIST b xmlns::p CDATA \"urn:p\">]><r><b xmlns::p=\"given\"/><b/></r>",
         "<r>\r\n\t<b xmlns::p=\"given\"/>\r\n\t<b xmlns::p=\"urn:p\"/>\r\n</r>"},
        {"a default that binds a prefix to no namespace, dropped as the same declaration in a tag is",
         "<!DOCTYPE r [<!ATTLIST b xmlns:q CDATA \"\" xmlns CDATA \"\">]><r><b/><b xmlns:q=\"\"/></r>",
         "<r>\r\n\t<b xmlns=\"\"/>\r\n\t<b xmlns=\"\"/>\r\n</r>"},
        {"external entities, never loaded",
         "<!DOCTYPE r [<!ENTITY e SYSTEM \"e.xml\">]><r>a&e;b<c>&e;</c><d> &e; </d></r>",
         "<r>ab<c/><d>  </d></r>"},
        {"preserved space is not indented",
         "<r><p xml:space=\"preserve\"><b/><c> <d/></c></p><q><b/></q></r>",
         "<r>\r\n\t<p xml:space=\"preserve\"><b/><c> <d/></c></p>\r\n\t<q>\r\n\t\t<b/>\r\n\t</q>\r\n</r>"},
        {"preserved space ends with xml:space=\"default\"",
         "<r xml:space=\"preserve\"><p xml:space=\"default\"><b/></p></r>",
         "<r xml:space=\"preserve\"><p xml:space=\"default\"><b/></p></r>"},
    };
    for (const Case& c : cases) {
        const std::string written = Indented(c.text);
        EXPECT_EQ(written, c.written) << c.what;
        DOMDocument again;
        EXPECT_TRUE(again.loadXML(written)) << c.what;
    }
}

TEST(WrittenXml, ADocumentTypeDefaultTheTagGivesItselfIsWrittenOnce) {
    // The parser cannot read "xmlns::p" as a prefix declaration, so the tag keeps it as an attribute,
    // while the same name given by default would become a declaration beside it.
    const std::string text = "<!DOCTYPE r [<!ATTLIST b xmlns::p CDATA \"urn:p\">]><r><b xmlns::p=\"given\"/></r>";
    DOMDocument original;
    ASSERT_TRUE(original.loadXML(text));
    auto b = original.documentElement()->firstChild();
    ASSERT_EQ(b->attributes()->length(), 1);
    EXPECT_EQ(b->attributes()->item(0)->xml(), "xmlns::p=\"given\"");
    DOMDocument again;
    ASSERT_TRUE(again.loadXML(original.xml())) << original.xml();
    EXPECT_EQ(again.xml(), original.xml());
}

// Each way a document comes in: true when it loads (or parses), false when it is refused.
struct WayIn {
    const char* name;
    std::function<bool(const std::string&)> loads;
};

enum class SaxWay { Text, FileBytes, Pieces };

bool SaxParses(const std::string& bytes, SaxWay way) {
    SAXXMLReader reader;
    reader.contentHandler(std::make_shared<MXXMLWriter>());
    try {
        if (way == SaxWay::Pieces) {
            // In pieces of the size the document's writer hands over.
            reader.beginPieces();
            for (size_t at = 0; at < bytes.size(); at += 4000) reader.parsePiece(std::string_view(bytes).substr(at, 4000));
            reader.endPieces();
        } else {
            way == SaxWay::FileBytes ? reader.parseBytes(bytes) : reader.parse(bytes);
        }
        return true;
    } catch (const runtime::Error&) {
        return false;
    }
}

const std::vector<WayIn>& WaysIn() {
    static const std::vector<WayIn> ways = {
        {"load", [](const std::string& b) { return DOMDocument().load(WriteScratch(b)); }},
        {"loadBytes", [](const std::string& b) { return DOMDocument().loadBytes(b); }},
        {"loadXML", [](const std::string& b) { return DOMDocument().loadXML(b); }},
        {"SAX parse", [](const std::string& b) { return SaxParses(b, SaxWay::Text); }},
        {"SAX parseBytes", [](const std::string& b) { return SaxParses(b, SaxWay::FileBytes); }},
        {"SAX in pieces", [](const std::string& b) { return SaxParses(b, SaxWay::Pieces); }},
    };
    return ways;
}

TEST(WrittenXml, OneBoundOnTextForEveryWayIn) {
    const size_t bound = SafeParser::MaxTextLength;
    ASSERT_EQ(bound, 10'000'000u);
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    };
    // A text read in one piece, one in many lines, one joined from a reference, and one that a comment or
    // an element splits into two texts within the bound.
    const std::string half(bound / 2, 'x');
    const Case cases[] = {
        {"one piece at the bound", "<r>" + std::string(bound, 'x') + "</r>", true},
        {"one piece over the bound", "<r>" + std::string(bound + 1, 'x') + "</r>", false},
        {"lines over the bound", "<r>" + std::string(bound - 100, 'x') + std::string(101, '\n') + "</r>", false},
        {"joined by a reference", "<r>" + half + "&amp;" + half + "</r>", false},
        {"split by a comment", "<r>" + half + "<!---->" + half + "x</r>", true},
        {"split by an element", "<r>" + half + "<b/>" + half + "x</r>", true},
    };
    for (const Case& c : cases) {
        for (const WayIn& way : WaysIn()) EXPECT_EQ(way.loads(c.text), c.loads) << c.what << ", " << way.name;
    }
}

TEST(WrittenXml, AnUnknownEncodingIsRefusedByEveryWayIn) {
    struct Case {
        std::string text;
        bool loads;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"X-NONE\"?><a/>", false},
        {"<?xml version='1.0' encoding = 'no-such-code-page' standalone='yes'?><a/>", false},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"X-NONE\"?><a/>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", true},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>", true},
        {"<?xml version=\"1.0\"?><a encoding=\"X-NONE\"/>", true},
    };
    for (const Case& c : cases) {
        for (const WayIn& way : WaysIn()) EXPECT_EQ(way.loads(c.text), c.loads) << c.text << ", " << way.name;
    }
}

}  // namespace
}  // namespace orvex::xml
