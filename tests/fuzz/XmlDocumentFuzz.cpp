// XML text and files into the DOM: any input loads or is refused, and a loaded document serialises
// and answers queries.
#include <cstdint>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMNodeList.h"
#include "tests/fuzz/FuzzMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using orvex::xml::DOMDocument40;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        DOMDocument40 fromText;
        if (fromText.loadXML(text)) {
            DOMDocument40 again;
            again.loadXML(fromText.xml());
            fromText.selectNodes("//*")->length();
        }
        DOMDocument40 fromFile;
        if (fromFile.load(orvex::fuzz::FuzzMachine::WriteInput("document.xml", data, size).string())) fromFile.xml();
    } catch (const orvex::runtime::Error&) {
        // refused with the system's error: a defined result
    }
    return 0;
}
