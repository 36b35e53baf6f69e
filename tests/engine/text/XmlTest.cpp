/*
 * Tests XmlDocument::Parse and the XmlNode queries on its result. The Xml fixture parses the same
 * story text before each of its tests and covers children, attributes, paths and text. The
 * XmlParse tests bring their own input and cover errors, tolerated oddities, the lifetime of nodes
 * and very deep nesting. Absent things come back as std::nullopt or an empty list, which keeps
 * them distinct from present but empty ones.
 */
#include "engine/text/XmlDocument.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The fixture tests count these elements and compare their text to the exact blank, so a change
// here, even to the indentation inside characters_en, needs matching expectations.
const char* const kStory = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- a story file -->
<xml>
  <language code="en" name="English" empty=""/>
  <language code="tr">T&#252;rk&#xE7;e</language>
  <storyItem id="1"><line>Hello &amp; welcome</line><line who="a&amp;b&#x41;">Bye</line></storyItem>
  <other/>
  <storyItem id="2"><![CDATA[<raw> & ]]></storyItem>
  <characters_en>Tom &lt;3 &#233;<b> bold</b>
     <i/>
     tail
  </characters_en>
</xml>
)";

class Xml : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        parsed = XmlDocument::Parse(kStory, &error);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can
        // dereference parsed without checking it.
        ASSERT_TRUE(parsed.has_value()) << error;
        EXPECT_EQ(error, "");
    }

    // Keeps the given order, so one comparison checks count, names and sequence together.
    static std::vector<std::string> Names(const std::vector<XmlNode>& nodes) {
        std::vector<std::string> names;
        for (const XmlNode& node : nodes) names.push_back(node.Name());
        return names;
    }

    std::optional<XmlDocument> parsed;
};

TEST_F(Xml, RootAndChildrenInDocumentOrder) {
    const XmlNode root = parsed->Root();
    EXPECT_EQ(root.Name(), "xml");
    EXPECT_EQ(Names(root.Children()),
              (std::vector<std::string>{"language", "language", "storyItem", "other", "storyItem", "characters_en"}));
    const std::vector<XmlNode> languages = root.Children("language");
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].Attribute("code"), "en");
    EXPECT_EQ(languages[1].Attribute("code"), "tr");
    // Names are matched with their case, so "Language" finds neither of the two language elements.
    EXPECT_TRUE(root.Children("Language").empty());

    ASSERT_TRUE(root.FirstChildElement().has_value());
    EXPECT_EQ(root.FirstChildElement()->Name(), "language");
    EXPECT_EQ(root.Child("other")->Name(), "other");
    // Two children have this name; Child returns the first in document order.
    EXPECT_EQ(root.Child("storyItem")->Attribute("id"), "1");
    EXPECT_EQ(root.Child("missing"), std::nullopt);
    EXPECT_EQ(root.Child("other")->FirstChildElement(), std::nullopt);
    EXPECT_TRUE(root.Child("other")->Children().empty());
}

TEST_F(Xml, AttributesTellAbsentFromEmptyAndDecodeEntities) {
    // The path matches two elements and Select gives the first, the English one.
    const XmlNode english = *parsed->Select("xml/language");
    EXPECT_TRUE(english.HasAttribute("code"));
    EXPECT_FALSE(english.HasAttribute("Code"));
    EXPECT_TRUE(english.HasAttribute("empty"));
    EXPECT_EQ(english.Attribute("empty"), "");
    EXPECT_FALSE(english.HasAttribute("missing"));
    EXPECT_EQ(english.Attribute("missing"), std::nullopt);
    EXPECT_EQ(english.Attributes(), (std::vector<std::pair<std::string, std::string>>{
                                        {"code", "en"}, {"name", "English"}, {"empty", ""}}));
}

TEST_F(Xml, PathQueriesFollowChildStepsFromTheDocument) {
    struct Case {
        std::string path;
        std::size_t count;
    };
    const Case cases[] = {
        {"xml/storyItem", 2}, {"/xml/storyItem", 2}, {"xml/language", 2}, {"xml/characters_en", 1},
        {"xml", 1},           {"xml/storyItem/line", 2}, {"xml/*", 6},      {"xml/*/line", 2},
        {"storyItem", 0},     {"xml/none", 0},     {"", 0},               {"/", 0},
        {"xml//storyItem", 0}, {"xml/storyItem/", 0}, {"XML/storyItem", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.path + "\"");
        EXPECT_EQ(parsed->SelectNodes(c.path).size(), c.count);
        EXPECT_EQ(parsed->Select(c.path).has_value(), c.count > 0);
    }
    const std::vector<XmlNode> items = parsed->SelectNodes("xml/storyItem");
    EXPECT_EQ(items[0].Attribute("id"), "1");
    EXPECT_EQ(items[1].Attribute("id"), "2");
    // Nodes from two separate queries compare equal when they reach the same element.
    EXPECT_EQ(parsed->Select("xml/storyItem"), items[0]);
    // From a node the path is relative to it.
    EXPECT_EQ(parsed->Root().SelectNodes("storyItem").size(), 2u);
    EXPECT_EQ(items[0].SelectNodes("line").size(), 2u);
}

