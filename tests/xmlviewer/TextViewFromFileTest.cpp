// The text view indents a file straight from its bytes, and a loaded document as its xml is written
// when the grid view switches to it. What it shows must be exactly what indenting the whole xml of the
// file's DOM load shows, for every file: these tests run the paths over the same bytes and fail on any
// difference, in the text or in whether the file loads (or its xml parses) at all.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/xml/AttributeLimit.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/SafeParser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/xml/HostileDocuments.h"
#include "tests/xmlviewer/ViewerTestHost.h"
#include "xmlviewer/frmXMLViewer.h"

namespace orvex::xmlviewer {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;
using testing::ReadFile;
using testing::ViewerTest;
using testing::WriteFile;

// The text view as the document's load and xml give it: nullopt when the file does not load. The switch
// from the grid view, which indents the xml as it is written, must give the same text, or nothing when
// the xml does not parse.
std::optional<std::string> ThroughTheTree(const std::string& what, const std::string& bytes) {
    const fs::path file = TestEnvironment::Scratch() / "document.xml";
    WriteFile(file, bytes);
    xml::DOMDocument40 document;
    if (!document.load(file.string())) return std::nullopt;
    const std::string xml = document.xml();
    const std::string indented = frmXMLViewer::FormatXMLText(xml);
    const std::optional<std::string> asWritten = frmXMLViewer::FormatXMLDocument(document);
    EXPECT_EQ(asWritten.has_value(), xml::DOMDocument40().loadXML(xml)) << what << ", switched from the grid view";
    EXPECT_EQ(asWritten.value_or(indented), indented) << what << ", switched from the grid view";
    return indented;
}

void ExpectBothPathsAgree(const std::string& what, const std::string& bytes) {
    const std::optional<std::string> expected = ThroughTheTree(what, bytes);
    const std::optional<std::string> direct = frmXMLViewer::FormatXMLFile(bytes);
    EXPECT_EQ(direct, expected) << what;
}

std::string Utf16Le(const std::string& ascii) {
    std::string text = "\xFF\xFE";
    for (char c : ascii) (text += c) += '\0';
    return text;
}

class TextViewFromFile : public ViewerTest {};

TEST_F(TextViewFromFile, EqualsIndentingTheLoadedDocument) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string doctype = "<!DOCTYPE r [<!ENTITY sp \"  \"><!ENTITY t \"text\"><!ENTITY mix \" <b/> \">"
                                "<!ENTITY ext SYSTEM \"x.xml\"><!ENTITY deep \"&t; &mix;\">]>";
    const Case cases[] = {
        {"indented records", "<?xml version=\"1.0\"?>\n<a>\n  <b x=\"1\">text</b>\n  <c/>\n</a>\n"},
        {"whitespace beside a comment", "<a>  <!--c-->  <b/>  <!--c-->text<!--c-->  </a>"},
        {"whitespace beside a processing instruction", "<a>  <?p d?>  text <?p?> </a>"},
        {"whitespace beside CDATA", "<a>  <![CDATA[x]]>  <b/> <![CDATA[  ]]> <c/><![CDATA[]]></a>"},
        {"whitespace-only CDATA at the end", "<a><b/><![CDATA[ \n ]]></a>"},
        {"mixed content", "<a>one <b>two</b> three<c/>\n</a>"},
        {"preserved space", "<a xml:space=\"preserve\">  <b>  </b><c xml:space=\"default\">  <d/>  </c>  </a>"},
        {"preserved space by another value", "<a xml:space=\"Preserve\">  <b/>  </a>"},
        {"character references", "<a>&#32;&#10;<b/>&#32;x&#x9;&#60;&#62;&amp;&#13;</a>"},
        {"references in attributes", "<a v=\"&#9;&#10;&#13;&lt;&quot;&amp;'\" w='\"'/>"},
        {"line ends", "<a>\r\n<b>x\r\ny\rz</b>\r\n</a>"},
        {"entities with text and markup",
         doctype + "<r>&sp;<b/>&sp;x&sp;&t;&sp;<c/>&mix;&mix;&deep;<d>&sp;</d><e> &t; </e></r>"},
        {"external entity left as a reference", doctype + "<r> &ext; <b/>&ext;x&ext;</r>"},
        {"undeclared entity beside an outside subset", "<!DOCTYPE r SYSTEM \"r.dtd\"><r> &u; <b/></r>"},
        {"entity in an attribute", doctype + "<r a=\"&t;&sp;&#38;\"/>"},
        {"namespaces", "<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\"><b p:x=\"1\"/><c xmlns=\"\"/></p:a>"},
        {"namespace faults", "<p:a xmlns:e=\"\"><p:b q:c=\"1\" xmlns:p=\"urn:p\" p:d=\"2\" p:d2=\"3\"/></p:a>"},
        {"prolog and epilog", "<?xml version=\"1.0\" standalone=\"yes\"?><!--c--><?p?>\n<a/>\n<?q d?><!--e-->"},
        {"declared encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"caf\xe9\">\xe0t\xe9</a>"},
        {"wrong declared encoding", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>caf\xe9</a>"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"X-NONE\"?><a/>"},
        {"UTF-16", Utf16Le("<?xml version='1.0' encoding='UTF-16'?><a> <b>x</b> </a>")},
        {"byte order mark", "\xEF\xBB\xBF<a> <b/> </a>"},
        {"default attributes", "<!DOCTYPE a [<!ATTLIST a d CDATA \"def\" n NMTOKENS #IMPLIED>]><a n=\"  x   y \"/>"},
        {"empty file", ""},
        {"not well-formed", "<a><b></a>"},
        {"text only", "plain text"},
        {"two roots", "<a/><b/>"},
        {"deepest nesting allowed", xml::testing::Nested(xml::SafeParser::MaxDepth)},
        {"one level too deep", xml::testing::Nested(xml::SafeParser::MaxDepth + 1)},
        {"most attributes allowed", xml::testing::Crowded(xml::AttributeLimit::MaxAttributes)},
        {"one attribute too many", xml::testing::Crowded(xml::AttributeLimit::MaxAttributes + 1)},
        {"entity bomb", xml::testing::EntityBomb()},
        {"quadratic blowup", xml::testing::QuadraticBlowup()},
        {"entity loop", "<!DOCTYPE r [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><r>&a;</r>"},
    };
    for (const Case& c : cases) ExpectBothPathsAgree(c.what, c.bytes);
}

