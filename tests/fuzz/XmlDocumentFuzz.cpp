// XML text and files into the DOM: any input loads or is refused, and a loaded document serialises to
// text that loads again as the same document, and answers queries.
#include <cstdint>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMNodeList.h"
#include "tests/fuzz/FuzzMachine.h"

namespace {

using orvex::fuzz::FuzzMachine;
using orvex::xml::DOMDocument40;

// What a loaded document writes loads again, and from then on writes the same text. (The first reading
// back may join what the first load left apart, such as two CDATA sections that only dropped whitespace
// stood between.)
void ExpectReadsBack(const DOMDocument40& document) {
    DOMDocument40 again;
    FuzzMachine::Check(again.loadXML(document.xml()), "the xml of a loaded document loads again");
    const std::string written = again.xml();
    DOMDocument40 third;
    FuzzMachine::Check(third.loadXML(written), "the xml of a document read back loads again");
    FuzzMachine::Check(third.xml() == written, "the xml of a document read back reads back to the same xml");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        DOMDocument40 fromText;
        if (fromText.loadXML(text)) {
            ExpectReadsBack(fromText);
            fromText.selectNodes("//*")->length();
        }
        DOMDocument40 fromFile;
        if (fromFile.load(FuzzMachine::WriteInput("document.xml", data, size).string())) ExpectReadsBack(fromFile);
    } catch (const orvex::runtime::Error&) {
        // refused with the system's error: a defined result
    }
    return 0;
}
