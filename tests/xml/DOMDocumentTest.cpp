#include "platform/xml/DOMDocument.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/xml/DOMAttribute.h"
#include "platform/xml/DOMAttributeKeys.h"
#include "platform/xml/DOMNamedNodeMap.h"
#include "platform/xml/DOMNodeList.h"
#include "platform/xml/XmlErrors.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::xml {
namespace {

using orvex::testing::TestEnvironment;

// Writes in binary mode so the bytes reach the file unchanged, and returns the path in the form
// load takes.
std::string WriteFile(const std::string& name, const std::string& content) {
    auto path = TestEnvironment::Scratch() / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

// Reads the whole file raw, so the "\r\n" line ends that save writes are compared exactly.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Names(const DOMNodeList& list) {
    std::vector<std::string> names;
    for (const auto& node : list) names.push_back(node->nodeName());
    return names;
}

// Loads the same text from memory and from a file, then checks both trees alike. Blank text
// between elements is dropped, so root has three children (a, c, d) and a has only b. Text with
// other characters is kept whole, blanks included.
TEST(DOMDocument, LoadsTextAndFileAndDropsWhitespaceBetweenElements) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <a x=\"1\">\n    <b/>\n  </a>\n  <c>  text  </c>\n"
        "  <d xml:space=\"preserve\"> <e/> </d>\n</root>\n";
    DOMDocument40 fromText;
    ASSERT_TRUE(fromText.loadXML(text));
    DOMDocument fromFile;
    ASSERT_TRUE(fromFile.load(WriteFile("doc.xml", text)));

    for (DOMDocument* doc : {&fromText, &fromFile}) {
        auto root = doc->documentElement();
        ASSERT_TRUE(root);
        EXPECT_EQ(root->childNodes()->length(), 3);
        auto a = root->firstChild();
        EXPECT_EQ(a->nodeType(), NODE_ELEMENT);
        EXPECT_EQ(a->childNodes()->length(), 1);
        auto b = a->firstChild();
        EXPECT_FALSE(b->hasChildNodes());
        EXPECT_FALSE(b->nextSibling());
        auto c = a->nextSibling();
        EXPECT_TRUE(c->hasChildNodes());
        EXPECT_EQ(c->firstChild()->nodeType(), NODE_TEXT);
        EXPECT_EQ(c->firstChild()->nodeValue().Get<std::string>()[0], "  text  ");
        // d keeps its blank text: " ", <e/>, " " make three children.
        EXPECT_EQ(c->nextSibling()->childNodes()->length(), 3);  // xml:space="preserve" keeps its blanks
        EXPECT_TRUE(root->nodeValue().IsNull());
        // On output the declaration loses its encoding attribute, "\r\n" follows the declaration
        // and the root, and no blanks remain between elements.
        EXPECT_EQ(doc->xml(),
                  "<?xml version=\"1.0\"?>\r\n<root><a x=\"1\"><b/></a><c>  text  </c>"
                  "<d xml:space=\"preserve\"> <e/> </d></root>\r\n");
    }
}

// Each case first loads "<old/>", showing that a failed load clears the previous document rather
// than keeping it. The cases are: empty text, an unclosed element, a mismatched end tag, text with
// no element, two roots and a repeated attribute.
TEST(DOMDocument, ReportsFailureByFalseAndLeavesAnEmptyDocument) {
    const std::string cases[] = {"", "<a>", "<a></b>", "text", "<a/><b/>", "<a x='1' x='2'/>"};
    for (const auto& text : cases) {
        DOMDocument doc;
        ASSERT_TRUE(doc.loadXML("<old/>"));
        EXPECT_FALSE(doc.loadXML(text)) << text;
        EXPECT_FALSE(doc.documentElement()) << text;
        EXPECT_EQ(doc.xml(), "");
    }
    DOMDocument doc;
    EXPECT_FALSE(doc.load((TestEnvironment::Scratch() / "missing.xml").string()));
    EXPECT_FALSE(doc.load(TestEnvironment::Scratch().string()));  // a folder
    auto fifo = TestEnvironment::Scratch() / "pipe.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO has no writer here; load must return false rather than block waiting for one.
    EXPECT_FALSE(doc.load(fifo.string()));  // refused, not waited on
    EXPECT_FALSE(doc.load(WriteFile("bad.xml", "<a><b></a>")));
}

