#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/Variant.h"

// Per-user application settings: text values by application name, section and key, kept in the
// HKEY_CURRENT_USER hive under "Software\VB and VBA Program Settings\<application>\<section>". Every
// change is written to the hive at once, so another program reads it straight away.
namespace orvex::forms {

// The stored text, or `defaultValue` when the key (or its section) does not exist.
std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                       const std::string& defaultValue = {});
// Stores the text; an empty application, section or key name fails with 5.
void SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& setting);
// Deletes a key, or a whole section when `key` is empty, or every section of the application when
// `section` is empty too. Deleting what does not exist fails with 5.
void DeleteSetting(const std::string& appName, const std::string& section = {}, const std::string& key = {});
// The keys and texts of a section as a two-dimensional array (0 to n - 1, 0 to 1) of key and text, in
// the order the keys were first stored; Empty when the section holds none.
runtime::Variant GetAllSettings(const std::string& appName, const std::string& section);

// A setting's text read as a whole number: blanks around it ignored, then decimal digits with an
// optional sign (a fraction rounded to the nearest integer, a half to the even one) or hexadecimal
// digits after "&H". Anything else ("1,000", "$5", "1e3") fails with 13, a number beyond a Long with 6.
// Stricter than the runtime's general conversion of text, which reads such forms too.
int32_t SettingNumber(std::string_view text);

}  // namespace orvex::forms
