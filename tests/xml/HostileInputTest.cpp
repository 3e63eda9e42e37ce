#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/Error.h"
#include "platform/xml/AttributeLimit.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMElement.h"
#include "platform/xml/DOMNamedNodeMap.h"
#include "platform/xml/DOMNodeList.h"
#include "platform/xml/MXXMLWriter.h"
#include "platform/xml/SAXXMLReader.h"
#include "platform/xml/SafeParser.h"
#include "platform/xml/XmlErrors.h"
#include "tests/support/TestEnvironment.h"
#include "tests/xml/HostileDocuments.h"

namespace orvex::xml {
namespace {

using orvex::testing::TestEnvironment;
using xml::testing::Crowded;
using xml::testing::EntityBomb;
using xml::testing::Nested;
using xml::testing::QuadraticBlowup;

std::string Secret() {
    auto path = TestEnvironment::Scratch() / "secret.txt";
    std::ofstream(path) << "SECRET";
    return path.string();
}

std::string Utf16Le(const std::string& ascii) {
    std::string text = "\xFF\xFE";
    for (char c : ascii) (text += c) += '\0';
    return text;
}

std::string WriteScratch(const std::string& text) {
    auto path = (TestEnvironment::Scratch() / "input.xml").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// The text the SAX path writes back; raises what the reader raises.
std::string Written(const std::string& text) {
    auto writer = std::make_shared<MXXMLWriter>();
    writer->omitXMLDeclaration(true);
    SAXXMLReader reader;
    reader.contentHandler(writer);
    reader.parse(text);
    return writer->output();
}

// Every hostile text fails in all three ways in: the DOM from text, the DOM from a file and the SAX reader.
TEST(HostileInput, IsRefusedByEveryParser) {
    const std::string secret = Secret();
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"external entity in an attribute", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r a=\"&x;\"/>"},
        {"entity bomb", EntityBomb()},
        {"quadratic blowup", QuadraticBlowup()},
        {"entity loop", "<!DOCTYPE r [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><r>&a;</r>"},
        {"undeclared entity", "<r>&x;</r>"},
        {"huge attribute", "<r a=\"" + std::string(11 * 1024 * 1024, 'a') + "\"/>"},
        {"huge name", "<" + std::string(60000, 'n') + "/>"},
        {"invalid UTF-8", "<r>\xC3\x28 \xFF\xFE</r>"},
        {"invalid UTF-8 in attribute", "<r a=\"\xED\xA0\x80\"/>"},
        {"deep nesting", Nested(SafeParser::MaxDepth + 1)},
        {"one attribute too many", Crowded(AttributeLimit::MaxAttributes + 1)},
        {"200,000 attributes", Crowded(200000)},
        {"200,000 attributes in UTF-16", Utf16Le("<?xml version='1.0' encoding='UTF-16'?>" + Crowded(200000))},
        {"200,000 attributes in an entity", "<!DOCTYPE r [<!ENTITY e \"" + Crowded(200000) + "\">]><r>&e;</r>"},
        {"attributes in an entity by character references",
         "<!DOCTYPE r [<!ENTITY e \"<x" + [] {
             std::string attributes;
             for (size_t i = 0; i <= AttributeLimit::MaxAttributes; ++i) attributes += " a" + std::to_string(i) + "&#61;''";
             return attributes;
         }() + "/>\">]><r>&e;</r>"},
    };
    for (const auto& c : cases) {
        const std::string& text = c.text;
        DOMDocument fromText;
        EXPECT_FALSE(fromText.loadXML(text)) << c.name;
        DOMDocument fromFile;
        EXPECT_FALSE(fromFile.load(WriteScratch(text))) << c.name;
        SAXXMLReader reader;
        reader.contentHandler(std::make_shared<MXXMLWriter>());
        try {
            reader.parse(text);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), XmlErrorNumber) << c.name;
        }
    }
}

// Nothing outside the document is ever read: external entities, parameter entities and document types
// load as the document without them, a reference to an external entity staying a reference in the DOM.
// The SAX writer, which writes no document type, leaves such a reference out.
TEST(HostileInput, NothingOutsideTheDocumentIsRead) {
    auto dtd = TestEnvironment::Scratch() / "outside.dtd";
    std::ofstream(dtd) << "<!ENTITY x \"SECRET\"><!ATTLIST r leak CDATA \"SECRET\">";
    const std::string secret = Secret();
    struct Case {
        const char* name;
        std::string text;
        std::string element;  // the DOM's root element as text
        std::string written;  // by the SAX path
    };
    const Case cases[] = {
        {"external document type", "<!DOCTYPE r SYSTEM \"" + dtd.string() + "\"><r>&x;</r>", "<r>&x;</r>", "<r/>"},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>a&x;b</r>",
         "<r>a&x;b</r>", "<r>ab</r>"},
        {"network entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><r>&x;</r>", "<r>&x;</r>",
         "<r/>"},
        {"external parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + dtd.string() + "\"> %p;]><r/>",
         "<r/>", "<r/>"},
        {"public document type",
         "<!DOCTYPE r PUBLIC \"-//X//DTD X//EN\" \"http://127.0.0.1:9/x.dtd\"><r leak=\"no\"/>", "<r leak=\"no\"/>",
         "<r leak=\"no\"/>"},
    };
    for (const auto& c : cases) {
        for (bool fromFile : {false, true}) {
            DOMDocument doc;
            ASSERT_TRUE(fromFile ? doc.load(WriteScratch(c.text)) : doc.loadXML(c.text)) << c.name;
            EXPECT_EQ(doc.xml().find("SECRET"), std::string::npos) << c.name;
            EXPECT_EQ(doc.documentElement()->xml(), c.element) << c.name;
        }
        EXPECT_EQ(Written(c.text), c.written) << c.name;
    }
}

