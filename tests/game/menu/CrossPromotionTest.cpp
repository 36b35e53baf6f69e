/*
 * Runs the loading of the promoted games during the splash, against a scripted web client on the
 * simulated clock. The loader reads a path file, asks the address found there for the catalogue,
 * then downloads the pictures or reads those kept on disk; when that fails it shows the copy built
 * into the game. The loading tests build the splash, script the server, step frames and look at
 * the lists, the files, the stored version and the requests made. The loader's state is static and
 * outlives a scene, so it is reset between runs. The remaining tests check how links are matched
 * and opened.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Image.h"
#include "game/menu/CrossPromotion.h"
#include "game/menu/Preload.h"
#include "game/state/ContentServices.h"
#include "game/state/GlobalVariables.h"
#include "platform/headless/web/FakeWebClient.h"
#include "tests/game/screens/GameScenesFixture.h"

using game::CrossPromotion;

namespace {

constexpr const char* kPathFile = "https://content.test/AssetbundlesPath.xml";
constexpr const char* kBase = "https://content.test/";
// Pictures have a host of their own, so counting addresses by this prefix leaves out the path file
// and the catalogue.
constexpr const char* kPictures = "https://pictures.test/";

// Binary mode keeps the picture's bytes as they are. A file that cannot be opened gives an empty
// string, which SetUp checks for.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The delay is measured on the simulated clock, so a 30 s answer costs frames and not real time.
engine::FakeWebResponse Answer(std::string body, double seconds = 0) {
    engine::FakeWebResponse r;
    r.body = std::move(body);
    r.secondsBeforeDone = seconds;
    return r;
}
engine::FakeWebResponse Failure(std::string error, long status = 0) {
    engine::FakeWebResponse r;
    r.error = std::move(error);
    r.status = status;
    return r;
}

// The splash against a scripted content server, on the simulated clock.
class CrossPromotionTest : public screens_tests::GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        // Static results of an earlier test would otherwise already be there when the splash
        // starts.
        CrossPromotion::ResetStatics();
        picture = ReadFile(std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets/CrossPromotion/OfflineIcons/harbour_lights_icon.png");
        ASSERT_FALSE(picture.empty());
        services.web = &web;
        services.assetsPathXML = kPathFile;
        game::ContentServices::Install(&services);
        // The client reads the game's clock and is polled from the frame callback below, so
        // answers arrive by stepping the world.
        web.SetClock([this] { return world().engine().time().realtimeSinceStartup; });
        world().engine().AddFrameCallback(engine::FramePhase::BeginFrame, [this] { web.Poll(); });
    }
    void TearDown() override {
        // Unhooked here because the services and the client are members of this fixture and are
        // destroyed after TearDown.
        game::ContentServices::Install(nullptr);
        CrossPromotion::ResetStatics();
        GameScenesFixture::TearDown();
    }

    static std::string CatalogueUrl() {
        // Uses the application ID held at the time of the call; the tests ask for this address
        // after the splash is built.
        return std::string(kBase) + "Android/" + game::GlobalVariables::state.platform.applicationID + "/CrossPromotionData.xml";
    }
    static std::string IconUrl(const std::string& name) { return std::string(kPictures) + "Android/" + name + ".png"; }
    static std::string CoverUrl(const std::string& name) { return std::string(kPictures) + "Android/" + name + ".jpg"; }
    // `games` foreign games (the first three with covers) and this game's own entry.
    static std::string Catalogue(int version, int games, const std::string& firstIcon = "g0_icon",
                                 const std::string& firstLink = "") {
        std::string xml = "<?xml version=\"1.0\"?><xml version=\"" + std::to_string(version) + "\" icon_path=\"" + kPictures +
                          "\" cover_path=\"" + kPictures + "\">";
        // This game's own entry is there to be skipped: a catalogue of 14 games has 15 app
        // elements.
        xml += "<app><link_android>market://details?id=" + game::GlobalVariables::state.platform.applicationID +
               "</link_android><icon>own_icon</icon><cover></cover></app>";
        // For i = 3 the icon is g3_icon, the cover is empty and the link ends in com.other.g3. The
        // custom icon and link go to the first game only.
        for (int i = 0; i < games; ++i) {
            const std::string icon = i == 0 ? firstIcon : "g" + std::to_string(i) + "_icon";
            const std::string cover = i < 3 ? "g" + std::to_string(i) + "_cover" : "";
            const std::string link =
                i == 0 && !firstLink.empty() ? firstLink : "market://details?id=com.other.g" + std::to_string(i);
            xml += "<app><link_android>" + link + "</link_android><icon>" + icon +
                   "</icon><cover>" + cover + "</cover><gameTitle><language id=\"en\">Game " + std::to_string(i) +
                   "</language><language id=\"fr\">Jeu " + std::to_string(i) + "</language></gameTitle></app>";
        }
        return xml + "</xml>";
    }
    // The server: the path file, the catalogue and every picture, answering at once.
    void Serve(const std::string& catalogue, int games, engine::FakeWebResponse pictureAnswer = {}) {
        web.Script(kPathFile, Answer("<xml><path>" + std::string(kBase) + "</path></xml>"));
        web.Script(CatalogueUrl(), Answer(catalogue));
        // An answer left at its defaults stands for a good picture; one with an error or another
        // status keeps its empty body.
        if (pictureAnswer.body.empty() && pictureAnswer.error.empty() && pictureAnswer.status == 200) pictureAnswer.body = picture;
        for (int i = 0; i < games; ++i) {
            web.Script(IconUrl("g" + std::to_string(i) + "_icon"), pictureAnswer);
            if (i < 3) web.Script(CoverUrl("g" + std::to_string(i) + "_cover"), pictureAnswer);
        }
    }
    // The splash scene is built; its services start with the next frame.
    void BuildSplash() { world().LoadScene("Splash"); }
    void Start() {
        BuildSplash();
        world().Step();
    }
    CrossPromotion& Loader() { return *CrossPromotion::instance; }
    std::filesystem::path Data() { return engine::AppServices::Current()->dataFolder(); }
    int PictureRequests() {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so each picture address
        // adds 1 and the others 0.
        for (const auto& url : web.requestedUrls()) n += url.rfind(kPictures, 0) == 0;
        return n;
    }
    size_t BuiltInGames() {
        // Counted from the built-in file itself, so the expected number follows when games are
        // added to it or removed.
        const auto doc = engine::Resources::LoadXml(CrossPromotion::kBuiltInCatalogue);
        return doc->SelectNodes("xml/app").size();
    }
    double Now() { return world().engine().time().time; }

    engine::FakeWebClient web;
    game::ContentServices services;
    std::string picture;
};

TEST_F(CrossPromotionTest, AFreshCatalogueIsDownloadedWithItsPicturesAndKept) {
    BuildSplash();
    // Fourteen games are one more than a download lists, which separates the cap on what is shown
    // from what is fetched.
    Serve(Catalogue(2, 14), 14);
    world().Step();
    world().StepFrames(40);
    ASSERT_TRUE(CrossPromotion::loadingFinished);
    EXPECT_FLOAT_EQ(CrossPromotion::progress, 1);
    // Up to 13 games with icons; every game with a cover among the covers; never this game.
    ASSERT_EQ(Loader().crossPromotionData.size(), 13u);
    EXPECT_EQ(Loader().coversCrossPromotionData.size(), 3u);
    for (const auto& game : Loader().crossPromotionData) {
        EXPECT_NE(game.appIcon, nullptr);
        EXPECT_EQ(game.link.find(game::GlobalVariables::state.platform.applicationID), std::string::npos);
    }
    EXPECT_EQ(Loader().crossPromotionData[1].appNameTranslations.at("fr"), "Jeu 1");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CrossPromotion::kVersionKey), 2);
    EXPECT_TRUE(std::filesystem::exists(Data() / "DataXML/CrossPromotionData.xml"));
    EXPECT_TRUE(std::filesystem::exists(Data() / "Icons/g13_icon.png")) << "pictures beyond the cap are fetched too";
    EXPECT_TRUE(std::filesystem::exists(Data() / "Covers/g2_cover.jpg"));
    EXPECT_FALSE(std::filesystem::exists(Data() / "Icons/own_icon.png"));

    // The next read of the same version comes from the files alone and shows at most 10.
    const int requests = PictureRequests();
    // The coroutine runs to its end within this call, so the lists can be read without stepping a
    // frame.
    Loader().StartCoroutine("LoadCrossPromotionDataFromCache");
    EXPECT_EQ(Loader().crossPromotionData.size(), 10u);
    EXPECT_EQ(Loader().coversCrossPromotionData.size(), 3u);
    EXPECT_EQ(PictureRequests(), requests);
}

TEST_F(CrossPromotionTest, AnUnchangedVersionReadsTheCacheWithoutAPictureRequest) {
    BuildSplash();
    // Eleven games fit under the 13 a download lists but not under the 10 of a cache read. The 10
    // expected at the end therefore shows that the second start read the cache.
    Serve(Catalogue(3, 11), 11);
    world().Step();
    world().StepFrames(30);
    ASSERT_EQ(engine::PlayerPrefs::GetInt(CrossPromotion::kVersionKey), 3);
    // A second start: same version on the server; a cached icon is reused whatever its catalogue.
    CrossPromotion::ResetStatics();
    // The stored version has to equal the one the server sends, as that is what leads the loader
    // to the cache.
    engine::PlayerPrefs::SetInt(CrossPromotion::kVersionKey, 3);
    web.ClearScripts();
    const int before = PictureRequests();
    world().LoadScene("Splash");
    Serve(Catalogue(3, 11), 11);
    world().StepFrames(10);
    ASSERT_TRUE(CrossPromotion::loadingFinished);
    EXPECT_EQ(PictureRequests(), before);
    EXPECT_EQ(CrossPromotion::instance->crossPromotionData.size(), 10u);
}

TEST_F(CrossPromotionTest, WithoutAServerTheBuiltInCopyIsShownAtOnce) {
    BuildSplash();
    // Without the path file there is no address to ask for the catalogue, so a few frames are
    // enough to reach the built-in copy.
    web.Script(kPathFile, Failure("Could not resolve host"));
    world().StepFrames(3);
    ASSERT_TRUE(CrossPromotion::loadingFinished);
    EXPECT_EQ(Loader().crossPromotionData.size(), BuiltInGames());
    EXPECT_FALSE(std::filesystem::exists(Data() / "DataXML/CrossPromotionData.xml"));
    // The splash refills its bar and goes on.
    StepUntilSceneIs("MainMenu", 3);
    EXPECT_EQ(Active(), "MainMenu");
}

struct DamagedCase {
    const char* what;
    std::string catalogue;
};

TEST_F(CrossPromotionTest, AMalformedDownloadFallsBackAtOnce) {
    // The cases made by Catalogue hold twelve games, enough for a download, so only the damage can
    // cause the fallback. For the bad version the search starts at 25, past the 21 characters of
    // the XML declaration, and swaps the 11 characters of version="1" for version="x".
    const DamagedCase cases[] = {
        {"not XML", "<xml version=\"4\"><app>"},
        {"a version that is not a number", Catalogue(1, 12).replace(Catalogue(1, 12).find("version=\"1\"", 25), 11, "version=\"x\"")},
        {"a game without its cover", "<xml version=\"4\" icon_path=\"a/\" cover_path=\"b/\"><app><link_android>l</link_android>"
                                     "<icon>i</icon></app></xml>"},
        {"a picture name that climbs out of its folder", Catalogue(4, 12, "../../prefs")},
        {"a picture name with a folder", Catalogue(4, 12, "sub/icon")},
        {"pictures on the local disk", [] {
             std::string xml = Catalogue(4, 12);
             // Only the first match is replaced, which is icon_path; cover_path keeps its https
             // address. One refused base is enough to give up the catalogue, covers included.
             return xml.replace(xml.find(kPictures), std::string(kPictures).size(), "file:///etc/");
         }()},
    };
    for (const DamagedCase& c : cases) {
        CrossPromotion::ResetStatics();
        web.ClearScripts();
        BuildSplash();
        Serve(c.catalogue, 12);
        world().StepFrames(4);
        EXPECT_TRUE(CrossPromotion::loadingFinished) << c.what << ": no waiting out the budget";
        EXPECT_EQ(CrossPromotion::instance->crossPromotionData.size(), BuiltInGames()) << c.what;
        // No request at all means the catalogue is checked as a whole before the first picture is
        // asked for.
        EXPECT_EQ(PictureRequests(), 0) << c.what;
        for (const auto& url : web.requestedUrls()) EXPECT_NE(url.rfind("file:", 0), 0u) << c.what << ": " << url;
        EXPECT_FALSE(std::filesystem::exists(Data() / "DataXML/CrossPromotionData.xml")) << c.what;
    }
    // This is where ../../prefs would land: two folders up from Icons is the parent of the data
    // folder, and .png is added to the name.
    EXPECT_FALSE(std::filesystem::exists(Data().parent_path() / "prefs.png"));
}

TEST_F(CrossPromotionTest, ThePathFileIsReadAsTheContentManagerReadsIt) {
    struct PathCase {
        const char* what;
        std::string path;
        bool catalogueAsked;
    };
    // The first two paths lead to the usual address once the white space is trimmed and the final
    // slash added. The other two must end in the built-in copy.
    const PathCase cases[] = {
        {"white space around the address", "\n  " + std::string(kBase) + "  \n", true},
        {"no slash at the end", "https://content.test", true},
        {"a server sending the game to the local disk", "file:///etc/", false},
        {"a scheme the game does not speak", "ftp://content.test/", false},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        CrossPromotion::ResetStatics();
        web.ClearScripts();
        BuildSplash();
        Serve(Catalogue(2, 10), 10);
        // Scripted after Serve, because it has to take the place of the plain path file set there.
        web.Script(kPathFile, Answer("<xml><path>" + c.path + "</path></xml>"));
        const size_t before = web.requestedUrls().size();
        world().StepFrames(30);
        ASSERT_TRUE(CrossPromotion::loadingFinished);
        const auto& urls = web.requestedUrls();
        // Only requests made in this case count; the same address asked for in an earlier case
        // must not answer for this one.
        const bool asked = std::find(urls.begin() + static_cast<long>(before), urls.end(), CatalogueUrl()) != urls.end();
        EXPECT_EQ(asked, c.catalogueAsked);
        for (const auto& url : urls) EXPECT_NE(url.rfind("file:", 0), 0u) << url;
        // Ten games come out of a download, which lists up to 13, and of a cache read, which lists
        // up to 10, so the check holds whichever the loader takes.
        EXPECT_EQ(Loader().crossPromotionData.size(), c.catalogueAsked ? 10u : BuiltInGames());
    }
}

TEST_F(CrossPromotionTest, AFewGamesOnlyShowTheBuiltInCopy) {
    BuildSplash();
    // Nine is one short of the ten foreign games a download needs. The file has ten entries with
    // this game's own, which does not count.
    Serve(Catalogue(5, 9), 9);
    world().StepFrames(4);
    ASSERT_TRUE(CrossPromotion::loadingFinished);
    EXPECT_EQ(Loader().crossPromotionData.size(), BuiltInGames());
    EXPECT_EQ(PictureRequests(), 0);
}

TEST_F(CrossPromotionTest, ASlowCatalogueIsFollowedByTheBarUntilItArrives) {
    BuildSplash();
    Serve(Catalogue(2, 10), 10);
    web.Script(CatalogueUrl(), Answer(Catalogue(2, 10), 5));
    // At 4 s the catalogue is still a second away, so the splash has to be waiting with its bar
    // not yet full.
    world().StepSeconds(4);
    EXPECT_FALSE(CrossPromotion::loadingFinished);
    EXPECT_EQ(Active(), "Splash");
    EXPECT_LT(world().engine().Find(game::Preload::kProgressBarPath)->GetComponent<engine::Image>()->fillAmount(), 1);
    while (!CrossPromotion::loadingFinished && Now() < 8) world().Step();
    EXPECT_TRUE(CrossPromotion::loadingFinished);
    EXPECT_EQ(Loader().crossPromotionData.size(), 10u);
    // A quick fallback is followed by a refill of the bar, which takes time. Here the bar has
    // moved along with the wait, so the menu is due almost at once.
    const double ready = Now();
    StepUntilSceneIs("MainMenu", 1);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_LT(Now() - ready, 0.4) << "no refill after a slow catalogue";
}

TEST_F(CrossPromotionTest, ABudgetSpentOnAPictureFallsBackAndTheLateAnswerChangesNothing) {
    BuildSplash();
    Serve(Catalogue(2, 10), 10);
    // The fifth icon takes 30 s, longer than the whole budget, while the other pictures answer at
    // once.
    web.Script(IconUrl("g4_icon"), Answer(picture, 30));
    // The two waits end at 21.5 s and 22.5 s, one on each side of the limit.
    world().StepSeconds(21.5);
    EXPECT_FALSE(CrossPromotion::loadingFinished);
    world().StepSeconds(1);
    ASSERT_TRUE(CrossPromotion::loadingFinished) << "22 s of budget";
    EXPECT_EQ(Loader().crossPromotionData.size(), BuiltInGames());
    const auto shown = Loader().crossPromotionData.front().link;
    // Brings the clock to 32.5 s, past the arrival of the late picture, which must not replace the
    // games already shown.
    world().StepSeconds(10);
    EXPECT_EQ(Loader().crossPromotionData.size(), BuiltInGames());
    EXPECT_EQ(Loader().crossPromotionData.front().link, shown);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CrossPromotion::kVersionKey), 0) << "an interrupted download is not taken over";
    // Were the catalogue and its version stored now, the next start would take an incomplete set
    // of pictures for a finished download.
    EXPECT_FALSE(std::filesystem::exists(Data() / "DataXML/CrossPromotionData.xml"));
    EXPECT_TRUE(std::filesystem::exists(Data() / "Icons/g3_icon.png")) << "pictures fetched so far stay";
}

TEST_F(CrossPromotionTest, AFailedPictureFallsBackToTheCache) {
    BuildSplash();
    engine::FakeWebResponse missing;
    // The body stays empty: Serve fills in the picture only for a status of 200.
    missing.status = 404;
    Serve(Catalogue(2, 10), 10, missing);
    world().StepFrames(5);
    ASSERT_TRUE(CrossPromotion::loadingFinished);
    // No download has been completed before, so the cache has nothing to give and the built-in
    // copy is the end of the road.
    EXPECT_EQ(Loader().crossPromotionData.size(), BuiltInGames());
}

TEST_F(CrossPromotionTest, ADamagedCacheFallsBackToTheBuiltInCopy) {
    struct Damage {
        const char* what;
        const char* file;
        const char* bytes;
    };
    // One damage for each kind of file in the cache. A single bad picture is enough to give up all
    // of it.
    const Damage damages[] = {
        {"a damaged catalogue file", "DataXML/CrossPromotionData.xml", "<xml><app><icon>"},
        {"a damaged icon", "Icons/g0_icon.png", "not a picture"},
        {"a damaged cover", "Covers/g1_cover.jpg", ""},
    };
    for (const Damage& d : damages) {
        // A complete download first, then the damage, then a start with the same version.
        CrossPromotion::ResetStatics();
        web.ClearScripts();
        // With version 6 still stored from the case before, the loader would read the damaged
        // cache instead of downloading it anew.
        engine::PlayerPrefs::DeleteKey(CrossPromotion::kVersionKey);
        BuildSplash();
        Serve(Catalogue(6, 10), 10);
        world().StepFrames(20);
        ASSERT_EQ(engine::PlayerPrefs::GetInt(CrossPromotion::kVersionKey), 6) << d.what;
        // Truncation drops the good contents, so only the given bytes remain. The temporary stream
        // closes at the end of the statement, before the next start reads the file.
        std::ofstream(Data() / d.file, std::ios::binary | std::ios::trunc) << d.bytes;
        // The stored version stays at 6 and the scripts still stand, so this start finds nothing
        // new on the server and turns to the cache.
        CrossPromotion::ResetStatics();
        BuildSplash();
        world().StepFrames(4);
        ASSERT_TRUE(CrossPromotion::loadingFinished) << d.what;
        EXPECT_EQ(CrossPromotion::instance->crossPromotionData.size(), BuiltInGames()) << d.what;
        EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "the built-in copy is shown")) << d.what;
        // Otherwise this case's warning would satisfy the check in the next one.
        world().ClearLog();
    }
}

TEST_F(CrossPromotionTest, AGameWhosePackageStartsWithThisGamesIsStillListed) {
    BuildSplash();
    ASSERT_FALSE(game::GlobalVariables::state.platform.applicationID.empty());
    // The added 2 makes another package that begins with this game's whole ID, so a plain search
    // for the ID in the link would mistake it for this game.
    const std::string sibling = "market://details?id=" + game::GlobalVariables::state.platform.applicationID + "2";
    // The sibling is one of exactly ten foreign games. Were it skipped as this game's own, nine
    // would remain, too few for a download, and version 4 would not be stored.
    Serve(Catalogue(4, 10, "g0_icon", sibling), 10);
    world().Step();
    world().StepFrames(30);
    ASSERT_EQ(engine::PlayerPrefs::GetInt(CrossPromotion::kVersionKey), 4) << "ten foreign games make a download";
    ASSERT_EQ(Loader().crossPromotionData.size(), 10u);
    EXPECT_EQ(Loader().crossPromotionData[0].link, sibling);
    // The cached copy keeps it too.
    Loader().StartCoroutine("LoadCrossPromotionDataFromCache");
    ASSERT_EQ(Loader().crossPromotionData.size(), 10u);
    EXPECT_EQ(Loader().crossPromotionData[0].link, sibling);
}

TEST(CrossPromotionLinks, ThisGameIsTheLinkThatNamesExactlyItsPackage) {
    struct Case {
        const char* link;
        bool names;
    };
    // The id parameter counts wherever it stands in the query, and its value ends at & or #. A
    // longer or shorter package, the name in the path, and a parameter that merely ends in id,
    // such as pid, do not match.
    const Case cases[] = {{"market://details?id=com.a.b", true},
                          {"market://details?id=com.a.b&hl=en", true},
                          {"https://store.test/details?hl=en&id=com.a.b", true},
                          {"https://store.test/details?id=com.a.b#top", true},
                          {"market://details?id=com.a.b2", false},
                          {"market://details?id=com.a", false},
                          {"market://details?id=com.a.b.lite", false},
                          {"https://store.test/com.a.b", false},
                          {"market://details?pid=com.a.b", false},
                          {"", false}};
    for (const Case& c : cases) EXPECT_EQ(CrossPromotion::NamesPackage(c.link, "com.a.b"), c.names) << c.link;
    EXPECT_FALSE(CrossPromotion::NamesPackage("market://details?id=", "")) << "no package names nothing";
}

TEST_F(CrossPromotionTest, APromotedGamesLinkOpensOnlyWithTheStoresSchemeOrHttps) {
    struct Case {
        const char* link;
        bool opens;
    };
    // The scheme has to be market or https, in either case of letters. A link without a scheme is
    // refused, and so is an https link with a space in it.
    const Case cases[] = {{"market://details?id=com.other.g1", true},
                          {"https://play.test/store/apps/details?id=com.other.g1", true},
                          {"HTTPS://play.test/x", true},
                          {"http://play.test/x", false},
                          {"javascript://alert(1)", false},
                          {"file:///etc/passwd", false},
                          {"intent://details?id=x", false},
                          {"details?id=com.other.g1", false},
                          {"https://play.test/a b", false},
                          {"", false}};
    // The cast relies on the fixture having installed the recording services.
    auto& app = static_cast<engine::RecordingAppServices&>(*engine::AppServices::Current());
    for (const Case& c : cases) {
        const size_t before = app.openedUrls().size();
        // An opened link must leave no warning, so one logged by an earlier case has to be gone
        // first.
        world().ClearLog();
        EXPECT_EQ(CrossPromotion::OpenGameLink(c.link), c.opens) << c.link;
        EXPECT_EQ(app.openedUrls().size(), before + (c.opens ? 1 : 0)) << c.link;
        EXPECT_EQ(world().LogContains(engine::LogLevel::Warning, "link is ignored"), !c.opens) << c.link;
    }
}

struct LinkCase {
    const char* link;
    const char* package;
};

TEST(CrossPromotionLinks, ThePackageIsTheQueryWithoutItsFirstThreeCharacters) {
    // The first three characters of the query are dropped unread and the rest is kept whole:
    // id=x.y&hl=en gives x.y&hl=en, where NamesPackage would stop at the ampersand. A link with no
    // query, or with one as short as "id", gives an empty string.
    const LinkCase cases[] = {{"market://details?id=com.a.b", "com.a.b"},
                              {"https://store.test/app?id=x.y&hl=en", "x.y&hl=en"},
                              {"market://details", ""},
                              {"a?id", ""}};
    for (const LinkCase& c : cases) EXPECT_EQ(CrossPromotion::LinkPackage(c.link), c.package) << c.link;
}

}  // namespace
