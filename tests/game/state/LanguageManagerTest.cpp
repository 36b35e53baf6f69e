/*
 * Checks how a language code is chosen and what a load of that language leaves behind. A stored
 * choice is tried first, then the device's locale, and English stands in when the tables of the
 * chosen code cannot be used. The generated tables hold entries such as "fr:1" and "fr-word0", so
 * each expected string names both the language and the index it came from. The loaded texts and
 * the selected code are static, while the object names belong to the manager instance.
 * Preferences, locales and assets therefore have to be in place before Start(), which performs the
 * first load.
 */
#include <gtest/gtest.h>

#include "game/state/LanguageCodes.h"
#include "game/state/LanguageManager.h"
#include "tests/game/state/StateFixture.h"

using game::LanguageCodes;
using game::LanguageManager;
using state_tests::StateFixture;

namespace {

using LM = LanguageManager;

class LanguageManagerTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // Each known code gets a full pair of tables, so a test only has to overwrite or remove
        // the files it is about.
        for (std::string_view code : LanguageCodes::kCodes) WriteLanguage(std::string(code));
    }
    // The pointer is dereferenced unchecked, so tests call this after Start().
    LanguageManager& manager() { return *LanguageManager::Instance(); }
};

TEST_F(LanguageManagerTest, TheDeviceLanguagePicksTheGamesCode) {
    struct Case {
        const char* device;
        const char* code;
    };
    // Matching ignores case and whatever follows "_" or "-", so "pt_BR" and "DE" give "pt" and
    // "de". The game's code for Indonesian is "in", whichever of its two codes the device reports.
    // Croatian, Bosnian and "sh" share the Serbian tables. An empty or unsupported language gives
    // "en".
    const Case cases[] = {
        {"da", "da"}, {"nl", "nl"}, {"fi", "fi"}, {"fr", "fr"}, {"de", "de"}, {"id", "in"}, {"in", "in"},
        {"it", "it"}, {"pt", "pt"}, {"ru", "ru"}, {"sr", "sr"}, {"hr", "sr"}, {"bs", "sr"}, {"sh", "sr"},
        {"es", "es"}, {"sv", "sv"}, {"tr", "tr"}, {"uk", "uk"}, {"en", "en"}, {"zh", "en"}, {"nb", "en"},
        {"ar", "en"}, {"pt_BR", "pt"}, {"pt-BR", "pt"}, {"DE", "de"}, {"", "en"}, {"xx", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(LanguageCodes::FromDeviceLanguage(c.device), c.code);
    }
}

TEST_F(LanguageManagerTest, AFirstStartTakesTheDeviceLanguageAndStoresIt) {
    struct Case {
        const char* locale;
        const char* code;
    };
    const Case cases[] = {{"pt_BR.UTF-8", "pt"}, {"zh_CN.UTF-8", "en"}, {"en_GB.UTF-8", "en"}, {"sr_RS@latin", "sr"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Each round stores its code, and a stored code beats the device. Without this reset the
        // second case would still find "pt" and never look at "zh_CN.UTF-8".
        engine::PlayerPrefs::DeleteAll();
        app().SetPreferredLocales({c.locale});
        Start();
        EXPECT_EQ(LM::selectedLanguage, c.code);
        EXPECT_EQ(Text("SelectedLanguage"), c.code);
        EXPECT_EQ(LM::texts.start, std::string(c.code) + ":1");
        EXPECT_EQ(manager().words.front(), std::string(c.code) + "-word0");
    }
}

TEST_F(LanguageManagerTest, AStoredChoiceWinsOverTheDevice) {
    // The device asks for German, so "uk" below can have come neither from the locale nor from the
    // English fallback.
    app().SetPreferredLocales({"de_DE.UTF-8"});
    engine::PlayerPrefs::SetString("SelectedLanguage", "uk");
    Start();
    EXPECT_EQ(LM::selectedLanguage, "uk");
    EXPECT_EQ(LM::texts.hiddenObjects, "uk:0");
}

TEST_F(LanguageManagerTest, EveryLanguageFillsEveryTextByItsIndex) {
    Start();
    for (std::string_view code : LanguageCodes::kCodes) {
        const std::string c(code);
        SCOPED_TRACE(c);
        // A successful switch changes the selected code, the texts and the stored key together, so
        // the next start opens in the new language.
        ASSERT_TRUE(manager().ChangeLanguage(c));
        EXPECT_EQ(LM::selectedLanguage, c);
        EXPECT_EQ(Text("SelectedLanguage"), c);
        // The samples sit at the ends of the table and beside its gaps. If a skipped index were
        // used up by a text, the one after the gap would shift: resume would read ":30" instead of
        // ":31".
        EXPECT_EQ(LM::texts.hiddenObjects, c + ":0");
        EXPECT_EQ(LM::texts.youWonAllStars, c + ":25");
        EXPECT_EQ(LM::texts.watchVideo, c + ":29");
        EXPECT_EQ(LM::texts.resume, c + ":31");  // 30 is skipped
        EXPECT_EQ(LM::texts.areYouReadyForOurNewGames, c + ":83");
        EXPECT_EQ(LM::texts.nameOfApplication, c + ":85");  // 84 is skipped
        EXPECT_EQ(LM::texts.pleaseUpdateGame, c + ":108");
        EXPECT_EQ(LM::texts.dailyReward, c + ":112");  // 109 to 111 are skipped
        EXPECT_EQ(LM::texts.areYouSureYouWantToResetProgress, c + ":115");
        // The names the curtains and the map show for the modes.
        EXPECT_EQ(LM::texts.classic, c + ":92");
        EXPECT_EQ(LM::texts.hiddenPictures, c + ":97");
        EXPECT_EQ(LM::texts.memoryGame, c + ":104");
        EXPECT_EQ(LM::texts.story, c + ":113");
        // This label does not come from the table and reads the same in every language.
        EXPECT_EQ(LM::texts.moreSimilarGames, "Ads");
        // The indexes run from 0 to 115, and the skipped ones are kept in the list as well.
        EXPECT_EQ(manager().interfaceEntries().size(), 116u);
    }
}

TEST_F(LanguageManagerTest, ASwitchReplacesEveryTextAndEveryName) {
    WriteLanguage("fr", 116, 5);
    // With five French names loaded first, a load that only overwrote the front of the list would
    // leave three of them behind the two German ones.
    WriteLanguage("de", 116, 2);  // fewer object names than French
    engine::PlayerPrefs::SetString("SelectedLanguage", "fr");
    Start();
    ASSERT_EQ(manager().words.size(), 5u);
    ASSERT_TRUE(manager().ChangeLanguage("de"));
    EXPECT_EQ(manager().words, (std::vector<std::string>{"de-word0", "de-word1"}));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    for (const std::string& entry : manager().interfaceEntries()) EXPECT_EQ(entry.rfind("de:", 0), 0u) << entry;
    EXPECT_EQ(LM::texts.ok, "de:90");
    EXPECT_EQ(LM::texts.resetProgress, "de:114");
}

TEST_F(LanguageManagerTest, LongerTablesAreFineAndTheUnusedEntriesNeverShow) {
    WriteLanguage("it", 130);
    engine::PlayerPrefs::SetString("SelectedLanguage", "it");
    Start();
    EXPECT_EQ(LM::selectedLanguage, "it");
    // Entries past 115 are loaded and kept; only the texts ignore them.
    EXPECT_EQ(manager().interfaceEntries().size(), 130u);
    for (const char* unused : {"it:30", "it:84", "it:109", "it:110", "it:111", "it:116", "it:129"}) {
        EXPECT_NE(LM::texts.moreSimilarGames, unused);
        EXPECT_NE(LM::texts.dailyReward, unused);
        EXPECT_NE(LM::texts.resume, unused);
    }
}

TEST_F(LanguageManagerTest, ABadLanguageFallsBackToEnglishAndOnlyAGoodLoadIsStored) {
    struct Case {
        const char* what;
        const char* stored;
        const char* removed;        // an asset taken away, "" for none
        int germanEntries;          // entries of the German interface table
        const char* brokenWords;    // the German names table's text, "" to keep it
    };
    // The first two codes are refused although usable tables exist for "pt": a stored code must
    // match exactly and is not shortened the way a device locale is. A table of 115 entries fails
    // because the last text needs index 115. In the names table cases the German interface table
    // is whole, yet the texts come out English, so one bad table rejects the pair.
    const Case cases[] = {
        {"a code that is not one of the fifteen", "zz", "", 116, ""},
        {"a code with a region", "pt_BR", "", 116, ""},
        {"a missing interface table", "de", "Languages/Interface/Interface_de.json", 116, ""},
        {"a missing names table", "de", "Languages/Words/Language_de.json", 116, ""},
        {"a short interface table", "de", "", 115, ""},
        {"a names table that is not JSON", "de", "", 116, "{\"xml\": [\"Ball\", "},
        {"a names table without its array", "de", "", 116, "{\"words\": []}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores both German files first, because an earlier case may have removed or broken one
        // of them.
        WriteLanguage("de", c.germanEntries);
        if (*c.removed) RemoveAsset(c.removed);
        if (*c.brokenWords) WriteAsset("Languages/Words/Language_de.json", c.brokenWords);
        engine::PlayerPrefs::SetString("SelectedLanguage", c.stored);
        Start();
        EXPECT_EQ(LM::selectedLanguage, "en");
        EXPECT_EQ(LM::texts.start, "en:1");
        EXPECT_EQ(manager().words.front(), "en-word0");
        // The fallback is stored too, replacing the code that could not be loaded.
        EXPECT_EQ(Text("SelectedLanguage"), "en");
        EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "using English"));
    }
}

TEST_F(LanguageManagerTest, WithoutEnglishTheTextsStayAndNothingIsStored) {
    // Both the chosen language and its fallback have to fail here, or English would be loaded and
    // stored.
    RemoveAsset("Languages/Interface/Interface_en.json");
    RemoveAsset("Languages/Interface/Interface_de.json");
    engine::PlayerPrefs::SetString("SelectedLanguage", "de");
    ExpectError("The English text tables cannot be loaded");
    Start();
    // The player's choice survives a failed start, so German is tried again once its table is
    // back.
    EXPECT_EQ(Text("SelectedLanguage"), "de");
    EXPECT_EQ(LM::texts.start, "");
    // A later switch to a good language still works.
    EXPECT_TRUE(manager().ChangeLanguage("fr"));
    EXPECT_EQ(LM::texts.start, "fr:1");
    // And a failed switch leaves the French texts in place.
    EXPECT_FALSE(manager().ChangeLanguage("de"));
    // The selected code and the stored key stay French as well, so all three still agree after the
    // failure.
    EXPECT_EQ(LM::selectedLanguage, "fr");
    EXPECT_EQ(LM::texts.start, "fr:1");
    EXPECT_EQ(Text("SelectedLanguage"), "fr");
}

}  // namespace
