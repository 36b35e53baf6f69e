#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/XmlNode.h"

namespace pugi {
class xml_document;
}

namespace engine {

// A parsed XML text. Parsing never throws: bad text gives no document and, when asked, a
// message with the line and column. Entities declared in a DOCTYPE are not expanded, so a
// hostile file cannot blow up in memory; the five standard entities and character references
// are decoded, and an unknown entity stays as written. The text must have exactly one top-level
// element and no text beside it. An attribute given twice keeps its first value.
//
// The document owns every node handed out by it; they must not outlive it.
class XmlDocument {
public:
    static std::optional<XmlDocument> Parse(std::string_view text, std::string* error = nullptr);

    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    ~XmlDocument();

    // The top element (a successful parse always has one).
    XmlNode Root() const;

    // Path queries from the document, like an XPath of child steps: the first step names the
    // top element, so "xml/storyItem" is every <storyItem> under <xml>. A leading '/' is
    // allowed. See XmlNode::SelectNodes.
    std::vector<XmlNode> SelectNodes(std::string_view path) const;
    std::optional<XmlNode> Select(std::string_view path) const;

private:
    XmlDocument();

    std::unique_ptr<pugi::xml_document> document;
};

}  // namespace engine