TEST(DOMDocument, NamesNamespacesAndListsDeclarationsAmongAttributes) {
    DOMDocument doc;
    // Namespace declarations count among the attributes, so the root has four.
    ASSERT_TRUE(doc.loadXML("<p:root xmlns:p=\"urn:p\" xmlns=\"urn:d\" p:id=\"7\" plain=\"x\"><child/></p:root>"));
    auto root = doc.documentElement();
    EXPECT_EQ(root->nodeName(), "p:root");
    EXPECT_EQ(root->baseName(), "root");
    auto attributes = root->attributes();
    ASSERT_EQ(attributes->length(), 4);
    struct Expected {
        const char* name;
        const char* base;
        const char* value;
    };
    // A plain xmlns declaration has the base name "xmlns", while xmlns:p has "p".
    const Expected expected[] = {
        {"xmlns:p", "p", "urn:p"}, {"xmlns", "xmlns", "urn:d"}, {"p:id", "id", "7"}, {"plain", "plain", "x"}};
    for (int32_t i = 0; i < 4; ++i) {
        auto attribute = attributes->item(i);
        EXPECT_EQ(attribute->nodeType(), NODE_ATTRIBUTE);
        EXPECT_EQ(attribute->nodeName(), expected[i].name);
        EXPECT_EQ(attribute->baseName(), expected[i].base);
        EXPECT_EQ(*attribute->nodeValue().Get<std::string>(), expected[i].value);
        // Attributes have no siblings even though they sit side by side in the map.
        EXPECT_FALSE(attribute->nextSibling());
    }
    // Indices past the end or below zero give no node rather than an error.
    EXPECT_FALSE(attributes->item(4));
    EXPECT_FALSE(attributes->item(-1));
    // An element without attributes still has a map; it is just empty.
    EXPECT_FALSE(root->firstChild()->attributes()->item(0));
    EXPECT_FALSE(root->firstChild()->firstChild());
}

TEST(DOMDocument, SelectsEveryElementInDocumentOrder) {
    DOMDocument doc;
    ASSERT_TRUE(doc.loadXML("<r><a><b/>text<!-- c --></a><?pi x?><c><d/></c></r>"));
    auto all = doc.selectNodes("//*");
    EXPECT_EQ(all->length(), 5);
    EXPECT_EQ(Names(*all), (std::vector<std::string>{"r", "a", "b", "c", "d"}));
    EXPECT_EQ(Names(*doc.documentElement()->selectNodes("c/*")), (std::vector<std::string>{"d"}));
    EXPECT_EQ(doc.selectSingleNode("//c")->nodeName(), "c");
    EXPECT_FALSE(all->item(5));
    try {
        // A malformed XPath expression throws a runtime::Error carrying XmlErrorNumber.
        doc.selectNodes("//[");
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), XmlErrorNumber);
    }
}

