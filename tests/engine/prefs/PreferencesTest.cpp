// The typed rules every Preferences implementation shares, run against each of them.
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferences.h"
#include "engine/prefs/MemoryPreferences.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One row of the parameter table: a label for test names and failure messages, and a factory
// handed the test's own folder, which the in-memory row ignores.
struct Store {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const fs::path& folder)> make;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Store.
// Without it a failure message would show the parameter as raw bytes.
void PrintTo(const Store& store, std::ostream* out) { *out << store.name; }

class PreferencesTest : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's in place, so it needs a mutable string,
        // and folder can only be taken from pattern after the call.
        std::string pattern = (fs::temp_directory_path() / "seekscape-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        prefs = GetParam().make(folder);
    }
    void TearDown() override {
        // The store is destroyed before its folder is removed, so a file-backed store never
        // outlives the directory it was given.
        prefs.reset();
        fs::remove_all(folder);
    }

    fs::path folder;
    std::unique_ptr<Preferences> prefs;
};

TEST_P(PreferencesTest, AbsentKeysGiveTheDefault) {
    EXPECT_FALSE(prefs->HasKey("missing"));
    EXPECT_EQ(prefs->GetInt("missing"), 0);
    EXPECT_EQ(prefs->GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs->GetString("missing"), "");
    EXPECT_EQ(prefs->GetInt("missing", -7), -7);
    EXPECT_EQ(prefs->GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(prefs->GetString("missing", "fallback"), "fallback");
}

TEST_P(PreferencesTest, ValuesReadBackAndOverwrite) {
    prefs->SetInt("coins", 315);
    prefs->SetFloat("volume", 0.25f);
    prefs->SetString("language", "en");
    EXPECT_TRUE(prefs->HasKey("coins"));
    EXPECT_EQ(prefs->GetInt("coins", -1), 315);
    EXPECT_EQ(prefs->GetFloat("volume", -1), 0.25f);
    EXPECT_EQ(prefs->GetString("language", "x"), "en");

    prefs->SetInt("coins", -1234);
    EXPECT_EQ(prefs->GetInt("coins"), -1234);
}

// A read never converts: the text "5" is not parsed into 5, and the whole number 3 is not widened
// to 3.0. HasKey ignores the type, so it stays true for a key whose typed read falls back to the
// default.
TEST_P(PreferencesTest, ReadingAnotherTypeGivesTheDefault) {
    prefs->SetString("text", "5");
    prefs->SetInt("int", 3);
    prefs->SetFloat("float", 2.5f);

    EXPECT_EQ(prefs->GetInt("text", -1), -1);
    EXPECT_EQ(prefs->GetFloat("text", -1), -1.0f);
    EXPECT_EQ(prefs->GetFloat("int", -1), -1.0f);
    EXPECT_EQ(prefs->GetString("int", "d"), "d");
    EXPECT_EQ(prefs->GetInt("float", -1), -1);
    EXPECT_EQ(prefs->GetString("float", "d"), "d");
    EXPECT_TRUE(prefs->HasKey("text"));
}

// Five reads give two warnings: the second mismatched read of "Coins" is silent, and so are the
// matching read of "Level" and the read of an absent key. The mismatched reads still return the
// default.
TEST_P(PreferencesTest, AValueReadAsAnotherTypeIsReportedOncePerKey) {
    std::vector<std::string> warnings;
    auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    prefs->SetString("Coins", "120");
    prefs->SetInt("Level", 3);
    EXPECT_EQ(prefs->GetInt("Coins"), 0);
    EXPECT_EQ(prefs->GetInt("Coins"), 0);
    EXPECT_EQ(prefs->GetString("Level"), "");
    EXPECT_EQ(prefs->GetInt("Level"), 3);
    EXPECT_EQ(prefs->GetInt("missing"), 0);
    // The sink holds a reference to the local warnings vector, so the previous one goes back
    // before the test can end. It comes ahead of the ASSERT because a failing ASSERT returns at
    // once and would leave the dangling sink installed.
    Log::SetSink(std::move(previous));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"Coins\" holds a text, read as a whole number"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"Level\" holds a whole number, read as a text"), std::string::npos) << warnings[1];
}

// A key holds one value of one type, so storing a text drops the earlier number instead of keeping
// both side by side.
TEST_P(PreferencesTest, SettingAnotherTypeReplacesTheValue) {
    prefs->SetInt("key", 1);
    prefs->SetString("key", "one");
    EXPECT_EQ(prefs->GetInt("key", -1), -1);
    EXPECT_EQ(prefs->GetString("key"), "one");
}

TEST_P(PreferencesTest, OneKeySpaceWithCaseSensitiveKeys) {
    prefs->SetInt("Score", 1);
    EXPECT_FALSE(prefs->HasKey("score"));
    prefs->SetInt("score", 2);
    EXPECT_EQ(prefs->GetInt("Score"), 1);
    EXPECT_EQ(prefs->GetInt("score"), 2);
}

TEST_P(PreferencesTest, DeleteKeyAndDeleteAll) {
    prefs->SetInt("a", 1);
    prefs->SetString("b", "two");
    prefs->DeleteKey("a");
    // Deleting an absent key is harmless and leaves the other entries alone.
    prefs->DeleteKey("never-set");
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_EQ(prefs->GetInt("a"), 0);
    EXPECT_EQ(prefs->GetString("b"), "two");

    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("b"));
    EXPECT_TRUE(prefs->Save());
}

// The last argument names the instances after the label, as in
// Stores/PreferencesTest.DeleteKeyAndDeleteAll/File. GoogleTest needs these names unique and free
// of spaces and punctuation. A further implementation joins the suite by adding a row here.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesTest,
    ::testing::Values(
        Store{"Memory", [](const fs::path&) { return std::make_unique<MemoryPreferences>(); }},
        Store{"File", [](const fs::path& folder) { return std::make_unique<FilePreferences>(folder / "prefs.json"); }}),
    [](const auto& test) { return std::string(test.param.name); });

// The counter follows calls to Save alone: setting or deleting does not move it, and a second Save
// with nothing changed still counts, hence 2 at the end.
TEST(MemoryPreferencesTest, CountsSaves) {
    MemoryPreferences prefs;
    EXPECT_EQ(prefs.saveCount(), 0);
    prefs.SetInt("level", 2);
    EXPECT_EQ(prefs.saveCount(), 0);
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(prefs.Save());
    prefs.DeleteAll();
    EXPECT_EQ(prefs.saveCount(), 2);
}

}  // namespace
}  // namespace engine
