#include "platform/xml/StartTagNamespaces.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace orvex::xml {
namespace {

std::string_view View(const unsigned char* text) {
    return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

// The name an attribute is written with: "prefix:local", or "local" without a prefix.
std::string Qualified(const unsigned char* prefix, const unsigned char* local) {
    std::string name(View(prefix));
    if (!name.empty()) name += ':';
    name += View(local);
    return name;
}

// The declaration of `prefix` as it is written: "xmlns", or "xmlns:prefix".
std::string Declaration(const unsigned char* prefix) {
    return prefix == nullptr ? "xmlns" : "xmlns:" + std::string(View(prefix));
}

}  // namespace

StartTagNamespaces::StartTagNamespaces(const unsigned char** namespaces, int count, const unsigned char** attributes,
                                       int attributeCount)
    : pairs_(namespaces), count_(count) {
    // Most tags declare nothing: the parser's array is then taken as it is.
    if (count == 0) return;
    // A declaration's name reaches the tag's attributes only as a name the parser could not read as a
    // declaration; such names are rare, so the common tag is passed over after one look at each name.
    std::unordered_set<std::string> written;
    for (int a = 0; a < attributeCount; ++a) {
        const unsigned char* prefix = attributes[5 * a + 1];
        if (View(prefix == nullptr ? attributes[5 * a] : prefix).starts_with("xmlns")) {
            written.insert(Qualified(prefix, attributes[5 * a]));
        }
    }
    std::vector<const unsigned char*> kept;
    for (int n = 0; n < count; ++n) {
        const unsigned char* prefix = namespaces[2 * n];
        // A prefix bound to no namespace is no declaration: the parser drops it where the tag writes it.
        const bool unbound = prefix != nullptr && View(namespaces[2 * n + 1]).empty();
        if (unbound || (!written.empty() && written.contains(Declaration(prefix)))) continue;
        kept.push_back(prefix);
        kept.push_back(namespaces[2 * n + 1]);
    }
    if (kept.size() == static_cast<size_t>(2 * count)) return;
    kept_ = std::move(kept);
    pairs_ = kept_.data();
    count_ = static_cast<int>(kept_.size() / 2);
}

}  // namespace orvex::xml
