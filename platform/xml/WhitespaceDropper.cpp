#include "platform/xml/WhitespaceDropper.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <utility>

#include "platform/xml/SafeParser.h"
#include "platform/xml/StartTagNamespaces.h"
#include "platform/xml/XmlEscape.h"

namespace orvex::xml {
namespace {

bool IsWhitespace(const xmlChar* text) {
    return text == nullptr || IsXmlWhitespace(reinterpret_cast<const char*>(text));
}

// xml:space on an element: 1 preserve, 0 default, -1 not given (inherit).
int SpaceSetting(xmlNodePtr element) {
    for (xmlAttrPtr attr = element->properties; attr != nullptr; attr = attr->next) {
        if (attr->ns == nullptr || attr->ns->prefix == nullptr) continue;
        if (std::strcmp(reinterpret_cast<const char*>(attr->ns->prefix), "xml") != 0) continue;
        if (std::strcmp(reinterpret_cast<const char*>(attr->name), "space") != 0) continue;
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr));
        int setting = value != nullptr && std::strcmp(reinterpret_cast<char*>(value), "preserve") == 0 ? 1 : 0;
        xmlFree(value);
        return setting;
    }
    return -1;
}

bool Preserves(xmlNodePtr element, bool inherited) {
    const int setting = element->properties != nullptr ? SpaceSetting(element) : -1;
    return setting == -1 ? inherited : setting == 1;
}

bool IsWhitespaceText(xmlNodePtr node) {
    return node != nullptr && node->type == XML_TEXT_NODE && IsWhitespace(node->content);
}

void Free(xmlNodePtr node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

bool IsLongText(xmlNodePtr node) {
    return node->type == XML_TEXT_NODE && node->content != nullptr &&
           std::strlen(reinterpret_cast<const char*>(node->content)) > SafeParser::MaxTextLength;
}

// Drops whitespace-only text nodes below elements that do not preserve space, all over a finished tree.
// False, with the walk left unfinished, at a text longer than allowed.
bool DropFromTree(xmlDocPtr doc) {
    std::vector<std::pair<xmlNodePtr, bool>> pending;  // element, preserve of its parent
    for (xmlNodePtr node = doc->children; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) pending.emplace_back(node, false);
    }
    while (!pending.empty()) {
        auto [element, inherited] = pending.back();
        pending.pop_back();
        const bool preserve = Preserves(element, inherited);
        xmlNodePtr child = element->children;
        while (child != nullptr) {
            xmlNodePtr next = child->next;
            if (child->type == XML_ELEMENT_NODE) {
                pending.emplace_back(child, preserve);
            } else if (IsLongText(child)) {
                return false;
            } else if (!preserve && IsWhitespaceText(child)) {
                Free(child);
            }
            child = next;
        }
    }
    return true;
}

}  // namespace

// The tree builder's steps, each preceded or followed by the dropper's look at the tree. The parser may
// parse an entity's text in a context of its own, which passes the dropper on or not: without one, or
// once the tree is left to the walk after the parse, the steps are the builder's alone.
struct WhitespaceDropper::Callbacks {
    static WhitespaceDropper* Active(void* ctx) {
        auto* dropper = static_cast<WhitespaceDropper*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
        return dropper != nullptr && !dropper->walkAfter_ ? dropper : nullptr;
    }

    static void BeforeNode(void* ctx, bool cdata = false) {
        if (WhitespaceDropper* dropper = Active(ctx)) {
            dropper->textLength_ = 0;
            dropper->DropLastText(static_cast<xmlParserCtxtPtr>(ctx), cdata);
        }
    }

    static void Characters(void* ctx, const xmlChar* text, int length) {
        xmlSAX2Characters(ctx, text, length);
        if (WhitespaceDropper* dropper = Active(ctx)) dropper->Added(static_cast<xmlParserCtxtPtr>(ctx), length);
    }

