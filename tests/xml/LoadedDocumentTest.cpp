// The DOM load leaves whitespace-only text out while the parser builds the tree, and "//*" lists a
// document's elements by a walk of its own. These tests hold both against the plain way over the same
// documents: parse every text node, then walk the finished tree dropping whitespace-only text; ask XPath
// for the elements. Any difference in the written document, in whether it loads at all or in the nodes
// listed fails.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xml/AttributeLimit.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMNodeList.h"
#include "platform/xml/SafeParser.h"
#include "platform/xml/XmlDocumentData.h"
#include "platform/xml/XmlSerializer.h"
#include "tests/xml/HostileDocuments.h"

namespace orvex::xml {
namespace {

namespace fs = std::filesystem;

bool IsBlank(const xmlChar* text) {
    for (; text != nullptr && *text != 0; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    }
    return true;
}

const xmlChar* Chars(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Drops whitespace-only text below the element and its descendants unless xml:space keeps it.
void DropBlankText(xmlNodePtr element, bool preserve) {
    for (xmlAttrPtr attr = element->properties; attr != nullptr; attr = attr->next) {
        if (attr->ns != nullptr && xmlStrEqual(attr->ns->href, XML_XML_NAMESPACE) &&
            xmlStrEqual(attr->name, Chars("space"))) {
            xmlChar* value = xmlNodeListGetString(element->doc, attr->children, 1);
            preserve = xmlStrEqual(value, Chars("preserve"));
            xmlFree(value);
        }
    }
    xmlNodePtr child = element->children;
    while (child != nullptr) {
        xmlNodePtr next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            DropBlankText(child, preserve);
        } else if (child->type == XML_TEXT_NODE && !preserve && IsBlank(child->content)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

// The document's xml as the load wrote it when it dropped whitespace after the parse; nullopt when the
// bytes do not load. asText: read as loadXML reads, else as loadBytes does.
std::optional<std::string> ParsedThenWalked(const std::string& bytes, bool asText) {
    if (bytes.size() > INT32_MAX || !SafeParser::AttributeLimitError(bytes).empty()) return std::nullopt;
    SafeParser::Initialise();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    SafeParser::Secure(ctxt->sax);
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                      asText ? "UTF-8" : nullptr,
                                      SafeParser::Options() | (asText ? XML_PARSE_IGNORE_ENC : 0));
    xmlFreeParserCtxt(ctxt);
    if (doc == nullptr) return std::nullopt;
    XmlDocumentData data(doc);
    data.HasDeclaration = doc->standalone != -1;
    for (xmlNodePtr node = doc->children; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) DropBlankText(node, false);
    }
    return XmlSerializer::Document(data);
}

std::vector<_xmlNode*> Natives(const DOMNodeList& list) {
    std::vector<_xmlNode*> nodes;
    for (const auto& node : list) nodes.push_back(node->Native());
    return nodes;
}

// "//*" gives the nodes XPath gives, from the document and from a node deep inside it.
void ExpectElementsAsXPathGivesThem(const std::string& what, const DOMDocument& document) {
    const std::vector<_xmlNode*> expected = Natives(*document.selectNodes("/descendant::*"));
    EXPECT_EQ(Natives(*document.selectNodes("//*")), expected) << what;
    if (expected.empty()) return;
    const auto deepest = DOMNode::Wrap(document.Data(), expected.back());
    EXPECT_EQ(Natives(*deepest->selectNodes("//*")), Natives(*deepest->selectNodes("//*[true()]"))) << what;
}

void ExpectLoadsAsBefore(const std::string& what, const std::string& bytes) {
    for (const bool asText : {false, true}) {
        DOMDocument document;
        const bool loaded = asText ? document.loadXML(bytes) : document.loadBytes(bytes);
        const std::optional<std::string> actual = loaded ? std::optional(document.xml()) : std::nullopt;
        EXPECT_EQ(actual, ParsedThenWalked(bytes, asText)) << what << (asText ? " (as text)" : " (as bytes)");
        if (loaded) ExpectElementsAsXPathGivesThem(what, document);
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Elements nested depth deep, with whitespace between every two tags.
std::string IndentedNesting(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>\n ";
    for (int i = 0; i < depth; ++i) text += "</a>\n ";
    return text;
}

TEST(LoadedDocument, DropsWhitespaceAsTheWalkAfterTheParseDid) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string entities = "<!DOCTYPE r [<!ENTITY sp \"  \"><!ENTITY t \"text\"><!ENTITY mix \" <b/> \">"
                                 "<!ENTITY ext SYSTEM \"x.xml\"><!ENTITY deep \"&t; &mix;\">]>";
    const Case cases[] = {
        {"indented records", "<?xml version=\"1.0\"?>\n<a>\n  <b x=\"1\">text</b>\n  <c/>\n</a>\n"},
        {"mixed content", "<a> x <b/> </a>"},
        {"whitespace-only root content", "<a> \n\t\r\n </a>"},
        {"preserve and default nested",
         "<a xml:space=\"preserve\">  <b>  <c xml:space=\"default\">  <d>  </d>  <e xml:space=\"preserve\"> "
         "</e> </c>  </b>  </a>"},
        {"preserve by another value", "<a xml:space=\"Preserve\">  <b/>  </a>"},
        {"preserve by a character reference", "<a xml:space=\"pre&#115;erve\">  <b/>  </a>"},
        {"whitespace split by character references", "<a>  &#32;  <b/>&#32;<c/> &#x20;&#9;&#10;&#13; <d/></a>"},
        {"whitespace beside references that are not whitespace", "<a> &amp; <b/> &#60; <c/>  &amp;</a>"},
        {"whitespace beside comments", "<a>  <!--c-->  <b/>  <!--c-->text<!--c-->  </a>"},
        {"whitespace beside processing instructions", "<a>  <?p d?>  text <?p?> </a>"},
        {"whitespace beside CDATA", "<a>  <![CDATA[x]]>  <b/> <![CDATA[  ]]> <c/><![CDATA[]]></a>"},
        {"whitespace between CDATA sections", "<a><![CDATA[x]]>  <![CDATA[y]]> <![CDATA[z]]><b/></a>"},
        {"whitespace between CDATA sections kept", "<a xml:space=\"preserve\"><![CDATA[x]]> <![CDATA[y]]></a>"},
        {"adjacent CDATA sections", "<a><![CDATA[x]]><![CDATA[y]]> <!--c--> <![CDATA[z]]></a>"},
        {"whitespace-only CDATA at the end", "<a><b/><![CDATA[ \n ]]></a>"},
        {"line ends", "<a>\r\n<b>x\r\ny\rz</b>\r\n</a>"},
        {"texts in pieces ending their elements",
         "<a><b>x &amp; y &#60; z, a text longer than the parser's short runs &amp; more</b>t&amp;u<c/>v &lt; w"
         "<d>&amp;</d><e>&amp;<![CDATA[c]]></e><f>&#60;<!--c-->&#62;</f></a>"},
        {"entities next to outer whitespace",
         entities + "<r>&sp;<b/>&sp;x&sp;&t;&sp;<c/>&mix;&mix; &deep; <d>&sp;</d><e> &t; </e> &sp; </r>"},
        {"entities under preserve", entities + "<r xml:space=\"preserve\"> &sp; <b> &mix; </b></r>"},
        {"external entity left as a reference", entities + "<r> &ext; <b/>&ext;x&ext; </r>"},
        {"undeclared entity beside an outside subset", "<!DOCTYPE r SYSTEM \"r.dtd\"><r> &u; <b/> &u;</r>"},
        {"parameter entity only", "<!DOCTYPE r [<!ENTITY % p \"\">]><r> <b/> </r>"},
        {"default attributes", "<!DOCTYPE a [<!ATTLIST a xml:space (default|preserve) 'preserve'>]><a> <b/> </a>"},
        {"namespaces", "<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\"> <b p:x=\"1\"/> <c xmlns=\"\"/> </p:a>"},
        {"prolog and epilog", "<?xml version=\"1.0\" standalone=\"yes\"?><!--c--><?p?>\n<a> </a>\n<?q d?><!--e-->"},
        {"declared encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a> <b>\xe0t\xe9</b> </a>"},
        {"byte order mark", "\xEF\xBB\xBF<a> <b/> </a>"},
        {"empty file", ""},
        {"not well-formed", "<a> <b> </a>"},
        {"deepest indented nesting", IndentedNesting(SafeParser::MaxDepth)},
        {"indented nesting one level too deep", IndentedNesting(SafeParser::MaxDepth + 1)},
        {"one attribute too many", testing::Crowded(AttributeLimit::MaxAttributes + 1)},
        {"entity bomb", testing::EntityBomb()},
        {"entity loop", "<!DOCTYPE r [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><r>&a;</r>"},
    };
    for (const Case& c : cases) ExpectLoadsAsBefore(c.what, c.bytes);
}

// The parser hands text over in pieces of a few hundred characters and keeps short runs apart from long
// ones; a run is judged whole whatever its length, also when it ends an element or the root.
TEST(LoadedDocument, JudgesWhitespaceRunsWhole) {
    for (const size_t length : {1u, 15u, 16u, 59u, 60u, 299u, 300u, 301u, 5000u}) {
        const std::string run(length, ' ');
        const std::string half(length / 2, '\n');
        for (const std::string& bytes :
             {"<a>" + run + "<b>" + run + "</b>" + run + "</a>", "<a>" + half + "&#32;" + half + "<b/>" + run + "x</a>",
              "<a xml:space=\"preserve\">" + run + "<b>" + half + "</b></a>"}) {
            ExpectLoadsAsBefore(std::to_string(length) + " whitespace characters", bytes);
        }
    }
}

TEST(LoadedDocument, LoadsTheSampleAndFuzzDocumentsAsBefore) {
    std::vector<fs::path> files = {fs::path(ORVEX_SOURCE_DIR) / "examples/documents/orders.xml"};
    for (const char* corpus : {"XmlDocument", "SaxReader"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ORVEX_SOURCE_DIR) / "tests/fuzz/corpus" / corpus)) {
            files.push_back(entry.path());
        }
    }
    for (const fs::path& file : files) ExpectLoadsAsBefore(file.string(), ReadFile(file));
}

// Random documents made of the pieces whose order matters to the load: whitespace runs (also of
// character references and longer than the parser's pieces), CDATA, comments, processing instructions,
// references, text, and elements with and without xml:space; one in ten declares entities that expand
// to whitespace and markup. The seed is fixed, so a failure repeats.
class DocumentGenerator {
public:
    std::string Document(bool entities) {
        std::string body = Content(0);
        if (entities) {
            for (size_t i = 0; i < body.size(); ++i) {
                if (body[i] == 't' && Pick(2) == 0) body.replace(i, 1, Pick(2) == 0 ? "&s;" : "&m;");
            }
        }
        return std::string(entities ? "<!DOCTYPE r [<!ENTITY s \"  \"><!ENTITY m \" <b/> \">]>" : "") + "<r" +
               (Pick(4) == 0 ? " xml:space=\"preserve\"" : "") + ">" + body + "</r>" + (Pick(2) == 0 ? "\n" : "");
    }

private:
    unsigned Pick(unsigned choices) { return random_() % choices; }

