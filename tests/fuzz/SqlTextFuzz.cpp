// SQL text as the database services read it themselves: whether it holds one statement, and its named
// parameter markers made positional. Markers made positional stay where they are: a second pass finds
// as many markers, all positional, leaves the text as it is and reads the statements alike.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/suite/SqlText.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using orvex::fuzz::Check;
    using orvex::suite::SqlText;
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    const bool one = SqlText::HoldsOneStatement(sql);
    std::vector<std::string> names;
    const std::string positional = SqlText::PositionalMarkers(sql, names);
    std::vector<std::string> again;
    Check(SqlText::PositionalMarkers(positional, again) == positional);
    Check(again.size() == names.size());
    for (const std::string& name : again) Check(name.empty());
    Check(SqlText::HoldsOneStatement(positional) == one);
    return 0;
}
