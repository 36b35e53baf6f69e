/*
 * Answers queries on a parsed element by wrapping the stored raw handle in a pugi node on each
 * call, so nothing is cached and strings come back as copies. Child queries and path steps pass
 * over text, comments and other non-element nodes. Path selection carries a whole level of matches
 * down one step at a time, while the inner text comes from an iterative walk that climbs back
 * through parent links.
 */
#include "engine/text/XmlNode.h"

#include <pugixml.hpp>

namespace engine {
namespace {

bool IsElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element;
}

bool IsText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// An empty string counts as blank too. Only these four characters do, so a non-breaking space
// makes the text count as content.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Walks without recursion: a hostile file may nest elements deeper than the stack would take.
void AppendInnerText(const pugi::xml_node& root, std::string& text) {
    pugi::xml_node current = root.first_child();
    while (current) {
        if (current.type() == pugi::node_pcdata) {
            std::string_view value = current.value();
            // A blank run is dropped whole, but a kept one is not trimmed: " a " goes in with both
            // spaces.
            if (!IsBlank(value)) text.append(value);
        } else if (current.type() == pugi::node_cdata) {
            // CDATA skips the blank test, so white space written that way is kept.
            text.append(current.value());
        }
        if (IsElement(current) && current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current != root && !current.next_sibling()) current = current.parent();
        // Tested before stepping sideways, or the walk would go on into the siblings of root. For
        // <a><b>x</b>y</a> it visits b, x, climbs to b, takes y, climbs to a and ends.
        if (current == root) break;
        current = current.next_sibling();
    }
}

}  // namespace

std::string XmlNode::Name() const {
    return pugi::xml_node(node).name();
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> children;
    for (pugi::xml_node child : pugi::xml_node(node).children())
        if (IsElement(child)) children.push_back(XmlNode(child.internal_object()));
    return children;
}

std::vector<XmlNode> XmlNode::Children(std::string_view name) const {
    std::vector<XmlNode> children;
    for (pugi::xml_node child : pugi::xml_node(node).children())
        if (IsElement(child) && name == child.name()) children.push_back(XmlNode(child.internal_object()));
    return children;
}

std::optional<XmlNode> XmlNode::Child(std::string_view name) const {
    for (pugi::xml_node child : pugi::xml_node(node).children())
        if (IsElement(child) && name == child.name()) return XmlNode(child.internal_object());
    return std::nullopt;
}

std::optional<XmlNode> XmlNode::FirstChildElement() const {
    for (pugi::xml_node child : pugi::xml_node(node).children())
        if (IsElement(child)) return XmlNode(child.internal_object());
    return std::nullopt;
}

bool XmlNode::HasAttribute(std::string_view name) const {
    return Attribute(name).has_value();
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
    for (pugi::xml_attribute attribute : pugi::xml_node(node).attributes())
        if (name == attribute.name()) return std::string(attribute.value());
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> XmlNode::Attributes() const {
    std::vector<std::pair<std::string, std::string>> attributes;
    for (pugi::xml_attribute attribute : pugi::xml_node(node).attributes())
        attributes.emplace_back(attribute.name(), attribute.value());
    return attributes;
}

// Blank runs are kept here, unlike in InnerText, and text inside child elements is not read.
std::string XmlNode::Text() const {
    std::string text;
    for (pugi::xml_node child : pugi::xml_node(node).children())
        if (IsText(child)) text.append(child.value());
    return text;
}

std::string XmlNode::InnerText() const {
    std::string text;
    AppendInnerText(pugi::xml_node(node), text);
    return text;
}

std::vector<XmlNode> XmlNode::SelectNodes(std::string_view path) const {
    if (path.empty()) return {};
    std::vector<pugi::xml_node> current{pugi::xml_node(node)};
    while (true) {
        const std::size_t slash = path.find('/');
        // On the last step slash is npos, so substr takes the whole rest.
        const std::string_view step = path.substr(0, slash);
        // Catches a leading or trailing slash as well: "a/" matches a, then finds an empty step
        // and drops that match.
        if (step.empty()) return {};
        std::vector<pugi::xml_node> next;
        for (const pugi::xml_node& parent : current)
            for (pugi::xml_node child : parent.children())
                if (IsElement(child) && (step == "*" || step == child.name())) next.push_back(child);
        // Each node has one parent, so no match can appear twice, and visiting the parents in
        // order keeps document order. Once a level is empty, later steps stay empty.
        current = std::move(next);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    std::vector<XmlNode> found;
    found.reserve(current.size());
    for (const pugi::xml_node& match : current) found.push_back(XmlNode(match.internal_object()));
    return found;
}

std::optional<XmlNode> XmlNode::Select(std::string_view path) const {
    // Gathers every match before taking the first; for a single step, Child stops at the first
    // one.
    std::vector<XmlNode> found = SelectNodes(path);
    if (found.empty()) return std::nullopt;
    return found.front();
}

}  // namespace engine
