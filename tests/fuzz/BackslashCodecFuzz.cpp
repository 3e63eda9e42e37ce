// Backslash escapes of the grid file, the registry hive and the property bag: the input's first byte
// picks the alphabet, the rest is a text. Every text reads back from its escaped and its quoted form
// unchanged, and anything read, even from a damaged or hand-made text, is written so that it reads the
// same again.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/flexgrid/GridFile.h"
#include "platform/forms/PropertyBag.h"
#include "platform/runtime/BackslashCodec.h"
#include "platform/win32/RegistryHive.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using orvex::runtime::BackslashCodec;
using orvex::runtime::QuotedFault;

const struct {
    const BackslashCodec& codec;
    bool quoted;
} alphabets[] = {
    {orvex::flexgrid::GridFile::Texts, false},
    {orvex::win32::RegistryHive::Texts, true},
    {orvex::forms::PropertyBag::Texts, true},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using orvex::fuzz::Check;
    if (size < 1) return 0;
    const auto& [codec, quoted] = alphabets[data[0] % std::size(alphabets)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    Check(codec.Unescape(codec.Escape(text)) == text);
    const std::string unescaped = codec.Unescape(text);
    Check(codec.Unescape(codec.Escape(unescaped)) == unescaped);
    if (!quoted) return 0;

    // A quoted text ends at its own closing quote, whatever follows it on the line.
    const std::string quotedText = codec.Quote(text);
    const auto read = codec.ReadQuoted("= " + quotedText + " \"next\"", 2);
    Check(read.Fault == QuotedFault::None && read.Text == text && read.End == 2 + quotedText.size());
    const auto found = codec.ReadQuoted(text, 0);
    if (found.Fault == QuotedFault::None) Check(codec.ReadQuoted(codec.Quote(found.Text), 0).Text == found.Text);
    return 0;
}
