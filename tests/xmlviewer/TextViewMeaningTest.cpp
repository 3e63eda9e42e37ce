// The text view means what the document means. For every document of a corpus, the text the view shows
// (opened from the file, and switched to from the grid view) is read by the parser library on its own,
// with nothing of the viewer between, and its canonical form is held against the canonical form of the
// document the viewer loaded (in the grid view, and as its Save writes it). Only what the view leaves out on purpose is left out of both: the XML
// declaration, comments, the document type (with it the default attributes it declares, and external
// entities, which are never loaded) and the whitespace-only text that loading drops.
//
// The corpus: documents made here for each construct that bears on the meaning, the sample and fuzz
// documents, and the W3C canonical-XML test documents that Debian ships in its Python test suite
// (libpython3.11-testsuite, installed by scripts/install-deps.sh).
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/xml/DOMDocument.h"
#include "tests/xmlviewer/ViewerTestHost.h"
#include "xmlviewer/frmXMLViewer.h"

namespace orvex::xmlviewer {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ViewerTest;

struct DocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

bool IsBlank(const xmlChar* text) {
    for (; text != nullptr && *text != 0; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    }
    return true;
}

void Remove(xmlNodePtr node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

// Takes out of a tree what the text view leaves out on purpose: the document type, comments, entity
// references that stayed references (their entities were never loaded) and CDATA boundaries (a section
// counts as the text it holds); then, as loading does, every run of text that is whitespace only, below
// elements without xml:space="preserve".
void LeaveOut(xmlNodePtr node, bool preserve) {
    for (xmlNodePtr child = node->children; child != nullptr;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_DTD_NODE || child->type == XML_COMMENT_NODE || child->type == XML_ENTITY_REF_NODE) {
            Remove(child);
        } else if (child->type == XML_CDATA_SECTION_NODE) {
            xmlNodePtr text = xmlNewDocText(child->doc, child->content);
            xmlReplaceNode(child, text);
            xmlFreeNode(child);
        }
        child = next;
    }
    for (xmlNodePtr child = node->children; child != nullptr;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE) {
            for (; next != nullptr && next->type == XML_TEXT_NODE; next = child->next) {
                xmlNodeAddContent(child, next->content);
                Remove(next);
            }
            if (!preserve && IsBlank(child->content)) Remove(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            bool keeps = preserve;
            if (xmlChar* space = xmlGetNsProp(child, BAD_CAST "space", XML_XML_NAMESPACE)) {
                keeps = xmlStrEqual(space, BAD_CAST "preserve");
                xmlFree(space);
            }
            LeaveOut(child, keeps);
        }
        child = next;
    }
}

std::string Text(const xmlChar* text) { return text != nullptr ? reinterpret_cast<const char*>(text) : ""; }

// Text escaped so that every character that a parser would read otherwise shows.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Name(const xmlChar* prefix, const xmlChar* name) {
    return prefix != nullptr ? Text(prefix) + ":" + Text(name) : Text(name);
}

// A canonical form of the nodes below a node: elements by qualified name and namespace URI, their
// namespace declarations and attributes in sorted order, text with every special character escaped,
// processing instructions as they are.
void WriteCanonical(std::string& out, xmlNodePtr node) {
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE) {
            out += Escaped(Text(child->content));
        } else if (child->type == XML_PI_NODE) {
            out += "<?" + Text(child->name) + " " + Text(child->content) + "?>";
        } else if (child->type == XML_ELEMENT_NODE) {
            const std::string name = Name(child->ns != nullptr ? child->ns->prefix : nullptr, child->name);
            out += "<" + name + "{" + (child->ns != nullptr ? Escaped(Text(child->ns->href)) : "") + "}";
            std::set<std::string> declarations;
            for (xmlNsPtr ns = child->nsDef; ns != nullptr; ns = ns->next) {
                declarations.insert(" xmlns:" + Text(ns->prefix) + "=\"" + Escaped(Text(ns->href)) + "\"");
            }
            std::set<std::string> attributes;
            for (xmlAttrPtr a = child->properties; a != nullptr; a = a->next) {
                xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                attributes.insert(" {" + (a->ns != nullptr ? Escaped(Text(a->ns->href)) : "") + "}" +
                                  Name(a->ns != nullptr ? a->ns->prefix : nullptr, a->name) + "=\"" +
                                  Escaped(Text(value)) + "\"");
                xmlFree(value);
            }
            for (const std::string& d : declarations) out += d;
            for (const std::string& a : attributes) out += a;
            out += ">";
            WriteCanonical(out, child);
            out += "</" + name + ">";
        } else {
            out += "<unexpected node " + std::to_string(child->type) + ">";
        }
    }
}

std::string Canonical(xmlDocPtr doc) {
    LeaveOut(reinterpret_cast<xmlNodePtr>(doc), false);
    std::string out;
    WriteCanonical(out, reinterpret_cast<xmlNodePtr>(doc));
    return out;
}

// The text view's text read by the parser library alone: it must be a document of its own. (References
// are replaced, which a text without a document type asks of no outside entity; the library keeps a
// namespace URI's character references as written otherwise.)
std::optional<std::string> CanonicalOfText(const std::string& text) {
    Doc doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                          XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) return std::nullopt;
    EXPECT_EQ(doc->intSubset, nullptr) << "the text view writes no document type";
    return Canonical(doc.get());
}