    std::string Whitespace() {
        static const char* const runs[] = {" ", "\n  ", "\t", "\r\n", "&#32;", "&#10;"};
        return Pick(7) == 6 ? std::string(Pick(700), ' ') : runs[Pick(6)];
    }

    std::string Content(int depth) {
        std::string text;
        for (unsigned i = Pick(6); i > 0; --i) text += Piece(depth);
        return text;
    }

    std::string Piece(int depth) {
        switch (Pick(14)) {
            case 0:
            case 1:
            case 2: return Whitespace();
            case 3: return Pick(2) == 0 ? "<![CDATA[ ]]>" : "<![CDATA[x]]>";
            case 4: return "<!--c-->";
            case 5: return "<?p d?>";
            case 6: return "&amp;";
            case 7: return "t";
            case 8: return Pick(3) == 0 ? "&#60;" : "&#9;";
            default: return depth > 5 ? " " : Element(depth);
        }
    }

    std::string Element(int depth) {
        static const char* const attributes[] = {" xml:space=\"preserve\"", " xml:space=\"default\"", " a=\"1\"", "", ""};
        const std::string name = Pick(2) == 0 ? "e" : "p:f";
        const std::string start = "<" + name + (name == "p:f" ? " xmlns:p=\"urn:p\"" : "") + attributes[Pick(5)];
        const std::string content = Content(depth + 1);
        if (content.empty() && Pick(2) == 0) return start + "/>";
        return start + ">" + content + "</" + name + ">";
    }

