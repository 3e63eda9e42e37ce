/*
 * Holds one hive in memory and converts it to and from its text file. keys_ maps each key's
 * lower-cased path to its Key, which keeps the original spelling and the values in insertion
 * order; the empty path is the root. Load and Parse build a hive line by line through LineParser,
 * and ToText writes it back in a form Parse reads again. The lookup and edit methods normalise and
 * fold their key the same way, so key and value names match regardless of letter case.
 */
#include "platform/win32/RegistryHive.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace orvex::win32 {
namespace {

// Two lower-case hex digits per byte, joined by commas: bytes 0x01 0xAB give "01,ab", the form
// Value reads back after "hex:".
std::string HexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        if (i) out += ',';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Reads one line of a hive file; every failure names the line.
class LineParser {
public:
    // Only a reference to the file name is kept, so the parser must not outlive the caller's
    // string; in Parse each parser lasts one loop pass.
    LineParser(const std::string& line, const std::string& fileName, int number)
        : line_(line), fileName_(fileName), number_(number) {}

    // Each fault raises PathFileAccessError with the file, line number, problem and trimmed line.
    // The registry calls report this error as ERROR_BADDB.
    [[noreturn]] void Fail(const std::string& problem) const {
        runtime::Raise(runtime::err::PathFileAccessError,
                       "Registry file " + fileName_ + ", line " + std::to_string(number_) + ": " + problem + ": " + line_);
    }

    // Skips whitespace from the current position and reports whether nothing remains; callers also
    // use it just to skip.
    bool AtEnd() {
        while (position_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[position_]))) ++position_;
        return position_ >= line_.size();
    }

    // Moves past word only on an exact, case-sensitive match; otherwise the position stays where
    // it was.
    bool Take(const std::string& word) {
        if (line_.compare(position_, word.size(), word) != 0) return false;
        position_ += word.size();
        return true;
    }

    // Uses the same quoting rules that ToText writes with. Fail never returns, so no case falls
    // through into the next.
    std::string QuotedText() {
        runtime::QuotedText read = RegistryHive::Texts.ReadQuoted(line_, position_);
        switch (read.Fault) {
        case runtime::QuotedFault::None: break;
        case runtime::QuotedFault::NotQuoted: Fail("a quoted text was expected");
        case runtime::QuotedFault::UnknownEscape: Fail(std::string("unknown escape \\") + line_[read.End]);
        case runtime::QuotedFault::NoEnd: Fail("the quoted text does not end");
        }
        position_ = read.End;
        return std::move(read.Text);
    }

    // Reads at most maxDigits hex digits of either case and stops at the first other character;
    // "fF" gives 255. With the limits of 8 and 2 used here, the number always fits in 32 bits.
    uint32_t HexNumber(size_t maxDigits) {
        size_t start = position_;
        uint32_t number = 0;
        while (position_ < line_.size() && std::isxdigit(static_cast<unsigned char>(line_[position_])) &&
               position_ - start < maxDigits) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line_[position_++])));
            number = number * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        if (position_ == start) Fail("a hexadecimal number was expected");
        return number;
    }

    RegistryValue Value() {
        // Order matters: "hex(" is tried before "hex", and text without a known prefix is read as
        // a quoted REG_SZ.
        if (Take("expand:")) return RegistryValue::String(QuotedText(), REG_EXPAND_SZ);
        if (Take("dword:")) return RegistryValue::DWord(HexNumber(8));
        DWORD type = REG_BINARY;
        if (Take("hex(")) {
            // "hex(b):…" gives type 11, the form ToText uses for types it has no name for.
            type = HexNumber(8);
            if (!Take(")")) Fail("\")\" was expected");
        } else if (!Take("hex")) {
            return RegistryValue::String(QuotedText());
        }
        if (!Take(":")) Fail("\":\" was expected");
        std::string bytes;
        // Each byte is one or two hex digits, separated by commas with optional spaces: "hex:1,
        // ff" gives 0x01 0xFF, and "hex:" with nothing after it gives empty data.
        while (!AtEnd()) {
            if (!bytes.empty() && !Take(",")) Fail("\",\" was expected");
            AtEnd();
            bytes += static_cast<char>(HexNumber(2));
        }
        return {type, bytes, 0};
    }

    void ExpectEnd() {
        if (!AtEnd()) Fail("unexpected text after the value");
    }

    const std::string& Line() const { return line_; }

