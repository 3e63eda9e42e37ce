/*
 * Runs the orvexreg command line. RunRegCommand has Parse fill a Command from the arguments, then
 * hands it to Query, Add or Delete, which work on the hives through Registry and report in the
 * manner of reg.exe. Query and the existence checks read a hive once, while every change goes
 * through Registry, which re-reads the hive under its lock. Unless /f is given, Confirm asks on
 * the input stream before an overwrite or a delete. Registry faults arrive as runtime::Error and
 * become exit code 1 in RunRegCommand.
 */
#include "platform/win32/RegCommand.h"

#include "platform/runtime/Error.h"
#include "platform/win32/Registry.h"

#include <cctype>
#include <charconv>
#include <iostream>
#include <optional>

namespace orvex::win32 {
namespace {

// Exit codes: 0 done, 1 failed (missing key or value, refused access, a No answer), 2 for a
// malformed command line or /t and /d data that cannot be used.
constexpr int Done = 0, Failed = 1, BadArguments = 2;

const char* const Usage =
    "orvexreg query  KEY [/v NAME | /ve]\n"
    "orvexreg add    KEY [/v NAME | /ve] [/t REG_SZ|REG_EXPAND_SZ|REG_DWORD] [/d DATA] [/f]\n"
    "orvexreg delete KEY [/v NAME | /ve | /va] [/f]\n"
    "  KEY  HKLM\\Sub\\Key or HKCU\\Sub\\Key (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER)\n"
    "  /v   the value's name; /ve the key's default value; /va every value of the key\n"
    "  /t   the value's type (REG_SZ when omitted); /d its data; /f no question before a change\n";

// Printed on the error stream both when the key is missing and when the named value is missing.
const char* const NotFound = "ERROR: The system was unable to find the specified registry key or value.";

// Upper-cases byte by byte through unsigned char, so bytes above 127 never reach toupper as
// negative values. Verbs, options and /t types are compared in this form, which makes them
// case-insensitive.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// valueName covers three cases: unset means no value was named, an empty string means the default
// value (/ve), and anything else is a name from /v. Once Parse succeeds, root and rootName agree,
// and key is already normalised, empty for the root itself.
struct Command {
    std::string verb;
    RegistryRoot root = RegistryRoot::LocalMachine;
    std::string rootName;
    std::string key;
    std::optional<std::string> valueName;  // set by /v or /ve
    bool allValues = false;
    std::optional<std::string> type;
    std::optional<std::string> data;
    bool force = false;
};

// Reads the arguments; the text of the first fault, or nothing.
std::optional<std::string> Parse(const std::vector<std::string>& arguments, Command& command) {
    // The verb and the key come first, in that order; the options after them may come in any
    // order.
    if (arguments.size() < 2) return "a verb and a key are needed";
    command.verb = Upper(arguments[0]);
    if (command.verb != "QUERY" && command.verb != "ADD" && command.verb != "DELETE")
        return "unknown operation \"" + arguments[0] + "\"";
    const std::string& fullKey = arguments[1];
    // The root is the text before the first backslash. "hkcu\Software\X" gives root "hkcu" and key
    // "Software\X", while "HKLM" alone gives an empty key, the root itself.
    size_t slash = fullKey.find('\\');
    command.rootName = fullKey.substr(0, slash);
    auto root = Registry::RootByName(command.rootName);
    if (!root) return "the key must start with HKLM or HKCU: \"" + fullKey + "\"";
    command.root = *root;
    // The spelling the user typed is replaced by the long name, which Query prints in its paths.
    command.rootName = command.root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
    command.key = RegistryHive::NormalKey(slash == std::string::npos ? "" : fullKey.substr(slash + 1));
    for (size_t i = 2; i < arguments.size(); ++i) {
        std::string option = Upper(arguments[i]);
        bool hasNext = i + 1 < arguments.size();
        // Checked before the branches below, so their arguments[++i] never reads past the end; /ve
        // takes no argument and is exempt.
        if ((option == "/V" || option == "/T" || option == "/D") && !hasNext) return option + " needs a value";
        if (option == "/V" || option == "/VE") {
            // Also catches /v or /ve after /va, because allValues is already set by then.
            if (command.valueName || command.allValues) return "only one of /v, /ve and /va may be given";
            command.valueName = option == "/VE" ? std::string() : arguments[++i];
        } else if (option == "/VA") {
            // Catches /va after /v or /ve, and /va with any verb but delete.
            if (command.valueName || command.verb != "DELETE") return "/va is only for delete, without /v";
            command.allValues = true;
        } else if (option == "/T") {
            // A repeated /t or /d overwrites the earlier one. The type is upper-cased here so that
            // MakeValue can compare it exactly.
            command.type = Upper(arguments[++i]);
        } else if (option == "/D") {
            command.data = arguments[++i];
        } else if (option == "/F") {
            command.force = true;
        } else {
            return "unknown option \"" + arguments[i] + "\"";
        }
    }
    // These checks run after the loop because options may appear in any order.
    if (command.verb != "ADD" && (command.type || command.data)) return "/t and /d are only for add";
    if (command.verb == "QUERY" && command.force) return "/f is not for query";
    // Only query may address a root itself; add and delete need at least one key name below it.
    if (command.key.empty() && command.verb != "QUERY") return "a key below the root is needed";
    return std::nullopt;
}

// Builds the value that add stores from /t and /d. A missing /t means REG_SZ and a missing /d
// means empty text. When the data does not fit the type, it fills fault and returns nothing.
std::optional<RegistryValue> MakeValue(const Command& command, std::string& fault) {
    std::string type = command.type.value_or("REG_SZ");
    std::string data = command.data.value_or("");
    if (type == "REG_SZ") return RegistryValue::String(data);
    if (type == "REG_EXPAND_SZ") return RegistryValue::String(data, REG_EXPAND_SZ);
    if (type == "REG_DWORD") {
        // A 0x or 0X prefix selects base 16 only when digits follow it. "0x1F" gives 31 and "42"
        // gives 42. "0x" alone is read in base 10, stops at the x and is refused.
        bool hex = data.size() > 2 && data[0] == '0' && (data[1] == 'x' || data[1] == 'X');
        const char* begin = data.data() + (hex ? 2 : 0);
        const char* end = data.data() + data.size();
        uint32_t number = 0;
        auto [stop, error] = std::from_chars(begin, end, number, hex ? 16 : 10);
        // from_chars reports numbers out of range such as "4294967296" and rejects a leading minus
        // for this unsigned target. The stop != end test catches trailing text such as "12ab".
        if (data.empty() || error != std::errc() || stop != end) {
            fault = "REG_DWORD data must be a number from 0 to 4294967295 (or 0x and hexadecimal digits): \"" + data + "\"";
            return std::nullopt;
        }
        return RegistryValue::DWord(number);
    }
    fault = "unsupported type \"" + type + "\"; use REG_SZ, REG_EXPAND_SZ or REG_DWORD";
    return std::nullopt;
}

// Any type other than these four prints as REG_NONE, whatever its number.
std::string TypeName(DWORD type) {
    switch (type) {
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_DWORD: return "REG_DWORD";
    case REG_BINARY: return "REG_BINARY";
    default: return "REG_NONE";
    }
}

void PrintValue(std::ostream& out, const std::string& name, const RegistryValue& value) {
    std::string data = value.text;
    if (value.type == REG_DWORD) {
        char hex[16];
        // A DWORD prints in lower-case hexadecimal without padding, so 255 prints as 0xff. The
        // buffer holds "0x", eight digits and the NUL.
        std::snprintf(hex, sizeof hex, "0x%x", value.number);
        data = hex;
    } else if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) {
        // Every type except text and DWORD prints its raw bytes as upper-case hex pairs with no
        // separators, so bytes 0x01 0xAB print as 01AB.
        static const char digits[] = "0123456789ABCDEF";
        data.clear();
        for (unsigned char byte : value.text) {
            data += digits[byte >> 4];
            data += digits[byte & 15];
        }
    }
    out << "    " << (name.empty() ? "(Default)" : name) << "    " << TypeName(value.type) << "    " << data << "\n";
}

// Returns true only when the answer line starts with y or Y; an empty line or the end of input
// counts as No.
bool Confirm(std::istream& in, std::ostream& out, const std::string& question) {
    out << question << " (Yes/No)? " << std::flush;
    std::string answer;
    std::getline(in, answer);
    return !answer.empty() && std::toupper(static_cast<unsigned char>(answer[0])) == 'Y';
}

int Query(const Command& command, std::ostream& out, std::ostream& err) {
    // The hive is read once, so the existence check and the listing below see the same state. The
    // root key always exists.
    RegistryHive hive = Registry::Read(command.root);
    if (!hive.KeyExists(command.key)) {
        err << NotFound << "\n";
        return Failed;
    }
    // The path is the long root name plus the key, for example "HKEY_CURRENT_USER\Software\Orvex".
    std::string path = command.rootName + (command.key.empty() ? "" : "\\" + command.key);
    if (command.valueName) {
        auto value = hive.GetValue(command.key, *command.valueName);
        if (!value) {
            err << NotFound << "\n";
            return Failed;
        }
        out << "\n" << path << "\n";
        PrintValue(out, *command.valueName, *value);
        out << "\n";
        return Done;
    }
    // Without a value name, it lists all values of the key, then a blank line, then the full path
    // of each direct sub-key.
    out << "\n" << path << "\n";
    for (const auto& [name, value] : hive.EnumerateValues(command.key)) PrintValue(out, name, value);
    out << "\n";
    for (const auto& sub : hive.SubKeys(command.key)) out << path << "\\" << sub << "\n";
    return Done;
}

int Add(const Command& command, std::istream& in, std::ostream& out, std::ostream& err) {
    // With neither /v nor /ve, only the key and any missing keys above it are created, and /t and
    // /d are not read.
    if (!command.valueName) {
        Registry::CreateKey(command.root, command.key);
        return Done;
    }
    std::string fault;
    auto value = MakeValue(command, fault);
    if (!value) {
        err << "ERROR: " << fault << "\n";
        // Unusable /t or /d data counts as a command-line fault, hence exit code 2.
        return BadArguments;
    }
    // The question is asked only when the value already exists, and /f skips it. This check reads
    // the hive separately from the write below.
    if (!command.force && Registry::GetValue(command.root, command.key, *command.valueName) &&
        !Confirm(in, out, "Value " + (command.valueName->empty() ? "(Default)" : *command.valueName) + " exists, overwrite")) {
        out << "The operation was cancelled.\n";
        return Failed;
    }
    // SetValue creates a missing key, so add with /v also works on a key that does not exist yet.
    Registry::SetValue(command.root, command.key, *command.valueName, *value);
    return Done;
}

int Delete(const Command& command, std::istream& in, std::ostream& out, std::ostream& err) {
    RegistryHive hive = Registry::Read(command.root);
    // A missing key, or a missing value when one was named, fails before any question is asked.
    // With /va only the key has to exist.
    bool found = hive.KeyExists(command.key) && (!command.valueName || hive.GetValue(command.key, *command.valueName));
    if (!found) {
        err << NotFound << "\n";
        return Failed;
    }
    std::string what = command.valueName ? "the registry value " + (command.valueName->empty() ? "(Default)" : *command.valueName)
                       : command.allValues ? "all values under the registry key " + command.key
                                           : "the registry key " + command.key;
    if (!command.force && !Confirm(in, out, "Permanently delete " + what)) {
        out << "The operation was cancelled.\n";
        return Failed;
    }
    // The change runs on a fresh load of the hive taken under the lock, not on the hive read
    // above. Deleting a key also drops every key below it.
    Registry::Change(command.root, [&](RegistryHive& current) {
        if (command.valueName) return current.DeleteValue(command.key, *command.valueName);
        if (!command.allValues) return current.DeleteKey(command.key);
        // EnumerateValues returns a copy, so deleting from the hive does not disturb the loop.
        // Returning true writes the hive even when the key held no values.
        for (const auto& value : current.EnumerateValues(command.key)) current.DeleteValue(command.key, value.first);
        return true;
    });
    return Done;
}

}  // namespace

// Help is given only when the switch is the sole argument. With more arguments, "/?" is parsed as
// a verb and refused.
int RunRegCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
    if (arguments.size() == 1 && (arguments[0] == "/?" || arguments[0] == "-h" || arguments[0] == "--help")) {
        out << Usage;
        return Done;
    }
    Command command;
    if (auto fault = Parse(arguments, command)) {
        // Each parse fault prints the usage text and ends with exit code 2, before the registry is
        // touched.
        err << "ERROR: Invalid syntax: " << *fault << ".\n" << Usage;
        return BadArguments;
    }
    try {
        int result = command.verb == "QUERY" ? Query(command, out, err)
                     : command.verb == "ADD" ? Add(command, in, out, err)
                                             : Delete(command, in, out, err);
        // Only add and delete print this line; the output of query is the listing itself.
        if (result == Done && command.verb != "QUERY") out << "The operation completed successfully.\n";
        return result;
    } catch (const runtime::Error& error) {
        if (error.Number() == runtime::err::PermissionDenied) err << "ERROR: Access is denied.\n";
        else err << "ERROR: " << error.Description() << "\n";
        return Failed;
    }
}

}  // namespace orvex::win32
