#pragma once
#include <vector>

namespace orvex::xml {

// The namespace declarations a start tag takes, as the parser reports them: the tag's own, then those the
// document type gives by default. The parser lets a default through as a declaration even where the tag
// itself carries an attribute of the declaration's name: a name such as "xmlns::p", which it cannot read
// as a prefix and a local name, stays a plain attribute of the tag, while the same name given by default
// becomes a declaration of the prefix ":p". The element would then carry the attribute twice and its xml
// would be a start tag no parser reads back. A default applies only where the tag does not give the
// attribute, so such a declaration is left out. So is a default that binds a prefix to no namespace
// ("xmlns:p" given ""): the parser drops that declaration where the tag writes it, and the element would
// otherwise carry one its own xml loses when read back.
class StartTagNamespaces {
public:
    // `namespaces` holds `count` pairs (prefix, URI). `attributes` holds the tag's own `attributeCount`
    // attributes (those given by default may follow them), five entries each: local name, prefix, URI,
    // start and end of the value.
    StartTagNamespaces(const unsigned char** namespaces, int count, const unsigned char** attributes,
                       int attributeCount);
    StartTagNamespaces(const StartTagNamespaces&) = delete;
    StartTagNamespaces& operator=(const StartTagNamespaces&) = delete;

    // The declarations kept, as pairs in the parser's form.
    const unsigned char** Pairs() const { return pairs_; }
    int Count() const { return count_; }

private:
    const unsigned char** pairs_;
    int count_;
    // The kept pairs, when one was left out; otherwise the parser's own array serves.
    std::vector<const unsigned char*> kept_;
};

}  // namespace orvex::xml
