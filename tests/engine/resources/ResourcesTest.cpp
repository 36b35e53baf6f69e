/*
 * Checks how Resources turns a name without extension into a file below one root folder, hands it
 * over as text, bytes, a path or parsed XML, and chooses that root. The fixture builds a fresh
 * temporary tree, installs its assets folder as the explicit root and takes both away afterwards,
 * so a test first adds files and then asks for them by name. Warnings are part of the tested
 * behaviour, so tests catch them through a scoped log sink. Root, sink and environment are shared
 * by the whole process, which is why helpers put them back on scope exit.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        // The sink keeps a pointer to this object, so the capture must stay in place until its
        // destructor hands the earlier sink back. The message arrives as a view and is copied,
        // because the lines are read after the logging call has ended.
        previous = Log::SetSink([this](LogLevel level, std::string_view message) {
            lines.emplace_back(level, std::string(message));
        });
    }
    ~LogCapture() { Log::SetSink(previous); }

    bool Has(LogLevel level, std::string_view part) const {
        for (const auto& [lineLevel, text] : lines)
            if (lineLevel == level && text.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    Log::Sink previous;
};

// Restores an environment variable on scope exit.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* variableName) : name(variableName) {
        // The value is copied because a later setenv may invalidate the pointer getenv returned. A
        // variable that was not set leaves old empty, which the destructor tells apart from one
        // set to an empty text.
        if (const char* value = std::getenv(name)) old = value;
    }
    ~EnvironmentGuard() {
        if (old)
            ::setenv(name, old->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name;
    std::optional<std::string> old;
};

// A temporary folder holding "assets/" and, beside it, a file no resource name may reach.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        folder = fs::temp_directory_path() /
                 ("seekscape-resources-" + std::to_string(::getpid()) + "-" + test->name());
        // Process ids are reused, so files left by an earlier run could otherwise satisfy a lookup
        // here.
        fs::remove_all(folder);
        assets = folder / "assets";
        fs::create_directories(assets);
        Write(folder / "secret.txt", "outside");
        Resources::SetRoot(assets);
    }

    void TearDown() override {
        Resources::ResetRoot();
        std::error_code error;
        // The overload with an error code does not throw when removal fails, so a leftover folder
        // cannot fail a test that passed.
        fs::remove_all(folder, error);
    }

    void Add(const std::string& relative, const std::string& content) { Write(assets / relative, content); }

    // Binary mode stores the bytes exactly as given. The stream is a temporary, so the file is
    // flushed and closed by the end of the statement, before a lookup reads it.
    static void Write(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    fs::path folder;
    fs::path assets;
};

TEST_F(ResourcesTest, TextIsFoundByNameWithoutExtension) {
    Add("Languages/Interface/Interface_en.xml", "<xml/>");
    Add("WorldLevelStarsPoints.txt", "1#2#3");
    Add("Level1/SceneHolder.prefab", "<prefab/>");
    Add("Tips/Tips_en.json", "{\"xml\":[]}");
    Add("Credits.txt", "credits");

    const std::pair<std::string, std::string> cases[] = {
        {"Languages/Interface/Interface_en", "<xml/>"},
        {"WorldLevelStarsPoints", "1#2#3"},
        {"Level1/SceneHolder", "<prefab/>"},
        {"Tips/Tips_en", "{\"xml\":[]}"},
        {"Credits.txt", "credits"},  // the name as written comes last
    };
    LogCapture log;
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Resources::LoadText(name), content);
        EXPECT_TRUE(Resources::Exists(name));
    }
    // Resources that are found leave no line in the log, even when earlier extensions had to be
    // tried first.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ResourcesTest, ExtensionsAreTriedInOrderAndFoldersNeverCount) {
    Add("Both.txt", "text");
    Add("Both.xml", "xml");
    // Makes Level2 a folder beside Level2.json, so the lookup has to pass over the folder and take
    // the file.
    Add("Level2/x.png", "");
    Add("Level2.json", "json");
    fs::create_directories(assets / "OnlyFolder");

    LogCapture log;
    // Both.txt was written first, yet the .xml file wins: the order of extensions decides, not the
    // order of creation.
    EXPECT_EQ(Resources::LoadText("Both"), "xml");
    EXPECT_EQ(Resources::LoadText("Level2"), "json");
    EXPECT_EQ(Resources::LoadText("OnlyFolder"), std::nullopt);
    EXPECT_FALSE(Resources::Exists("OnlyFolder"));
    EXPECT_EQ(Resources::ResolvePath("OnlyFolder"), std::nullopt);
}

TEST_F(ResourcesTest, MissingResourceGivesNoneAndWarnsWithItsName) {
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Story/en/Missing"), std::nullopt);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Story/en/Missing"));

    // A newer capture takes the sink over and does not pass lines on, so this one sees only what
    // LoadBytes logs. The captures end in reverse order of declaration, which hands the sink back
    // step by step.
    LogCapture bytes;
    EXPECT_EQ(Resources::LoadBytes("CrossPromotion/OfflineIcons/none"), std::nullopt);
    EXPECT_TRUE(bytes.Has(LogLevel::Warning, "CrossPromotion/OfflineIcons/none"));

    LogCapture path;
    EXPECT_EQ(Resources::ResolvePath("Sounds/none"), std::nullopt);
    EXPECT_TRUE(path.Has(LogLevel::Warning, "Sounds/none"));

    LogCapture quiet;
    // Exists is the quiet question: the name that made LoadText warn above leaves no line here.
    EXPECT_FALSE(Resources::Exists("Story/en/Missing"));
    EXPECT_TRUE(quiet.lines.empty());
}

TEST_F(ResourcesTest, MediaResolvesToItsFileAndBytesComeAsStored) {
    // The length is given because the data holds zero bytes: 8 bytes up to the second newline, 3
    // zeros and a final 0x0D make 12. Without it the string would end after the first 8.
    const std::string png("\x89PNG\r\n\x1A\n\0\0\0\x0D", 12);
    Add("CrossPromotion/OfflineIcons/icon1.png", png);
    Add("Sounds/click.ogg", "OggS");
    Add("Pictures/photo.jpeg", "jpeg");
    Add("Fonts/DejaVuSans.ttf", "font");

    EXPECT_EQ(Resources::ResolvePath("CrossPromotion/OfflineIcons/icon1"), assets / "CrossPromotion/OfflineIcons/icon1.png");
    EXPECT_EQ(Resources::ResolvePath("Sounds/click"), assets / "Sounds/click.ogg");
    EXPECT_EQ(Resources::ResolvePath("Pictures/photo"), assets / "Pictures/photo.jpeg");
    EXPECT_EQ(Resources::ResolvePath("Fonts/DejaVuSans"), assets / "Fonts/DejaVuSans.ttf");
    const auto bytes = Resources::LoadBytes("CrossPromotion/OfflineIcons/icon1");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), png);
    EXPECT_TRUE(Resources::Exists("Sounds/click"));

    // A picture is not text, and text is not media.
    Add("Languages/Words/Language_en.xml", "<xml/>");
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Sounds/click"), std::nullopt);
    EXPECT_EQ(Resources::ResolvePath("Languages/Words/Language_en"), std::nullopt);
}

TEST_F(ResourcesTest, ByteOrderMarkIsDroppedFromTextOnly) {
    Add("Tips/Tips_de.json", "\xEF\xBB\xBF{}");
    EXPECT_EQ(Resources::LoadText("Tips/Tips_de"), "{}");
    const auto bytes = Resources::LoadBytes("Tips/Tips_de");
    ASSERT_TRUE(bytes.has_value());
    // Three bytes of mark and the two of "{}" make 5, so LoadBytes leaves the mark in place.
    EXPECT_EQ(bytes->size(), 5u);
}

TEST_F(ResourcesTest, LoadXmlParsesAndReportsDamageWithTheName) {
    Add("Story/en/Intro.xml", "<xml><storyItem/><storyItem/></xml>");
    // The inner storyItem is still open when xml is closed, so the document is not well formed.
    Add("Story/en/Broken.xml", "<xml><storyItem></xml>");

    const auto story = Resources::LoadXml("Story/en/Intro");
    ASSERT_TRUE(story.has_value());
    EXPECT_EQ(story->SelectNodes("xml/storyItem").size(), 2u);

    LogCapture log;
    EXPECT_EQ(Resources::LoadXml("Story/en/Broken"), std::nullopt);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Story/en/Broken"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "line 1"));
}

TEST_F(ResourcesTest, HostileNamesAreRefusedAndLoggedReadably) {
    // Gives "./a/b", "a/./b" and "a//b" a real file to hit, so their refusal comes from the form
    // of the name and not from a missing file.
    Add("a/b.txt", "inside");
    const std::string names[] = {
        "../secret",
        "a/../../secret",
        "a/..",
        "..",
        ".",
        "./a/b",
        "a/./b",
        "a//b",
        "a/",
        "/etc/passwd",
        (folder / "secret").string(),
        "a\\b",
        "..\\secret",
        "C:secret",
        std::string("a/b\0.png", 8),
        "a/b\n",
        "",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Resources::IsSafeName(name));
        // Starts after IsSafeName, so the count below covers the four lookups alone.
        LogCapture log;
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        EXPECT_EQ(Resources::LoadBytes(name), std::nullopt);
        EXPECT_EQ(Resources::ResolvePath(name), std::nullopt);
        EXPECT_FALSE(Resources::Exists(name));
        // One line for each lookup. Exists warns here too, unlike for a well-formed name that is
        // merely missing.
        ASSERT_EQ(log.lines.size(), 4u);
        for (const auto& [level, text] : log.lines) {
            EXPECT_EQ(level, LogLevel::Warning);
            EXPECT_NE(text.find("Refused"), std::string::npos) << text;
            // Control bytes from the name are written escaped, never raw.
            for (char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << text;
        }
    }
}

TEST_F(ResourcesTest, OrdinaryNamesAreSafe) {
    // Dots count against a name only when "." or ".." is a whole segment, so "a..b" and "...x"
    // pass, as do spaces and UTF-8 letters.
    for (const char* name : {"Story/en/Intro", "a..b", "x.y", "Hidden Caf\xC3\xA9", "Level1/SceneHolder", "...x"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Resources::IsSafeName(name));
    }
    Add("a..b.txt", "dots");
    EXPECT_EQ(Resources::LoadText("a..b"), "dots");
}

TEST_F(ResourcesTest, ExplicitRootWinsOverTheEnvironment) {
    EnvironmentGuard guard("SEEKSCAPE_ASSETS");
    ::setenv("SEEKSCAPE_ASSETS", folder.c_str(), 1);
    EXPECT_EQ(Resources::Root(), assets);
}

TEST_F(ResourcesTest, EnvironmentNamesTheRootWhenNoneIsSet) {
    EnvironmentGuard guard("SEEKSCAPE_ASSETS");
    const fs::path other = folder / "other";
    fs::create_directories(other);
    Write(other / "Here.txt", "from the environment");
    ::setenv("SEEKSCAPE_ASSETS", other.c_str(), 1);
    // Drops the root from SetUp; while that is set, the environment is not followed, as the test
    // above shows.
    Resources::ResetRoot();
    LogCapture log;
    EXPECT_EQ(Resources::Root(), other);
    EXPECT_EQ(Resources::LoadText("Here"), "from the environment");
    EXPECT_TRUE(log.Has(LogLevel::Info, other.string()));
}

TEST_F(ResourcesTest, RootCandidatesComeInOrder) {
    EnvironmentGuard guard("SEEKSCAPE_ASSETS");
    ::setenv("SEEKSCAPE_ASSETS", "/from/environment", 1);
    // The link /proc/self/exe leads to the running binary on Linux, so the expected folders follow
    // the test program wherever it was built.
    const fs::path executableFolder = fs::read_symlink("/proc/self/exe").parent_path();
    const std::vector<fs::path> expected = {
        "/from/environment",
        (executableFolder / ".." / "assets").lexically_normal(),
        executableFolder / "assets",
        fs::path(SEEKSCAPE_SOURCE_DIR) / "assets",
    };
    // The root from SetUp is still in force but has no place in this list, which holds only the
    // folders to fall back on.
    EXPECT_EQ(Resources::RootCandidates(), expected);

    ::unsetenv("SEEKSCAPE_ASSETS");
    // Without the variable its entry disappears and the other three keep their order.
    EXPECT_EQ(Resources::RootCandidates(), std::vector<fs::path>(expected.begin() + 1, expected.end()));
}

TEST_F(ResourcesTest, EnvironmentNamingNoFolderWarnsAndFallsBack) {
    EnvironmentGuard guard("SEEKSCAPE_ASSETS");
    ::setenv("SEEKSCAPE_ASSETS", (folder / "nowhere").c_str(), 1);
    Resources::ResetRoot();
    LogCapture log;
    const fs::path root = Resources::Root();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "SEEKSCAPE_ASSETS"));
    EXPECT_NE(root, folder / "nowhere");
    const std::vector<fs::path> candidates = Resources::RootCandidates();
    // The search skips the first candidate, which is the environment's own entry, so the root has
    // to be one of the later ones.
    EXPECT_NE(std::find(candidates.begin() + 1, candidates.end(), root), candidates.end());
}

}  // namespace
}  // namespace engine