    static void StartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                             int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                             const xmlChar** attributes) {
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        BeforeNode(ctx);
        const int depth = ctxt->nodeNr;
        const StartTagNamespaces declared(namespaces, namespaceCount, attributes, attributeCount - defaulted);
        xmlSAX2StartElementNs(ctx, localName, prefix, uri, declared.Count(), declared.Pairs(), attributeCount,
                              defaulted, attributes);
        WhitespaceDropper* dropper = Active(ctx);
        if (dropper != nullptr && ctxt->nodeNr == depth + 1) dropper->Opened(ctxt);
    }

    static void EndElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
        BeforeNode(ctx);
        if (WhitespaceDropper* dropper = Active(ctx)) dropper->FitLastText(static_cast<xmlParserCtxtPtr>(ctx));
        xmlSAX2EndElementNs(ctx, localName, prefix, uri);
    }

    static void Comment(void* ctx, const xmlChar* value) {
        BeforeNode(ctx);
        xmlSAX2Comment(ctx, value);
    }

    static void ProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
        BeforeNode(ctx);
        xmlSAX2ProcessingInstruction(ctx, target, data);
    }

    static void CDataBlock(void* ctx, const xmlChar* value, int length) {
        BeforeNode(ctx, true);
        xmlSAX2CDataBlock(ctx, value, length);
    }

    static void Reference(void* ctx, const xmlChar* name) {
        BeforeNode(ctx);
        xmlSAX2Reference(ctx, name);
    }

    static void EntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                           xmlChar* content) {
        if (WhitespaceDropper* dropper = Active(ctx)) dropper->walkAfter_ = true;
        xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
    }
};

WhitespaceDropper::WhitespaceDropper(_xmlParserCtxt* ctxt) {
    xmlSAXHandlerPtr sax = ctxt->sax;
    sax->startElementNs = Callbacks::StartElement;
    sax->endElementNs = Callbacks::EndElement;
    sax->comment = Callbacks::Comment;
    sax->processingInstruction = Callbacks::ProcessingInstruction;
    sax->cdataBlock = Callbacks::CDataBlock;
    sax->reference = Callbacks::Reference;
    sax->entityDecl = Callbacks::EntityDecl;
    sax->characters = Callbacks::Characters;
    sax->ignorableWhitespace = Callbacks::Characters;
    ctxt->_private = this;
}

bool WhitespaceDropper::Finish(_xmlDoc* doc) const {
    if (tooLong_) return false;
    return !walkAfter_ || DropFromTree(doc);
}

void WhitespaceDropper::Added(_xmlParserCtxt* ctxt, int length) {
    textLength_ += static_cast<size_t>(length);
    if (textLength_ <= SafeParser::MaxTextLength) return;
    tooLong_ = true;
    xmlStopParser(ctxt);
}

void WhitespaceDropper::DropLastText(_xmlParserCtxt* ctxt, bool beforeCData) {
    xmlNodePtr element = ctxt->node;
    if (element == nullptr || element->type != XML_ELEMENT_NODE || !IsWhitespaceText(element->last)) return;
    const auto depth = static_cast<size_t>(ctxt->nodeNr);
    if (depth == 0 || depth > preserve_.size()) {
        // An element the dropper did not see open: the walk after the parse judges its text.
        walkAfter_ = true;
        return;
    }
    if (preserve_[depth - 1]) return;
    xmlNodePtr text = element->last;
    // The builder merges a CDATA section into a CDATA section that is the last child: one that followed
    // the text must still become a node of its own.
    if (beforeCData && text->prev != nullptr && text->prev->type == XML_CDATA_SECTION_NODE) {
        walkAfter_ = true;
        return;
    }
    Free(text);
}

void WhitespaceDropper::FitLastText(_xmlParserCtxt* ctxt) {
    xmlNodePtr element = ctxt->node;
    if (element == nullptr || element->type != XML_ELEMENT_NODE) return;
    xmlNodePtr text = element->last;
    // A short text kept inside its node, or one the parser's dictionary holds, has no room to give back.
    if (text == nullptr || text->type != XML_TEXT_NODE || text->content == nullptr ||
        text->content == reinterpret_cast<xmlChar*>(&text->properties) || xmlDictOwns(ctxt->dict, text->content)) {
        return;
    }
    const size_t size = std::strlen(reinterpret_cast<const char*>(text->content)) + 1;
    if (auto* fitted = static_cast<xmlChar*>(xmlRealloc(text->content, size))) text->content = fitted;
}

void WhitespaceDropper::Opened(_xmlParserCtxt* ctxt) {
    const auto depth = static_cast<size_t>(ctxt->nodeNr);
    if (preserve_.size() < depth) preserve_.resize(depth);
    preserve_[depth - 1] = Preserves(ctxt->node, depth > 1 && preserve_[depth - 2]);
}

}  // namespace orvex::xml