// Entities declared with their text in the document expand, the same way in the DOM and on the SAX path.
TEST(HostileInput, EntitiesDeclaredInTheDocumentExpand) {
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"<!DOCTYPE r [<!ENTITY e \"x\">]><r a=\"&e;\">&e;</r>", "<r a=\"x\">x</r>"},
        {"<!DOCTYPE r [<!ENTITY e \"<b c='&f;'>&f;</b>\"><!ENTITY f \"y&amp;\">]><r>&e;&e;</r>",
         "<r><b c=\"y&amp;\">y&amp;</b><b c=\"y&amp;\">y&amp;</b></r>"},
        {"<!DOCTYPE r [<!ENTITY % p \"<!ENTITY e 'from a parameter entity'>\"> %p;]><r>&e;</r>",
         "<r>from a parameter entity</r>"},
        {"<!DOCTYPE r [<!ENTITY e \"x\"><!ENTITY n SYSTEM \"n.gif\" NDATA gif><!NOTATION gif SYSTEM \"gif\">]><r>&e;</r>",
         "<r>x</r>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written(c.text), c.written) << c.text;
        for (bool fromFile : {false, true}) {
            DOMDocument doc;
            ASSERT_TRUE(fromFile ? doc.load(WriteScratch(c.text)) : doc.loadXML(c.text)) << c.text;
            EXPECT_EQ(doc.documentElement()->xml(), c.written) << c.text;
        }
    }
}

// Elements nest as deep as the bound in every parser, and the bound itself holds (see the refused cases).
TEST(HostileInput, DeepDocumentsLoadUpToTheBound) {
    const std::string text = Nested(SafeParser::MaxDepth);
    DOMDocument fromText;
    EXPECT_TRUE(fromText.loadXML(text));
    DOMDocument fromFile;
    EXPECT_TRUE(fromFile.load(WriteScratch(text)));
    EXPECT_EQ(fromFile.selectNodes("//a")->length(), static_cast<int32_t>(SafeParser::MaxDepth));
    std::string innermost = text;
    innermost.replace(text.find("</a>") - 3, 7, "<a/>");
    EXPECT_EQ(Written(text), innermost);
}

// A start tag of as many attributes as allowed loads.
TEST(HostileInput, AnElementMayCarryTheMostAttributesAllowed) {
    DOMDocument doc;
    ASSERT_TRUE(doc.loadXML(Crowded(AttributeLimit::MaxAttributes)));
    EXPECT_EQ(doc.documentElement()->attributes()->length(), static_cast<int32_t>(AttributeLimit::MaxAttributes));
    try {
        Written(Crowded(200000));
        ADD_FAILURE() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Description(), "line 1: an element carries more than 32767 attributes.");
    }
}

// The crowded tag is found, and its line counted, past text, comments, CDATA, processing instructions,
// quoted values and a document type that hold lines, markup characters and quotes of their own.
TEST(HostileInput, TheCrowdedTagsLineIsCounted) {
    const std::string crowded = Crowded(AttributeLimit::MaxAttributes + 1);
    const std::string before = "<?xml version='1.0'?>\n<!DOCTYPE r [\n<!ENTITY e '<x a=\"\n\">'>\n]>\n"
                               "<r a='1\n2' b=\"<'\n\">\n<!-- <a b='' -->\n<![CDATA[\n<x '\n]]><?p '\n?>text\n";
    for (const auto& [text, line] : std::vector<std::pair<std::string, size_t>>{
             {before + crowded, 14}, {before + Crowded(3) + "\n", 0}, {crowded, 1}, {"\n\n<a '", 0}}) {
        EXPECT_EQ(AttributeLimit::FirstCrowdedLine(text), line) << text.substr(0, 200);
        EXPECT_EQ(AttributeLimit::FirstCrowdedLine(Utf16Le(text)), line) << text.substr(0, 200);
    }
}

}  // namespace
}  // namespace orvex::xml