private:
    std::string line_;
    const std::string& fileName_;
    int number_;
    size_t position_ = 0;
};

// Strips whitespace at both ends, so indentation and CR line endings are ignored.
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

// Lower-cases byte by byte. This folded form is the map key and the basis of every name
// comparison.
std::string RegistryHive::Fold(const std::string& text) {
    std::string folded = text;
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// Drops leading, repeated and trailing backslashes: "\A\\B\" becomes "A\B", and "\" becomes empty,
// the root.
std::string RegistryHive::NormalKey(const std::string& key) {
    std::string normal;
    for (char c : key) {
        if (c == '\\' && (normal.empty() || normal.back() == '\\')) continue;
        normal += c;
    }
    if (!normal.empty() && normal.back() == '\\') normal.pop_back();
    return normal;
}

RegistryHive RegistryHive::Load(const std::filesystem::path& file) {
    // Read by the rule its writer follows: through a link of this account or root only, and never
    // through one that takes the resolved file's place afterwards.
    const std::optional<std::string> text = FileSystem::ReadRegularFile(FileSystem::FollowOwnLinks(file), false);
    // When no text comes back, the result is an empty hive, in which only the root key exists.
    return text ? Parse(*text, file.string()) : RegistryHive();
}

RegistryHive RegistryHive::Parse(const std::string& text, const std::string& fileName) {
    RegistryHive hive;
    // key starts empty, so values above the first key line belong to the root, which is how ToText
    // writes them.
    std::string key;
    std::istringstream lines(text);
    std::string raw;
    // Every line is counted, including blank and comment lines, so reported numbers match the
    // file.
    for (int number = 1; std::getline(lines, raw); ++number) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == ';') continue;
        LineParser parser(line, fileName, number);
        // A key line also creates every key above it, and a key that appears twice keeps adding to
        // the same entry.
        if (line[0] == '[') {
            if (line.back() != ']') parser.Fail("a key line must end with \"]\"");
            key = NormalKey(line.substr(1, line.size() - 2));
            hive.CreateKey(key);
            continue;
        }
        std::string name;
        // "@" stands for the default value and any other name is quoted; spaces are allowed around
        // "=".
        if (!parser.Take("@")) name = parser.QuotedText();
        parser.AtEnd();
        if (!parser.Take("=")) parser.Fail("\"=\" was expected after the value name");
        parser.AtEnd();
        RegistryValue value = parser.Value();
        parser.ExpectEnd();
        // A repeated value name, in any case, replaces the earlier data but keeps the earlier
        // spelling and position.
        hive.SetValue(key, name, value);
    }
    return hive;
}

std::string RegistryHive::ToText() const {
    std::string text = "; ORVEX registry hive\n";
    // keys_ is ordered by folded path, so the root comes first without a header line and each
    // parent is written before its sub-keys.
    for (const auto& [folded, key] : keys_) {
        if (!folded.empty()) text += "\n[" + key.name + "]\n";
        for (const auto& [name, value] : key.values) {
            text += name.empty() ? std::string("@") : Texts.Quote(name);
            text += '=';
            switch (value.type) {
            case REG_SZ: text += Texts.Quote(value.text); break;
            case REG_EXPAND_SZ: text += "expand:" + Texts.Quote(value.text); break;
            case REG_DWORD: {
                char digits[9];
                // Eight zero-padded digits, so 255 is written as dword:000000ff.
                std::snprintf(digits, sizeof digits, "%08x", value.number);
                text += std::string("dword:") + digits;
                break;
            }
            case REG_BINARY: text += "hex:" + HexBytes(value.text); break;
            default: {
                // The type in hexadecimal, as it is read back.
                char type[9];
                // For example, type 11 is written as hex(b):….
                std::snprintf(type, sizeof type, "%x", value.type);
                text += std::string("hex(") + type + "):" + HexBytes(value.text);
            }
            }
            text += '\n';
        }
    }
    return text;
}

