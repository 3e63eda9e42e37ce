#include "platform/xml/SAXXMLReader.h"

#include <gtest/gtest.h>

#include "platform/runtime/Error.h"
#include "platform/xml/MXXMLWriter.h"
#include "platform/xml/XmlErrors.h"

namespace orvex::xml {
namespace {

// Indents a text as the viewer's text view does: reader into writer, no declaration.
std::string Indent(const std::string& text) {
    SAXXMLReader40 reader;
    auto writer = std::make_shared<MXXMLWriter40>();
    reader.contentHandler(writer);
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
    const Case cases[] = {
        {"<a/>", "<a/>"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b x=\"1\"/><c>t</c></a>",
         "<a>\r\n\t<b x=\"1\"/>\r\n\t<c>t</c>\r\n</a>"},
        {"<a>\n  <b>\n    <c></c>\n  </b>\n</a>", "<a>\r\n\t<b>\r\n\t\t<c/>\r\n\t</b>\r\n</a>"},
        {"<p>one <b>two</b> three<br/></p>", "<p>one <b>two</b> three<br/></p>"},
        {"<a><!-- gone --><![CDATA[x < y]]></a>", "<a>x &lt; y</a>"},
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
    EXPECT_EQ(writer->output(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><a>\n <b/>\n</a>");
    writer->output("");
    reader.parse("<c/>");
    EXPECT_EQ(writer->output(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><c/>");
}

TEST(SAXXMLReader, RaisesForTextThatIsNotWellFormed) {
    for (const char* text : {"", "<a>", "<a></b>", "plain text", "<a x=1/>", "<a/><b/>"}) {
        try {
            Indent(text);
            FAIL() << "no error for " << text;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), XmlErrorNumber) << text;
            EXPECT_FALSE(e.Description().empty());
        }
    }
}

TEST(SAXXMLReader, PassesAHandlersErrorThrough) {
    struct Failing : SAXContentHandler {
        int elements = 0;
        void startElement(std::string_view, std::string_view, std::string_view, const SAXAttributes&) override {
            if (++elements == 2) throw runtime::Error(5);
        }
    };
    auto handler = std::make_shared<Failing>();
    SAXXMLReader reader;
    reader.contentHandler(handler);
    try {
        reader.parse("<a><b/><c/></a>");
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    EXPECT_EQ(handler->elements, 2);
}

}  // namespace
}  // namespace orvex::xml
