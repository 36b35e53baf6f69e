/*
 * Checks how Settings is put together from built-in defaults, a JSON file and the environment, and
 * what survives when the file is bad. Files go into a TempFolder and are loaded with a made-up
 * environment. A missing file is silent, an unreadable one falls back whole with a warning, and a
 * single bad value falls back by itself. Where a test has a TestWorld, it captures the log in
 * which those warnings are looked for.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/settings/Settings.h"
#include "engine/app/AtomicFile.h"
#include "tests/engine/app/TempFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using desktop::Settings;
using app_tests::TempFolder;
using testing_support::TestWorld;

namespace {

// An empty lookup, so that a SEEKSCAPE_CONTENT_URL set on the machine running the tests can't
// change the results.
const Environment::Lookup kNoEnv = Environment::FromMap({});

// Some fields are compared with literals and not with the reference, so a changed default for
// those fails here too.
void ExpectDefaults(const Settings& s) {
    const Settings d = Settings::Defaults(kNoEnv);
    EXPECT_EQ(s.contentUrl, d.contentUrl);
    EXPECT_EQ(s.packageIdentifier, "com.kestrova.seekscape");
    EXPECT_EQ(s.webSiteUrl, d.webSiteUrl);
    EXPECT_FALSE(s.standIn.amazonEdition);
    EXPECT_FALSE(s.standIn.noActivity);
    EXPECT_TRUE(s.standIn.videosReady);
    EXPECT_EQ(s.standIn.startInterstitialId, 0);
    EXPECT_DOUBLE_EQ(s.standIn.adOverlaySeconds, d.standIn.adOverlaySeconds);
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before a Load follows. Binary mode keeps them as given.
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(SettingsTest, TheDefaultContentAddressIsTheSourceTreesContentFolder) {
    const Settings s = Settings::Defaults(kNoEnv);
    EXPECT_EQ(s.contentUrl, std::string("file://") + SEEKSCAPE_CONTENT_DIR + "/");
    // With no probe address set, the probe falls back to the content address.
    EXPECT_EQ(s.EffectiveProbeUrl(), s.contentUrl);
}

TEST(SettingsTest, AMissingFileGivesTheDefaultsWithoutAWarning) {
    TestWorld world;
    TempFolder dir;
    ExpectDefaults(Settings::Load(Settings::FileIn(dir.path()), kNoEnv));
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 0);
}

TEST(SettingsTest, ADamagedFileGivesTheDefaultsWithAWarning) {
    // Covers text that doesn't parse and valid JSON whose top level isn't an object. The entry
    // starting with a zero byte passes its length, 5, because a plain C string would end at that
    // byte and repeat the empty case.
    const std::string damaged[] = {
        "",
        "{",
        "{\"contentUrl\": \"https://x\"",  // cut off
        "[1, 2, 3]",
        "null",
        "\"just text\"",
        std::string("\x00\xff\xfe{}", 5),
        "{\"standIn\": {\"videosReady\": fals}}",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // A fresh world for each text keeps one case's warning from satisfying the next case's
        // check.
        TestWorld world;
        TempFolder dir;
        WriteFile(dir / "settings.json", text);
        ExpectDefaults(Settings::Load(dir / "settings.json", kNoEnv));
        EXPECT_TRUE(world.LogContains(LogLevel::Warning, "Settings file"));
    }
}

TEST(SettingsTest, AFolderWhereTheFileShouldBeGivesTheDefaultsWithAWarning) {
    TestWorld world;
    TempFolder dir;
    std::filesystem::create_directory(dir / "settings.json");
    ExpectDefaults(Settings::Load(dir / "settings.json", kNoEnv));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "Settings file"));
}

TEST(SettingsTest, AValueOfTheWrongKindFallsBackAloneAndTheRestIsKept) {
    TestWorld world;
    TempFolder dir;
    // Five values are unusable: a number for a text, an empty identifier, a text for a switch,
    // negative seconds and an id too big for 64 bits. The good ones beside them, such as
    // versionCode 12, must still be taken.
    WriteFile(dir / "settings.json", R"({
        "contentUrl": 42,
        "webSiteUrl": "https://elsewhere.example/",
        "packageIdentifier": "",
        "standIn": {"videosReady": "no", "amazonEdition": true, "adOverlaySeconds": -1,
                    "startInterstitialId": 99999999999999999999, "versionCode": 12, "unknownSwitch": 1}
    })");
    const Settings s = Settings::Load(dir / "settings.json", kNoEnv);
    const Settings d = Settings::Defaults(kNoEnv);
    EXPECT_EQ(s.contentUrl, d.contentUrl);
    EXPECT_EQ(s.webSiteUrl, "https://elsewhere.example/");
    EXPECT_EQ(s.packageIdentifier, "com.kestrova.seekscape");
    EXPECT_TRUE(s.standIn.videosReady);
    EXPECT_TRUE(s.standIn.amazonEdition);
    EXPECT_DOUBLE_EQ(s.standIn.adOverlaySeconds, d.standIn.adOverlaySeconds);
    EXPECT_EQ(s.standIn.startInterstitialId, 0);
    EXPECT_EQ(s.standIn.versionCode, 12);
    // Nested keys are looked for by their dotted path, so the warning has to tell which value was
    // dropped.
    for (const char* key : {"contentUrl", "packageIdentifier", "standIn.videosReady", "standIn.adOverlaySeconds",
                            "standIn.startInterstitialId"})
        EXPECT_TRUE(world.LogContains(LogLevel::Warning, key)) << key;
}

TEST(SettingsTest, TheContentAddressFromTheEnvironmentWinsOverTheFile) {
    TempFolder dir;
    WriteFile(dir / "settings.json", R"({"contentUrl": "https://from-file.example/"})");
    const auto env = Environment::FromMap({{"SEEKSCAPE_CONTENT_URL", "http://127.0.0.1:8080/"}});
    EXPECT_EQ(Settings::Load(dir / "settings.json", env).contentUrl, "http://127.0.0.1:8080/");
    EXPECT_EQ(Settings::Load(dir / "settings.json", kNoEnv).contentUrl, "https://from-file.example/");
    // An empty variable counts as unset and doesn't blank the address.
    const auto empty = Environment::FromMap({{"SEEKSCAPE_CONTENT_URL", ""}});
    EXPECT_EQ(Settings::Defaults(empty).contentUrl, Settings::BuiltInContentUrl());
}

TEST(SettingsTest, SavedSettingsReadBackTheSame) {
    TestWorld world;
    TempFolder dir;
    Settings s = Settings::Defaults(kNoEnv);
    s.contentUrl = "https://content.example/seekscape/";
    s.connectivityProbeUrl = "https://probe.example/";
    s.privacyPolicyUrl = "https://kestrova.example/privatnost";
    // This and the switches and id below move away from their defaults, so a field that Save or
    // Load left out would come back different.
    s.packageIdentifier = "com.kestrova.other";
    s.standIn.noActivity = true;
    s.standIn.videosReady = false;
    s.standIn.startInterstitialId = 12;
    s.standIn.adOverlaySeconds = 0.5;
    s.standIn.nativeAdsSucceed = true;
    s.standIn.nativeAdLoadMilliseconds = 250;
    ASSERT_TRUE(s.Save(dir / "settings.json"));
    const Settings r = Settings::Load(dir / "settings.json", kNoEnv);
    EXPECT_EQ(r.contentUrl, s.contentUrl);
    EXPECT_EQ(r.EffectiveProbeUrl(), "https://probe.example/");
    EXPECT_EQ(r.privacyPolicyUrl, s.privacyPolicyUrl);
    EXPECT_EQ(r.packageIdentifier, s.packageIdentifier);
    EXPECT_TRUE(r.standIn.noActivity);
    EXPECT_FALSE(r.standIn.videosReady);
    EXPECT_EQ(r.standIn.startInterstitialId, 12);
    EXPECT_DOUBLE_EQ(r.standIn.adOverlaySeconds, 0.5);
    EXPECT_TRUE(r.standIn.nativeAdsSucceed);
    EXPECT_EQ(r.standIn.nativeAdLoadMilliseconds, 250);
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 0);
}

}  // namespace