bool RegistryHive::KeyExists(const std::string& key) const {
    // The empty key is the root and always counts as existing, whether or not keys_ holds it.
    std::string folded = Fold(NormalKey(key));
    return folded.empty() || keys_.count(folded) > 0;
}

bool RegistryHive::CreateKey(const std::string& key) {
    std::string normal = NormalKey(key);
    // A key name is one line of the hive file.
    if (normal.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        runtime::Raise(runtime::err::InvalidProcedureCall, "A registry key name cannot hold line breaks or NUL characters");
    bool created = false;
    // Each pass adds the path up to the next backslash: for "A\B", first "A", then "A\B".
    // try_emplace keeps an existing key and its spelling. CreateKey("") adds the root in the loop
    // itself.
    for (size_t end = 0;; ++end) {
        end = normal.find('\\', end);
        std::string part = normal.substr(0, end);
        // created ends up holding the result for the full path, so the return value tells whether
        // the key itself was new.
        created = keys_.try_emplace(Fold(part), Key{part, {}}).second;
        if (end == std::string::npos) break;
    }
    if (!normal.empty()) keys_.try_emplace("", Key{});
    return created;
}

bool RegistryHive::DeleteKey(const std::string& key) {
    std::string folded = Fold(NormalKey(key));
    // The root cannot be deleted. Descendants share the prefix "folded\", so in the ordered map
    // they follow the lower bound in one run; the trailing backslash keeps a sibling such as "a2"
    // from matching "a".
    if (folded.empty() || !keys_.erase(folded)) return false;
    std::string prefix = folded + '\\';
    for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.starts_with(prefix);)
        it = keys_.erase(it);
    return true;
}

std::vector<std::string> RegistryHive::SubKeys(const std::string& key) const {
    std::string folded = Fold(NormalKey(key));
    // For the root the prefix is empty and the scan covers every key.
    std::string prefix = folded.empty() ? "" : folded + '\\';
    std::vector<std::string> names;
    for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.starts_with(prefix); ++it) {
        // The root entry and deeper descendants are skipped, leaving only direct children in their
        // original case: "Software\Orvex" under "Software" gives "Orvex".
        if (it->first.empty() || it->first.find('\\', prefix.size()) != std::string::npos) continue;
        names.push_back(it->second.name.substr(prefix.size()));
    }
    return names;
}

std::optional<RegistryValue> RegistryHive::GetValue(const std::string& key, const std::string& name) const {
    auto found = keys_.find(Fold(NormalKey(key)));
    if (found == keys_.end()) return std::nullopt;
    std::string folded = Fold(name);
    // A linear scan comparing folded names.
    for (const auto& [valueName, value] : found->second.values)
        if (Fold(valueName) == folded) return value;
    return std::nullopt;
}

void RegistryHive::SetValue(const std::string& key, const std::string& name, const RegistryValue& value) {
    auto found = keys_.find(Fold(NormalKey(key)));
    // A missing key is created along with its parents, then looked up again to get its entry.
    if (found == keys_.end()) {
        CreateKey(key);
        found = keys_.find(Fold(NormalKey(key)));
    }
    std::string folded = Fold(name);
    // A match is replaced in place, keeping its stored name and position; a new name is appended,
    // so enumeration follows insertion order.
    for (auto& [valueName, stored] : found->second.values) {
        if (Fold(valueName) != folded) continue;
        stored = value;
        return;
    }
    found->second.values.emplace_back(name, value);
}

bool RegistryHive::DeleteValue(const std::string& key, const std::string& name) {
    auto found = keys_.find(Fold(NormalKey(key)));
    if (found == keys_.end()) return false;
    auto& values = found->second.values;
    std::string folded = Fold(name);
    // Only the first case-insensitive match is erased; SetValue replaces a match instead of adding
    // a second one.
    auto it = std::find_if(values.begin(), values.end(), [&](const auto& entry) { return Fold(entry.first) == folded; });
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

RegistryHive::Values RegistryHive::EnumerateValues(const std::string& key) const {
    auto found = keys_.find(Fold(NormalKey(key)));
    // Returns a copy, empty for a missing key, so callers may change the hive while looping over
    // it.
    return found == keys_.end() ? Values{} : found->second.values;
}

}  // namespace orvex::win32