TEST_F(Xml, TextAndInnerText) {
    const XmlNode root = parsed->Root();
    EXPECT_EQ(root.Children("language")[1].Text(), "Türkçe");
    EXPECT_EQ(root.Children("language")[0].Text(), "");
    const XmlNode first = *root.Child("storyItem");
    EXPECT_EQ(first.Text(), "");  // only elements below it
    // InnerText gathers the text of all levels below and puts nothing between the pieces, hence
    // "welcomeBye".
    EXPECT_EQ(first.InnerText(), "Hello & welcomeBye");
    EXPECT_EQ(parsed->SelectNodes("xml/storyItem/line")[1].Attribute("who"), "a&bA");
    const XmlNode second = parsed->SelectNodes("xml/storyItem")[1];
    // Inside CDATA the markup characters are plain text, and the blank at the end stays.
    EXPECT_EQ(second.Text(), "<raw> & ");
    EXPECT_EQ(second.InnerText(), "<raw> & ");
    // The indentation between elements is dropped; text that is more than blanks is kept whole.
    EXPECT_EQ(parsed->Select("xml/characters_en")->InnerText(), "Tom <3 é bold\n     tail\n  ");
}

TEST(XmlParse, ErrorsAreReturnedWithAPlace) {
    struct Case {
        std::string name;
        std::string text;
    };
    // The last row needs its explicit length of 8: without it the string would end at the NUL and
    // repeat the "unclosed" case.
    const Case cases[] = {
        {"empty", ""},
        {"blanks", "  \n "},
        {"comment only", "<!-- nothing -->"},
        {"unclosed", "<a>"},
        {"mismatched", "<a></b>"},
        {"not xml", "not xml"},
        {"two top elements", "<a/><b/>"},
        {"text after the top element", "<a/>tail"},
        {"text before the top element", "head<a/>"},
        {"bad attribute", "<a x=1/>"},
        {"text table in json", "{\"xml\":[\"a\"]}"},
        {"nul inside", std::string("<a>\0</a>", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(XmlDocument::Parse(c.text, &error), std::nullopt);
        EXPECT_NE(error, "");
        EXPECT_EQ(XmlDocument::Parse(c.text), std::nullopt);  // no error text asked for
    }
}

TEST(XmlParse, ErrorMessageNamesTheLine) {
    std::string error;
    EXPECT_EQ(XmlDocument::Parse("<xml>\n  <a>\n  </b>\n</xml>", &error), std::nullopt);
    // The mismatch is reported at the closing </b> on the third line, not at the <a> on the second
    // that it fails to close.
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

TEST(XmlParse, ByteOrderMarkAndUnknownEntitiesAreTolerated) {
    // XML itself does not define nbsp, and ZZ is not a hex number. Both references stay in the
    // text as written instead of failing the parse.
    const auto document = XmlDocument::Parse("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a>&nbsp;x&#xZZ;</a>\n");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->Root().InnerText(), "&nbsp;x&#xZZ;");
}

TEST(XmlParse, DeclaredEntitiesAreNotExpanded) {
    // Expanding f would yield "boom" four times, and further levels of such declarations would
    // multiply the size again. The reference is therefore expected back as plain text.
    const auto document = XmlDocument::Parse(
        "<!DOCTYPE a [<!ENTITY e 'boom'><!ENTITY f '&e;&e;&e;&e;'>]><a>&f;</a>");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->Root().InnerText(), "&f;");
}

TEST(XmlParse, NodesStayValidWhenTheDocumentMoves) {
    std::optional<XmlDocument> first = XmlDocument::Parse("<xml><item n='1'/></xml>");
    ASSERT_TRUE(first.has_value());
    // Taken before the move, so it must not depend on the address of the XmlDocument object it
    // came from.
    const XmlNode item = *first->Select("xml/item");
    std::vector<XmlDocument> kept;
    kept.push_back(std::move(*first));
    // The moved-from object is destroyed too; from here on only kept holds the document.
    first.reset();
    EXPECT_EQ(item.Attribute("n"), "1");
    EXPECT_EQ(kept.front().Root().Name(), "xml");
}

TEST(XmlParse, DeepNestingNeitherCrashesNorOverflows) {
    // A recursive walk with one call per level could exhaust the stack at this depth. That goes
    // for parsing, for InnerText and for the destruction of the document when the test ends.
    constexpr int depth = 100000;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    text += "x";
    for (int i = 0; i < depth; ++i) text += "</a>";
    const auto document = XmlDocument::Parse(text);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->Root().InnerText(), "x");
}

}  // namespace
}  // namespace engine
