// Any XML document shown in DataGrid as an outline tree: a node row per element, named by the element,
// and under it a plain row per attribute with the attribute's value in column 1.
#include "datagrid/DataGrid.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/win32/Paths.h"
#include "platform/xml/DOMNamedNodeMap.h"
#include "platform/xml/DOMNodeList.h"

namespace orvex::datagrid {

bool DataGrid::LoadXML(const std::string& XML) {
    auto document = std::make_shared<xml::DOMDocument40>();
    return document->loadXML(XML) && LoadXMLDocument(*document);
}

bool DataGrid::LoadXMLFile(const std::string& XMLFileName) {
    auto document = std::make_shared<xml::DOMDocument40>();
    return document->load(win32::Paths::ToLinux(XMLFileName).string()) && LoadXMLDocument(*document);
}

bool DataGrid::LoadXMLDocument(const xml::DOMDocument40& XMLDoc) {
    Rows(grd->FixedRows());
    OutlineBar(flexOutlineBarComplete);
    Redraw(flexRDNone);

    // The level follows the element just added only: one deeper after an element with children (text
    // counts), one back after the last of its siblings. Where several levels close at once, the next
    // element keeps the deeper level. Each step back pairs with the step down of the parent, so the
    // level of an added row is never below 0. The level is a 16-bit integer, as the rows' outline levels
    // are: a document whose steps down take it past 32767 (40,000 siblings that hold text, for one) fails
    // with overflow (6) at that step, the rows added so far staying.
    int16_t level = 0;
    const auto deeper = [](int16_t from) {
        if (from == INT16_MAX) runtime::Raise(runtime::err::Overflow);
        return static_cast<int16_t>(from + 1);
    };
    const auto elements = XMLDoc.selectNodes("//*");
    for (const auto& element : *elements) {
        AddRow(element->nodeName(), level, true, -1);
        const auto attributes = element->attributes();
        for (int32_t index = 0; index < attributes->length(); ++index) {
            AddRow("\t" + runtime::CStr(attributes->item(index)->nodeValue()), deeper(level), false, -1);
        }
        if (element->hasChildNodes()) {
            level = deeper(level);
        } else if (!element->nextSibling()) {
            --level;
        }
    }

    Redraw(flexRDDirect);
    AutoSize(0, Cols() - 1, false, 0);
    return grd->Rows() > grd->FixedRows();
}

}  // namespace orvex::datagrid