TEST(DOMDocument, EditsAttributesThroughTheirNodes) {
    DOMDocument doc;
    ASSERT_TRUE(doc.loadXML("<r a=\"1\" xmlns:p=\"urn:p\"/>"));
    auto root = doc.documentElement();
    auto attributes = root->attributes();
    // The map lists namespace declarations before other attributes, so a="1" is item 1 even though
    // it comes first in the source. The later xml() output confirms this order.
    auto a = std::static_pointer_cast<DOMAttribute>(attributes->item(1));
    // The value's text node is taken before the edit, yet it must show the new value afterwards.
    auto text = a->firstChild();  // a node object on the value's text stays usable across edits
    a->value("x & <y> \"z\"");
    EXPECT_EQ(*text->nodeValue().Get<std::string>(), "x & <y> \"z\"");
    // Inside an attribute, &, <, > and " are written as entity references.
    EXPECT_EQ(a->xml(), "a=\"x &amp; &lt;y&gt; &quot;z&quot;\"");
    std::static_pointer_cast<DOMAttribute>(attributes->item(0))->value("urn:q");
    // An existing name keeps its place with the new value; a new name such as "b" is added at the
    // end.
    root->setAttribute("a", "2");  // replaces
    root->setAttribute("b", "new");
    EXPECT_EQ(doc.xml(), "<r xmlns:p=\"urn:q\" a=\"2\" b=\"new\"/>\r\n");
    EXPECT_EQ(*root->getAttribute("b").Get<std::string>(), "new");
    EXPECT_TRUE(root->getAttribute("none").IsNull());
    // Each invalid name throws, and the count of three afterwards shows none of them was added.
    for (const char* bad : {"", "1abc", "has space", "a<b"}) {
        EXPECT_THROW(root->setAttribute(bad, "v"), runtime::Error) << bad;
    }
    EXPECT_EQ(root->attributes()->length(), 3);
}

TEST(DOMDocument, BuildsAndSavesADocument) {
    DOMDocument doc;
    // A processing instruction named "xml" is written out as the declaration.
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\""));
    auto root = doc.createElement("Root");
    doc.appendChild(root);
    for (const char* value : {"a\"b", "c&d", "é"}) {
        auto row = doc.createElement("Row");
        row->setAttribute("COL0001", value);
        row->setAttribute("NAME", "first");
        // Setting NAME twice leaves one attribute holding the last value.
        row->setAttribute("NAME", "second");
        root->appendChild(row);
    }
    // This element has a child but is never attached to the document.
    auto unused = doc.createElement("Unused");  // never placed: freed with the document
    unused->appendChild(doc.createElement("Inner"));
    const std::string expected =
        "<?xml version=\"1.0\"?>\r\n<Root><Row COL0001=\"a&quot;b\" NAME=\"second\"/>"
        "<Row COL0001=\"c&amp;d\" NAME=\"second\"/><Row COL0001=\"é\" NAME=\"second\"/></Root>\r\n";
    EXPECT_EQ(doc.xml(), expected);
    auto path = (TestEnvironment::Scratch() / "out.xml").string();
    // save writes exactly the bytes xml() returns, "\r\n" included.
    doc.save(path);
    EXPECT_EQ(ReadFile(path), expected);

    DOMDocument back;
    ASSERT_TRUE(back.load(path));
    // Reading the file back yields the same non-ASCII value, so save and load agree on its
    // encoding.
    EXPECT_EQ(*back.selectNodes("//Row")->item(2)->attributes()->item(0)->nodeValue().Get<std::string>(), "é");

    // All four are refused with runtime::Error: a second root element, a node appended to itself,
    // an invalid element name, and a node made by another document.
    EXPECT_THROW(doc.appendChild(doc.createElement("Second")), runtime::Error);
    EXPECT_THROW(root->appendChild(root), runtime::Error);
    EXPECT_THROW(doc.createElement("1bad"), runtime::Error);
    DOMDocument other;
    EXPECT_THROW(root->appendChild(other.createElement("x")), runtime::Error);
    try {
        // Saving into a folder that does not exist fails with PathNotFound.
        doc.save((TestEnvironment::Scratch() / "no" / "such" / "out.xml").string());
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::PathNotFound);
    }
}

