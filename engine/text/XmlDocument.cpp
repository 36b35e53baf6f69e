/*
 * Parses XML with pugixml and accepts only a document with exactly one top element. Parse is the
 * gate: it gives a filled document or a message, and the lookups then wrap pugixml's internal node
 * pointers in XmlNode. pugixml frees its nodes with their document, so those pointers are good
 * only while the document lives.
 */
#include "engine/text/XmlDocument.h"

#include <pugixml.hpp>

namespace engine {
namespace {

// pugixml reports a byte offset; people read lines and columns.
std::string Describe(std::string_view text, const pugi::xml_parse_result& result) {
    std::size_t offset = result.offset < 0 ? 0 : static_cast<std::size_t>(result.offset);
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "XML error at line " + std::to_string(line) + ", column " +
           std::to_string(offset - lineStart + 1) + ": " + result.description();
}

}  // namespace

// The document sits on the heap, so a move hands over the pointer and the nodes keep their
// addresses.
XmlDocument::XmlDocument() : document(std::make_unique<pugi::xml_document>()) {}
XmlDocument::XmlDocument(XmlDocument&& other) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept = default;
XmlDocument::~XmlDocument() = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string* error) {
    XmlDocument parsed;
    // load_buffer copies the text, so the caller's buffer may go afterwards. With parse_default,
    // comments, the XML declaration and text of white space alone leave no nodes, so a final
    // newline does not fail the check below.
    const pugi::xml_parse_result result =
        parsed.document->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment,
                                     pugi::encoding_auto);
    if (!result) {
        if (error) *error = Describe(text, result);
        return std::nullopt;
    }
    // pugixml takes a fragment here so that nothing is dropped unseen: text beside the top
    // element, several top elements or none make a damaged file, and Root() would be a guess.
    int elements = 0;
    for (pugi::xml_node child : parsed.document->children()) {
        if (child.type() == pugi::node_element) ++elements;
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            if (error) *error = "XML error: text outside the top element";
            return std::nullopt;
        }
    }
    if (elements != 1) {
        if (error) *error = elements == 0 ? "XML error: no element" : "XML error: more than one top element";
        return std::nullopt;
    }
    if (error) error->clear();
    return parsed;
}

XmlNode XmlDocument::Root() const {
    return XmlNode(document->document_element().internal_object());
}

std::vector<XmlNode> XmlDocument::SelectNodes(std::string_view path) const {
    // The search starts at the document node, above the top element, so "/a/b" and "a/b" are the
    // same search.
    if (path.starts_with('/')) path.remove_prefix(1);
    return XmlNode(document->internal_object()).SelectNodes(path);
}

std::optional<XmlNode> XmlDocument::Select(std::string_view path) const {
    std::vector<XmlNode> found = SelectNodes(path);
    // front() on an empty vector is undefined, so no match has to leave first.
    if (found.empty()) return std::nullopt;
    return found.front();
}

}  // namespace engine
