#include "platform/xml/DOMElementWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMNamedNodeMap.h"
#include "platform/xml/DOMNodeList.h"

namespace orvex::xml {
namespace {

// Each element the walk reaches, as "depth name attributes".
std::vector<std::string> Walk(const DOMNode& root) {
    std::vector<std::string> seen;
    for (DOMElementWalk walk(root); !walk.Done(); walk.Next()) {
        seen.push_back(std::to_string(walk.Depth()) + " " + walk.Element()->nodeName() + " " +
                       std::to_string(walk.AttributeCount()));
    }
    return seen;
}

TEST(DOMElementWalk, ReachesTheElementsBelowTheRootInDocumentOrderPastOtherNodes) {
    DOMDocument40 document;
    // The document mixes text, a comment, a processing instruction, CDATA and a reference to an
    // external entity among the elements; only the six elements appear in the walk. Root r counts
    // 3 attributes, two of them namespace declarations.
    ASSERT_TRUE(document.loadXML(
        "<!DOCTYPE r [<!ENTITY e SYSTEM 'outside.xml'>]>"
        "<r xmlns='urn:r' xmlns:p='urn:p' a='1'>text<!--c--><p:b x='1' y='2'><c/><?pi?><d><e/></d></p:b>"
        "<![CDATA[<no/>]]>&e;<f/>tail</r>"));
    const std::vector<std::string> expected{"0 r 3", "1 p:b 2", "2 c 0", "2 d 0", "3 e 0", "1 f 0"};
    EXPECT_EQ(Walk(*document.documentElement()), expected);

    // The element counts are those of the attribute maps, and the order that of "//*".
    std::shared_ptr<DOMNodeList> all = document.selectNodes("//*");
    int32_t index = 0;
    for (DOMElementWalk walk(*document.documentElement()); !walk.Done(); walk.Next(), ++index) {
        EXPECT_EQ(walk.Element()->Native(), all->item(index)->Native());
        EXPECT_EQ(walk.AttributeCount(), walk.Element()->attributes()->length());
    }
    EXPECT_EQ(index, all->length());
}

TEST(DOMElementWalk, StopsAtTheEndOfItsRootAndWalksNothingFromANodeThatIsNoElement) {
    DOMDocument40 document;
    ASSERT_TRUE(document.loadXML("<r><a><b/></a><c/></r>"));
    std::shared_ptr<DOMNode> a = document.documentElement()->firstChild();
    // Starting at a reaches only a and b; c, a later sibling of a, is outside the walk.
    EXPECT_EQ(Walk(*a), (std::vector<std::string>{"0 a 0", "1 b 0"}));
    // The document node itself is not an element, so the walk yields nothing.
    EXPECT_TRUE(Walk(document).empty());
    ASSERT_TRUE(document.loadXML("<r>only text</r>"));
    // A text node yields nothing, while its element parent yields only itself.
    EXPECT_TRUE(Walk(*document.documentElement()->firstChild()).empty());
    EXPECT_EQ(Walk(*document.documentElement()), (std::vector<std::string>{"0 r 0"}));
}

}  // namespace
}  // namespace orvex::xml
