#pragma once
#include "platform/runtime/BackslashCodec.h"
#include "platform/win32/RegistryValue.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvex::win32 {

// One registry hive held in memory, read from and written to its text file:
//
//   ; comment
//   [Software\Tolvane, Ltd]
//   "DebugMode"="UpdateWarden"
//   "Path"=expand:"%PROGRAMFILES%\\Tolvane, Ltd"
//   "Count"=dword:0000002a
//   "Blob"=hex:01,ff            (REG_BINARY; hex(<type>): for other types)
//   @="the key's default value"
//
// In quoted texts a backslash escapes \\, \", \r, \n and \0. Key paths compare without regard to
// letter case and keep the case they were created with; value names do the same.
class RegistryHive {
public:
    using Values = std::vector<std::pair<std::string, RegistryValue>>;

    // The escapes of quoted texts; on reading, any other escape is an error.
    static constexpr runtime::BackslashCodec Texts{std::string_view("\\\"\r\n\0", 5), "\\\"rn0"};

    // Reads a hive file; a missing file is an empty hive. A pipe, a device or a folder in its place
    // raises 75 at once; a link another account made in its place raises 70, as writing it would. A line that cannot be understood raises error 75 naming the file and the line,
    // so that a badly edited file is never rewritten.
    static RegistryHive Load(const std::filesystem::path& file);
    // Writes the hive as text; the caller makes the write atomic.
    std::string ToText() const;
    static RegistryHive Parse(const std::string& text, const std::string& fileName);

    // "A\\B\\" -> "A\\B": separators at the ends and doubled ones dropped.
    static std::string NormalKey(const std::string& key);

    bool KeyExists(const std::string& key) const;
    // Creates the key and every key above it; true when it was new. Error 5 for a name with a line
    // break or a NUL.
    bool CreateKey(const std::string& key);
    // Deletes the key with everything below it; false when it did not exist. The root cannot be deleted.
    bool DeleteKey(const std::string& key);
    std::vector<std::string> SubKeys(const std::string& key) const;

    std::optional<RegistryValue> GetValue(const std::string& key, const std::string& name) const;
    // The key must exist (CreateKey first).
    void SetValue(const std::string& key, const std::string& name, const RegistryValue& value);
    bool DeleteValue(const std::string& key, const std::string& name);
    // The values of an existing key in the order they were set; empty for a missing key.
    Values EnumerateValues(const std::string& key) const;

private:
    struct Key {
        std::string name;  // the path as created, for display and writing
        Values values;
    };
    static std::string Fold(const std::string& text);
    std::map<std::string, Key> keys_;  // by folded path; "" is the root
};

}  // namespace orvex::win32
