#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace engine {

// An element of a parsed XmlDocument. A node is a light handle into its document: copy it
// freely, but never keep it past the document's life (it would point into freed memory).
// Moving the document does not invalidate its nodes.
//
// Names and attribute values compare byte for byte, case-sensitively.
class XmlNode {
public:
    std::string Name() const;

    // Child elements in document order: all of them, or those with the given name.
    std::vector<XmlNode> Children() const;
    std::vector<XmlNode> Children(std::string_view name) const;
    // The first child element with the given name, or the first child element of any name.
    std::optional<XmlNode> Child(std::string_view name) const;
    std::optional<XmlNode> FirstChildElement() const;

    bool HasAttribute(std::string_view name) const;
    // The value with entities decoded; none when the attribute is absent.
    std::optional<std::string> Attribute(std::string_view name) const;
    // Every attribute in document order, as (name, value).
    std::vector<std::pair<std::string, std::string>> Attributes() const;

    // The element's own text: its direct text and CDATA children joined, entities decoded.
    std::string Text() const;
    // The text of the element and all its descendants in document order, entities decoded;
    // text that is only white space (the indentation between elements) is left out.
    std::string InnerText() const;

    // Elements reached by child steps from this one: "storyItem/line" is every <line> of every
    // <storyItem> child, in document order. A step "*" takes any element. An empty path or an
    // empty step ("a//b") matches nothing.
    std::vector<XmlNode> SelectNodes(std::string_view path) const;
    std::optional<XmlNode> Select(std::string_view path) const;

    bool operator==(const XmlNode& other) const { return node == other.node; }

private:
    friend class XmlDocument;
    explicit XmlNode(pugi::xml_node_struct* handle) : node(handle) {}

    pugi::xml_node_struct* node;
};

}  // namespace engine
