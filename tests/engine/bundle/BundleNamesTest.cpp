/*
 * Checks the text rules for bundle and entry names: which entry names are refused and with what
 * reason, how a URL yields a bundle name, which bundle names are accepted, and how a name is made
 * printable for messages. The tests are tables of inputs and expected results and share no state.
 */
#include "engine/bundle/BundleNames.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BundleNames, EntryNameRules) {
    struct Case {
        // A std::string rather than a char pointer, because one row holds a NUL in the middle and
        // would otherwise end after "a".
        std::string name;
        const char* problem;  // part of the reason, or null when the name is fine
    };
    const Case cases[] = {
        {"SceneHolder.prefab", nullptr},
        {"images/room/lamp.png", nullptr},
        {"sounds/\xc3\xa9t\xc3\xa9.ogg", nullptr},  // UTF-8 is fine
        {"..hidden", nullptr},                      // dots inside a segment are not a parent step
        {"a..b/c", nullptr},
        {"", "empty name"},
        {"../x", "\"..\" segment"},
        {"a/../../x", "\"..\" segment"},
        {"a/..", "\"..\" segment"},
        {"./a", "\".\" segment"},
        {"/abs", "absolute"},
        {"a\\b", "backslash"},
        {"..\\x", "backslash"},
        {"a//b", "empty segment"},
        {"a/", "empty segment"},
        {std::string("a\0b", 3), "NUL"},
        {"a\nb", "control character"},
        {std::string(513, 'a'), "longer than 512"},
    };
    for (const Case& c : cases) {
        const auto problem = BundleNames::EntryNameProblem(c.name, 512);
        if (!c.problem) {
            EXPECT_FALSE(problem) << c.name << ": " << problem.value_or("");
        } else {
            // Ends the test at a wrongly accepted name, since the next line dereferences the
            // result. Printable escapes control bytes before they reach the output.
            ASSERT_TRUE(problem) << "accepted " << BundleNames::Printable(c.name);
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
}

TEST(BundleNames, BundleNameIsTheLastSegmentWithoutQuery) {
    // The query has to go before the last slash is sought: "Level5?token=a/b" would otherwise give
    // "b".
    const std::pair<const char*, const char*> cases[] = {
        {"https://cdn.example/bundles/Android/app/Level5", "Level5"},
        {"https://cdn.example/bundles/Level5?token=a/b", "Level5"},
        {"https://cdn.example/bundles/Level5#frag", "Level5"},
        {"Level12", "Level12"},
        {"file:///content/Level4", "Level4"},
        {"https://cdn.example/bundles/", ""},
        {"", ""},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(BundleNames::BundleNameFromUrl(url), name) << url;
}

TEST(BundleNames, BundleNamesStayInsideTheCacheFolder) {
    for (const char* good : {"Level5", "level_5-b.v2"}) EXPECT_FALSE(BundleNames::BundleNameProblem(good)) << good;
    for (const char* bad : {"", ".", "..", ".hidden", "a/b", "a\\b", "Level 5", "L%2e%2e"})
        EXPECT_TRUE(BundleNames::BundleNameProblem(bad)) << bad;
}

TEST(BundleNames, PrintableEscapesWhatAHostileNameCouldHide) {
    EXPECT_EQ(BundleNames::Printable(std::string("a\0\"\n", 4)), "a\\x00\\x22\\x0a");
    // One hundred characters come back as 83: the first 80 and three dots.
    EXPECT_EQ(BundleNames::Printable(std::string(100, 'x')), std::string(80, 'x') + "...");
}

}  // namespace
}  // namespace engine