// Entities that expand to many times the document's size, around the parser's bound on amplification.
TEST_F(TextViewFromFile, EntityExpansionIsBoundAlike) {
    for (const int references : {100, 1000}) {
        for (const size_t length : {10u, 20000u}) {
            std::string text = "<!DOCTYPE r [<!ENTITY e \"" + std::string(length, 'x') +
                               "\"><!ENTITY m \"<i>&e;</i> \">]><r>";
            for (int i = 0; i < references; ++i) text += i % 2 == 0 ? "&e;" : "&m;";
            ExpectBothPathsAgree(std::to_string(references) + " references of " + std::to_string(length),
                                 text + "</r>");
        }
    }
}

TEST_F(TextViewFromFile, EqualsIndentingTheLoadedDocumentForTheSampleAndFuzzDocuments) {
    std::vector<fs::path> files = {fs::path(ORVEX_SOURCE_DIR) / "examples/documents/orders.xml"};
    for (const char* corpus : {"XmlDocument", "SaxReader"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ORVEX_SOURCE_DIR) / "tests/fuzz/corpus" / corpus)) {
            files.push_back(entry.path());
        }
    }
    ASSERT_GT(files.size(), 1u);
    for (const fs::path& file : files) ExpectBothPathsAgree(file.string(), ReadFile(file));
}

}  // namespace
}  // namespace orvex::xmlviewer
