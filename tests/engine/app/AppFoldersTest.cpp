/*
 * Checks which data and cache folders AppFolders derives from an environment, and that Create
 * makes them on disk. The path tests pass in a map in place of the process's own variables, so the
 * expected paths do not depend on the machine. The Create test works inside a temporary folder.
 */
#include <gtest/gtest.h>

#include "engine/app/AppFolders.h"
#include <fstream>

#include "tests/engine/app/TempFolder.h"

using namespace engine;

namespace {

struct FolderCase {
    std::map<std::string, std::string, std::less<>> env;
    const char* data;
    const char* cache;
};

TEST(AppFoldersTest, FoldersFollowTheXdgRules) {
    const FolderCase cases[] = {
        {{{"HOME", "/home/ana"}}, "/home/ana/.local/share/seekscape", "/home/ana/.cache/seekscape"},
        {{{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CACHE_HOME", "/fast/cache"}},
         "/data/seekscape", "/fast/cache/seekscape"},
        // Empty or relative values are to be ignored.
        {{{"HOME", "/home/ana"}, {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", "relative/cache"}},
         "/home/ana/.local/share/seekscape", "/home/ana/.cache/seekscape"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.data);
        const AppFolders f = AppFolders::FromEnvironment("seekscape", Environment::FromMap(c.env));
        EXPECT_EQ(f.dataFolder(), std::filesystem::path(c.data));
        EXPECT_EQ(f.cacheFolder(), std::filesystem::path(c.cache));
    }
}

TEST(AppFoldersTest, WithoutHomeTheAccountsHomeFolderIsUsed) {
    // With an empty map the base path depends on the account running the test, so just the last
    // part and the difference between the two folders can be checked.
    const AppFolders f = AppFolders::FromEnvironment("seekscape", Environment::FromMap({}));
    EXPECT_EQ(f.dataFolder().filename(), "seekscape");
    EXPECT_NE(f.dataFolder(), f.cacheFolder());
}

TEST(AppFoldersTest, CreateMakesBothFoldersAndReportsWhatItCannotMake) {
    app_tests::TempFolder dir;
    AppFolders f(dir / "a/data", dir / "b/cache");
    ASSERT_TRUE(f.Create());
    EXPECT_TRUE(std::filesystem::is_directory(f.dataFolder()));
    EXPECT_TRUE(std::filesystem::is_directory(f.cacheFolder()));

    std::ofstream(dir / "file") << "x";
    // A regular file stands where a parent folder is needed, so data cannot be made under it, and
    // the error must contain that path.
    AppFolders blocked(dir / "file/data", dir / "c");
    std::string error;
    EXPECT_FALSE(blocked.Create(&error));
    EXPECT_NE(error.find("file/data"), std::string::npos);
}

}  // namespace
