#pragma once
#include <string>

// Documents that turn a parser's work against the machine, for the tests of every parsing path.
namespace orvex::xml::testing {

inline std::string EntityBomb() {
    std::string text = "<!DOCTYPE r [<!ENTITY e0 \"lol\">";
    for (int i = 1; i < 12; ++i) {
        std::string previous = "&e" + std::to_string(i - 1) + ";";
        text += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) text += previous;
        text += "\">";
    }
    return text + "]><r>&e11;</r>";
}

// The entity's text is referenced over and over: small in the file, huge once expanded.
inline std::string QuadraticBlowup() {
    std::string text = "<!DOCTYPE r [<!ENTITY e \"" + std::string(50000, 'x') + "\">]><r>";
    for (int i = 0; i < 50000; ++i) text += "&e;";
    return text + "</r>";
}

inline std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
}

// One element with the given number of attributes.
inline std::string Crowded(size_t attributes) {
    std::string text = "<r";
    for (size_t i = 0; i < attributes; ++i) text += " a" + std::to_string(i) + "=''";
    return text + "/>";
}

}  // namespace orvex::xml::testing