// Holds both text views of a document against it; false when the document does not load.
bool ExpectTextViewsMeanTheDocument(const std::string& what, const std::string& bytes) {
    xml::DOMDocument40 document;
    const std::optional<std::string> fromFile = frmXMLViewer::FormatXMLFile(bytes);
    if (!document.loadBytes(bytes)) {
        EXPECT_EQ(fromFile, std::nullopt) << what << ": the text view shows what the grid view refuses";
        return false;
    }
    Doc copy(xmlCopyDoc(document.Native()->doc, 1));
    const std::string expected = Canonical(copy.get());
    const std::pair<const char*, std::optional<std::string>> views[] = {
        {"opened in the text view", fromFile},
        {"switched to from the grid view", frmXMLViewer::FormatXMLDocument(document)},
    };
    for (const auto& [how, text] : views) {
        if (!text) {
            ADD_FAILURE() << what << ", " << how << ": no text view of a document that loads";
            continue;
        }
        const std::optional<std::string> canonical = CanonicalOfText(*text);
        if (!canonical) {
            ADD_FAILURE() << what << ", " << how << ": the text view does not parse:\n" << *text;
            continue;
        }
        EXPECT_EQ(*canonical, expected) << what << ", " << how << ":\n" << *text;
    }
    return true;
}

class TextViewMeaning : public ViewerTest {};

TEST_F(TextViewMeaning, EveryConstructMeansWhatTheDocumentMeans) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string entities = "<!DOCTYPE r [<!ENTITY t \"text\"><!ENTITY mix \" <b a='&#38;amp;'>&t;</b> \">"
                                 "<!ENTITY ext SYSTEM \"ext.xml\"><!ENTITY cr \"&#38;#13;\">]>";
    const Case cases[] = {
        {"internal entities", entities + "<r a=\"&t;\">&t;&mix; x&mix;&cr;</r>"},
        {"external entities in every place",
         entities + "<r>&ext;<b/> &ext; <c>x&ext;</c><d>&ext;y</d><e> &ext;x</e><f>&ext;&ext;</f></r>"},
        {"undeclared references beside an outside subset", "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&u;<b>x&u;</b></r>"},
        {"default attributes",
         "<!DOCTYPE r [<!ATTLIST r d CDATA \"def\" f CDATA #FIXED \"fix\" i CDATA #IMPLIED>"
         "<!ATTLIST b xmlns:p CDATA \"urn:p\" p:a CDATA \"pa\" t NMTOKENS \"a  b\">]>"
         "<r><b/><b t=\"  c   d \" d=\"given\"/></r>"},
        {"carriage returns", "<r a=\"1&#13;2&#10;3&#9;4\">x&#13;\r\ny&#xD;&#xA;\rz<b>&#13;</b></r>"},
        {"carriage return alone in an element", "<r><b>&#13;</b><c>&#13;&#10;</c></r>"},
        {"namespaces",
         "<p:r xmlns:p=\"urn:p\" xmlns=\"urn:d\" xmlns:e=\"urn:x&amp;y&lt;&quot;\"><b p:x=\"1\" e:y=\"2\"/>"
         "<c xmlns=\"\"><d xmlns:p=\"urn:other\"><p:e/></d></c></p:r>"},
        {"CDATA", "<r><![CDATA[<not markup> & ]]]]><![CDATA[> x]]><b><![CDATA[ ]]></b>a<![CDATA[b]]>c</r>"},
        {"processing instructions", "<?first data?><!--c--><r><?pi some data?>x<?pi?></r><?last?>"},
        {"xml:space",
         "<r> <a xml:space=\"preserve\"> <b/> <c xml:space=\"default\"> <d/> </c><e><f/></e></a> <g/> </r>"},
        {"preserved space without whitespace", "<r xml:space=\"preserve\"><a><b/></a></r>"},
        {"comments between texts", "<r>a<!--c-->b <!--c--> <b/> <!--c--></r>"},
        {"mixed content", "<r>one <b>two</b> <i>three</i>\n<c/>\n four</r>"},
        {"text that looks like markup", "<r a=\"&lt;b&gt; &amp;amp; ]]&gt;\">&lt;b&gt; &amp;amp; ]]&gt; &quot;'</r>"},
        {"characters beyond ASCII", "<r a=\"&#xE9;&#x1F600;\">&#x4E2D;\xC3\xA9</r>"},
        {"declared encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"caf\xe9\">\xe0t\xe9</r>"},
        {"standalone declaration", "<?xml version=\"1.0\" standalone=\"yes\"?><r/>"},
    };
    for (const Case& c : cases) EXPECT_TRUE(ExpectTextViewsMeanTheDocument(c.what, c.bytes)) << c.what;
}

// The XML test documents of Debian's Python test suite, wherever its Python version puts them.
std::vector<fs::path> DebianTestDocuments() {
    std::vector<fs::path> files;
    const fs::path lib = "/usr/lib";
    if (!fs::is_directory(lib)) return files;
    for (const auto& python : fs::directory_iterator(lib)) {
        const fs::path data = python.path() / "test" / "xmltestdata";
        if (!python.path().filename().string().starts_with("python3") || !fs::is_directory(data)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
        }
    }
    return files;
}

TEST_F(TextViewMeaning, EveryDocumentOfTheCorpusMeansWhatItMeans) {
    std::vector<fs::path> files = DebianTestDocuments();
    ASSERT_GE(files.size(), 20u) << "the W3C canonical-XML documents of libpython3.11-testsuite are missing: "
                                    "run scripts/install-deps.sh";
    files.push_back(fs::path(ORVEX_SOURCE_DIR) / "examples/documents/orders.xml");
    for (const char* corpus : {"XmlDocument", "SaxReader"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ORVEX_SOURCE_DIR) / "tests/fuzz/corpus" / corpus)) {
            files.push_back(entry.path());
        }
    }
    size_t loaded = 0;
    for (const fs::path& file : files) loaded += ExpectTextViewsMeanTheDocument(file.string(), ReadFile(file)) ? 1 : 0;
    EXPECT_GE(loaded, files.size() * 3 / 4);
}

}  // namespace
}  // namespace orvex::xmlviewer
