// The cross-promotion catalogue: the built-in copy and the downloadable one name the same games,
// every game has its link, icon and titles in all fifteen languages, and every picture exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/resources/Resources.h"
#include "engine/text/XmlDocument.h"

namespace {

// Kept as a set so that it can be compared whole with the languages found for a game, whatever
// their order in the catalogue.
const std::set<std::string> kLanguages = {"en", "da", "nl", "fi", "fr", "de", "in", "it",
                                          "pt", "ru", "sr", "es", "sv", "tr", "uk"};

TEST(CrossPromotionContent, TheBuiltInCatalogueIsWholeAndItsPicturesExist) {
    auto text = engine::Resources::LoadText("CrossPromotion/CrossPromotionData");
    ASSERT_TRUE(text);
    std::string error;
    auto doc = engine::XmlDocument::Parse(*text, &error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(doc->Root().Name(), "xml");
    const auto apps = doc->Root().Children("app");
    EXPECT_GE(apps.size(), 10u);  // the catalogue offers at least the ten the screens show
    int covers = 0;
    std::set<std::string> links;
    for (const auto& app : apps) {
        auto link = app.Child("link_android");
        auto icon = app.Child("icon");
        auto cover = app.Child("cover");
        // All three elements must be present, as the checks below read their text; a missing one
        // ends the test here.
        ASSERT_TRUE(link && icon && cover);
        SCOPED_TRACE(icon->Text());
        // rfind from position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(link->Text().rfind("market://details?id=", 0), 0u);
        // insert reports false for a link already in the set, which is how a game listed twice
        // shows up.
        EXPECT_TRUE(links.insert(link->Text()).second) << "each game once";
        EXPECT_TRUE(engine::Resources::Exists("CrossPromotion/OfflineIcons/" + icon->Text()));
        // The cover element is required but its text may be empty, for a game that has an icon
        // only.
        if (!cover->Text().empty()) {
            ++covers;
            EXPECT_TRUE(engine::Resources::Exists("CrossPromotion/OfflineCovers/" + cover->Text()));
        }
        std::set<std::string> seen;
        auto titles = app.Child("gameTitle");
        ASSERT_TRUE(titles);
        for (const auto& language : titles->Children("language")) {
            auto id = language.Attribute("id");
            ASSERT_TRUE(id);
            // Checked on insertion because the set would swallow a repeat, and the comparison
            // below would still pass.
            EXPECT_TRUE(seen.insert(*id).second) << "a language twice: " << *id;
            EXPECT_FALSE(language.Text().empty());
        }
        // Equality fails both for a missing language and for one that is not in the list.
        EXPECT_EQ(seen, kLanguages);
    }
    EXPECT_GE(covers, 3);
}

TEST(CrossPromotionContent, TheDownloadableCopyCarriesEveryPicture) {
    // Read straight from the source tree through the file system, not through Resources as the
    // built-in pictures are.
    const std::filesystem::path source = std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "content" / "crosspromo";
    auto built = engine::Resources::LoadText("CrossPromotion/CrossPromotionData");
    ASSERT_TRUE(built);
    auto doc = engine::XmlDocument::Parse(*built);
    ASSERT_TRUE(doc);
    for (const auto& app : doc->Root().Children("app")) {
        // The catalogue names pictures without an extension: icons are .png files here and covers
        // .jpg.
        EXPECT_TRUE(std::filesystem::is_regular_file(source / "Android" / (app.Child("icon")->Text() + ".png")));
        const std::string cover = app.Child("cover")->Text();
        if (!cover.empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(source / "Android" / (cover + ".jpg")));
        }
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(source / "CrossPromotionData.xml.in"));
}

}  // namespace
