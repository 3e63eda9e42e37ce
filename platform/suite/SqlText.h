#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orvex::suite {

// What the database services read of SQL text themselves, outside string literals, quoted names and
// comments: whether the text holds one statement, and named parameter markers.
class SqlText {
public:
    // False when a second statement follows the first (a ";" with anything but blanks, comments and
    // further semicolons after it).
    static bool HoldsOneStatement(std::string_view sql);
    // The text with every ":NAME" marker made a "?" marker; names receives, in the order of the
    // markers, the name of each (empty for a "?" already in the text).
    static std::string PositionalMarkers(std::string_view sql, std::vector<std::string>& names);
};

}  // namespace orvex::suite