    std::mt19937 random_{20261213};
};

TEST(LoadedDocument, LoadsGeneratedDocumentsAsBefore) {
    DocumentGenerator generator;
    for (int i = 0; i < 5000 && !HasFailure(); ++i) {
        const std::string document = generator.Document(i % 10 == 0);
        ExpectLoadsAsBefore(document, document);
    }
}

// A built document: the list holds the elements placed in the tree, from any node of the document, and
// leaves out those created and not placed, the document type and what an entity reference stands for.
TEST(LoadedDocument, ListsTheElementsOfTheTree) {
    DOMDocument document;
    ASSERT_TRUE(document.loadXML("<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY ext SYSTEM \"x.xml\">]>"
                                 "<r><a/>&ext;<b><c/>text</b></r>"));
    auto loose = document.createElement("loose");
    auto added = document.createElement("added");
    document.documentElement()->appendChild(added);
    const auto names = [](const DOMNodeList& list) {
        std::vector<std::string> result;
        for (const auto& node : list) result.push_back(node->nodeName());
        return result;
    };
    const std::vector<std::string> expected = {"r", "a", "b", "c", "added"};
    EXPECT_EQ(names(*document.selectNodes("//*")), expected);
    EXPECT_EQ(names(*loose->selectNodes("//*")), expected);
    EXPECT_EQ(Natives(*loose->selectNodes("//*")), Natives(*loose->selectNodes("/descendant::*")));
    ExpectElementsAsXPathGivesThem("a built document", document);

    DOMDocument empty;
    EXPECT_EQ(empty.selectNodes("//*")->length(), 0);
}

}  // namespace
}  // namespace orvex::xml