// Node objects keep the tree they came from alive. After the document reloads and is released,
// they still give names, values and their parent.
TEST(DOMDocument, NodesOutliveTheTreeTheyCameFrom) {
    auto doc = std::make_shared<DOMDocument>();
    ASSERT_TRUE(doc->loadXML("<r><a k=\"v\"/></r>"));
    auto a = doc->documentElement()->firstChild();
    auto k = a->attributes()->item(0);
    ASSERT_TRUE(doc->loadXML("<other/>"));
    doc.reset();
    EXPECT_EQ(a->nodeName(), "a");
    EXPECT_EQ(*k->nodeValue().Get<std::string>(), "v");
    EXPECT_EQ(a->parentNode()->nodeName(), "r");
}

// The keys of attributes name the attributes map's nodes: the same names and values in the same order,
// writable into the document, for elements of two trees in one keys object; a node made from a key keeps
// its tree alive after the keys object and the document have moved on.
TEST(DOMDocument, AttributeKeysNameTheMapsNodes) {
    auto doc = std::make_shared<DOMDocument>();
    auto other = std::make_shared<DOMDocument>();
    ASSERT_TRUE(doc->loadXML("<p:r xmlns:p=\"urn:p\" p:id=\"7\" plain=\"x\"><c a=\"1\"/><c b=\"2\" d=\"3\"/></p:r>"));
    ASSERT_TRUE(other->loadXML("<o xmlns=\"urn:o\" e=\"4\"/>"));
    // Four elements are gathered: the root, its two c children and the other document's root.
    // Together they carry 3 + 1 + 2 + 2 = 8 attributes.
    std::vector<std::shared_ptr<DOMNode>> elements = {doc->documentElement()};
    const auto children = elements[0]->childNodes();
    for (const auto& child : *children) elements.push_back(child);
    elements.push_back(other->documentElement());

    std::shared_ptr<DOMAttribute> kept;
    {
        DOMAttributeKeys keys;
        std::vector<uint64_t> all;
        for (const auto& element : elements) {
            const size_t first = all.size();
            auto map = element->attributes();
            // AddKeysOf appends one key per attribute of the element to `all` and returns how many
            // it added, so `first` marks where this element's keys begin.
            ASSERT_EQ(keys.AddKeysOf(*element, all), static_cast<size_t>(map->length())) << element->nodeName();
            for (int32_t i = 0; i < map->length(); ++i) {
                const uint64_t key = all[first + static_cast<size_t>(i)];
                const auto node = keys.Node(key);
                EXPECT_EQ(node->nodeName(), map->item(i)->nodeName());
                EXPECT_EQ(node->baseName(), map->item(i)->baseName());
                EXPECT_EQ(node->value(), runtime::CStr(map->item(i)->nodeValue()));
                EXPECT_EQ(keys.Attribute(key).xml(), map->item(i)->xml());
            }
        }
        // The keys in `all`, in order, are: xmlns:p, p:id, plain, a, b, d, the other document's
        // xmlns, and e.
        ASSERT_EQ(all.size(), 8u);
        // Key 0 changes xmlns:p, key 4 changes b, and keys 6 and 7 change the other document's
        // xmlns and e; the xml() checks below show these edits.
        keys.Node(all[0])->value("urn:q");
        keys.Node(all[4])->value("changed");
        keys.Node(all[6])->value("urn:n");
        keys.Node(all[7])->value("5");
        // Takes d's node, which must outlive both the keys object, freed at the end of the block,
        // and the document.
        kept = keys.Node(all[5]);
    }
    EXPECT_EQ(doc->xml(), "<p:r xmlns:p=\"urn:q\" p:id=\"7\" plain=\"x\"><c a=\"1\"/><c b=\"changed\" d=\"3\"/></p:r>\r\n");
    EXPECT_EQ(other->xml(), "<o xmlns=\"urn:n\" e=\"5\"/>\r\n");
    ASSERT_TRUE(doc->loadXML("<other/>"));
    doc.reset();
    EXPECT_EQ(kept->nodeName(), "d");
    EXPECT_EQ(kept->value(), "3");
}

}  // namespace
}  // namespace orvex::xml
