/*
 * Serves GetSystemMetrics from a table of defaults that SetSystemMetric can change at run time,
 * with one mutex guarding every access to the table. GetACP derives the Windows code page number
 * from the runtime's code page name.
 */
#include "platform/win32/SystemInfo.h"

#include "platform/runtime/CodePage.h"

#include <cctype>
#include <map>
#include <mutex>
#include <string>

namespace orvex::win32 {
namespace {

std::mutex metricsMutex;

std::map<int32_t, int32_t>& Metrics() {
    // Built on the first call; both callers hold metricsMutex around every use.
    static std::map<int32_t, int32_t> metrics = {
        {SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16}, {SM_CYCAPTION, 18},
        {SM_CXBORDER, 1},    {SM_CYBORDER, 1},   {SM_CXDLGFRAME, 3}, {SM_CYDLGFRAME, 3}, {SM_CYVTHUMB, 16},
        {SM_CXHTHUMB, 16},   {SM_CYMENU, 19},    {SM_CYVSCROLL, 16}, {SM_CXHSCROLL, 16}, {SM_CXFRAME, 4},
        {SM_CYFRAME, 4},
    };
    return metrics;
}

}  // namespace

int32_t GetSystemMetrics(int32_t index) {
    std::lock_guard lock(metricsMutex);
    auto found = Metrics().find(index);
    // An unknown index gives 0 without adding an entry, unlike the operator[] in SetSystemMetric.
    return found == Metrics().end() ? 0 : found->second;
}

void SetSystemMetric(int32_t index, int32_t value) {
    std::lock_guard lock(metricsMutex);
    Metrics()[index] = value;
}

DWORD GetACP() {
    std::string name = runtime::SystemCodePage();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "UTF-8" || name == "UTF8") return 65001;
    // ISO-8859-n maps to 28590 + n: "ISO-8859-1" gives 28591 and "ISO-8859-15" gives 28605. The
    // leading "0" keeps stoul from throwing on an empty suffix.
    if (name.starts_with("ISO-8859-")) return 28590 + static_cast<DWORD>(std::stoul("0" + name.substr(9)));
    // Prefixes are tried in order, with the empty one last so that a bare number counts too:
    // "WINDOWS-1251" gives 1251, "CP1252" gives 1252 and "1252" gives 1252.
    for (const char* prefix : {"WINDOWS-", "CP", ""}) {
        if (!name.starts_with(prefix)) continue;
        std::string text = name.substr(std::string(prefix).size());
        // At most five digits, so stoul cannot overflow; any other text falls through to 0.
        if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) continue;
        return static_cast<DWORD>(std::stoul(text));
    }
    return 0;
}

}  // namespace orvex::win32
