#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace orvex::testing {

// A text that is hard to keep in a file, and the bytes each format that keeps texts writes for it:
// a grid file's text field, a registry hive's and a property bag's quoted text, and an HTML export's
// cell. Files written once are read for years, so these bytes never change.
struct AwkwardText {
    std::string Text;
    std::string GridField, HiveQuoted, BagQuoted, HtmlCell;
};

// A literal's bytes, NUL characters included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

inline const std::vector<AwkwardText>& AwkwardTexts() {
    static const std::vector<AwkwardText> texts = {
        {"C:\\temp\\new", "C:\\\\temp\\\\new", "\"C:\\\\temp\\\\new\"", "\"C:\\\\temp\\\\new\"", "C:\\temp\\new"},
        {"say \"hi\" 'there'", "say \"hi\" 'there'", "\"say \\\"hi\\\" 'there'\"", "\"say \\\"hi\\\" 'there'\"",
         "say &quot;hi&quot; 'there'"},
        {"cr\rlf\nboth\r\ntab\t.", "cr\\rlf\\nboth\\r\\ntab\\t.", "\"cr\\rlf\\nboth\\r\\ntab\t.\"",
         "\"cr\\rlf\\nboth\\r\\ntab\\t.\"", "cr\rlf\nboth\r\ntab\t."},
        {Bytes("nul\0inside\0"), Bytes("nul\0inside\0"), "\"nul\\0inside\\0\"", "\"nul\\0inside\\0\"",
         Bytes("nul\0inside\0")},
        {"Grüße, ÄÖÜ €", "Grüße, ÄÖÜ €", "\"Grüße, ÄÖÜ €\"", "\"Grüße, ÄÖÜ €\"", "Grüße, ÄÖÜ €"},
        {"bad \xff\xfe utf-8 \xc3", "bad \xff\xfe utf-8 \xc3", "\"bad \xff\xfe utf-8 \xc3\"", "\"bad \xff\xfe utf-8 \xc3\"",
         "bad \xff\xfe utf-8 \xc3"},
        {"lone backslash\\", "lone backslash\\\\", "\"lone backslash\\\\\"", "\"lone backslash\\\\\"", "lone backslash\\"},
        {"\\\"", "\\\\\"", "\"\\\\\\\"\"", "\"\\\\\\\"\"", "\\&quot;"},
        {"\\0 no nul, \\t no tab", "\\\\0 no nul, \\\\t no tab", "\"\\\\0 no nul, \\\\t no tab\"",
         "\"\\\\0 no nul, \\\\t no tab\"", "\\0 no nul, \\t no tab"},
        {"a & b < c > d ]]>", "a & b < c > d ]]>", "\"a & b < c > d ]]>\"", "\"a & b < c > d ]]>\"",
         "a &amp; b &lt; c &gt; d ]]&gt;"},
        {"&amp; already &#13;", "&amp; already &#13;", "\"&amp; already &#13;\"", "\"&amp; already &#13;\"",
         "&amp;amp; already &amp;#13;"},
        {"Name = String \"x\" [key] pipe| hash#", "Name = String \"x\" [key] pipe| hash#",
         "\"Name = String \\\"x\\\" [key] pipe| hash#\"", "\"Name = String \\\"x\\\" [key] pipe| hash#\"",
         "Name = String &quot;x&quot; [key] pipe| hash#"},
        {"\n", "\\n", "\"\\n\"", "\"\\n\"", "\n"},
        {"", "", "\"\"", "\"\"", ""},
    };
    return texts;
}

}  // namespace orvex::testing
