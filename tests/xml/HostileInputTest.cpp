#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/Error.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/MXXMLWriter.h"
#include "platform/xml/SAXXMLReader.h"
#include "platform/xml/XmlErrors.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::xml {
namespace {

using orvex::testing::TestEnvironment;

std::string Secret() {
    auto path = TestEnvironment::Scratch() / "secret.txt";
    std::ofstream(path) << "SECRET";
    return path.string();
}

std::string EntityBomb() {
    std::string text = "<!DOCTYPE r [<!ENTITY e0 \"lol\">";
    for (int i = 1; i < 12; ++i) {
        std::string previous = "&e" + std::to_string(i - 1) + ";";
        text += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) text += previous;
        text += "\">";
    }
    return text + "]><r>&e11;</r>";
}

std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
}

// Every hostile text fails in all three ways in: the DOM from text, the DOM from a file and the SAX reader.
TEST(HostileInput, IsRefusedByEveryParser) {
    const std::string secret = Secret();
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>"},
        {"network entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><r>&x;</r>"},
        {"parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]><r/>"},
        {"internal entity", "<!DOCTYPE r [<!ENTITY x \"text\">]><r>&x;</r>"},
        {"entity bomb", EntityBomb()},
        {"undeclared entity", "<r>&x;</r>"},
        {"huge attribute", "<r a=\"" + std::string(11 * 1024 * 1024, 'a') + "\"/>"},
        {"huge name", "<" + std::string(60000, 'n') + "/>"},
        {"invalid UTF-8", "<r>\xC3\x28 \xFF\xFE</r>"},
        {"invalid UTF-8 in attribute", "<r a=\"\xED\xA0\x80\"/>"},
        {"deep nesting", Nested(5000)},
    };
    for (const auto& c : cases) {
        const std::string& text = c.text;
        DOMDocument fromText;
        EXPECT_FALSE(fromText.loadXML(text)) << c.name;
        auto path = (TestEnvironment::Scratch() / "hostile.xml").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        DOMDocument fromFile;
        EXPECT_FALSE(fromFile.load(path)) << c.name;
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

TEST(HostileInput, NeverReadsAnExternalDocumentType) {
    auto dtd = TestEnvironment::Scratch() / "outside.dtd";
    std::ofstream(dtd) << "<!ENTITY x \"SECRET\"><!ATTLIST r leak CDATA \"SECRET\">";
    const std::string text = "<!DOCTYPE r SYSTEM \"" + dtd.string() + "\"><r>&x;</r>";
    DOMDocument doc;
    doc.loadXML(text);
    EXPECT_EQ(doc.xml().find("SECRET"), std::string::npos);
    auto writer = std::make_shared<MXXMLWriter>();
    SAXXMLReader reader;
    reader.contentHandler(writer);
    try {
        reader.parse(text);
    } catch (const runtime::Error&) {
    }
    EXPECT_EQ(writer->output().find("SECRET"), std::string::npos);
}

}  // namespace
}  // namespace orvex::xml
