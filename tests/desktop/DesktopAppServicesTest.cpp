/*
 * Tests the desktop app services at two levels. The DesktopAppServices tests inject a recording
 * opener and a fixed environment map, so no browser starts and the host's language has no
 * influence. The XdgOpener tests do start a real process, and steer which one by changing PATH for
 * the whole test process and setting the saved value again afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/app/DesktopAppServices.h"
#include "desktop/app/XdgOpener.h"
#include "tests/engine/app/TempFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using app_tests::TempFolder;
using desktop::DesktopAppServices;
using testing_support::TestWorld;

namespace {

// The opener installed here replaces the one in the seams passed in. It holds a reference to
// `opened`, so that vector must outlive the returned services.
DesktopAppServices Services(std::vector<std::string>& opened, DesktopAppServices::Seams seams = {}) {
    seams.opener = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    return DesktopAppServices(AppFolders("/d", "/c"), "com.kestrova.seekscape", std::move(seams),
                              Environment::FromMap({{"LANG", "sr_RS.UTF-8"}}));
}

TEST(DesktopAppServicesTest, WebLinksGoToTheOpenerStoreLinksOnlyToTheLog) {
    TestWorld world;
    std::vector<std::string> opened;
    DesktopAppServices services = Services(opened);
    EXPECT_TRUE(services.OpenUrl("https://kestrova.example/privacy"));
    EXPECT_TRUE(services.OpenUrl("http://kestrova.example/"));
    EXPECT_TRUE(services.OpenUrl("market://details?id=com.kestrova.seekscape"));
    // The last entry has a leading space: the address is matched from its first character and not
    // trimmed first.
    for (const char* refused : {"javascript:x", "file:///etc/passwd", "", "ftp://x", " https://x"})
        EXPECT_FALSE(services.OpenUrl(refused)) << refused;
    // The store link was accepted with true yet is absent here, so callers can't take a true
    // result to mean that the opener ran.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://kestrova.example/privacy", "http://kestrova.example/"}));
    EXPECT_EQ(services.storeLinks(), std::vector<std::string>{"market://details?id=com.kestrova.seekscape"});
    EXPECT_TRUE(world.LogContains(LogLevel::Info, "market://details?id=com.kestrova.seekscape"));
}

TEST(DesktopAppServicesTest, LanguageAndScreenGoThroughTheirSeams) {
    std::vector<std::string> opened;
    std::vector<bool> awake;
    DesktopAppServices::Seams seams;
    seams.keepScreenAwake = [&](bool on) { awake.push_back(on); };
    DesktopAppServices fromEnv = Services(opened, seams);
    EXPECT_EQ(fromEnv.SystemLanguage(), "sr");
    fromEnv.SetKeepScreenAwake(true);
    EXPECT_EQ(awake, std::vector<bool>{true});

    // The seams were passed by value, so this affects only the services built on the next line.
    // The first preferred locale, da_DK, is cut to "da" and wins over LANG, which alone would give
    // "sr".
    seams.preferredLocales = [] { return std::vector<std::string>{"da_DK", "en_US"}; };
    EXPECT_EQ(Services(opened, seams).SystemLanguage(), "da");
}

// Puts a fake xdg-open first on PATH for one test: it writes its argument count and each
// argument on a line of its own.
class FakeXdgOpen {
public:
    FakeXdgOpen() {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        const auto script = dir_ / "xdg-open";
        // The script writes to out.tmp and renames it at the end, so once "out" exists it is
        // complete. Writing to "out" directly would let the waiting test read half of the lines.
        std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                                     (dir_ / "out.tmp").string() + "\"\nmv \"" + (dir_ / "out.tmp").string() +
                                     "\" \"" + (dir_ / "out").string() + "\"\n";
        // Without the execute permission the PATH search would not run this script.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ::setenv("PATH", (dir_.path().string() + ":/usr/bin:/bin").c_str(), 1);
    }
    ~FakeXdgOpen() { ::setenv("PATH", oldPath_.c_str(), 1); }

    // xdg-open runs detached; wait (bounded) for what it wrote.
    std::vector<std::string> WaitForArguments() const {
        // At most 500 waits of 10 ms, about 5 seconds. On a timeout the result is an empty list,
        // so the caller's comparison fails instead of hanging.
        for (int i = 0; i < 500 && !std::filesystem::exists(dir_ / "out"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir_ / "out");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    const TempFolder& dir() const { return dir_; }

private:
    TempFolder dir_;
    std::string oldPath_;
};

TEST(XdgOpenerTest, TheLinkIsOneArgumentAndNothingInItIsInterpreted) {
    FakeXdgOpen fake;
    const std::string marker = (fake.dir() / "pwned").string();
    // A shell would split this at ; & and | and run either touch, creating the marker file. ${IFS}
    // supplies the blank between command and argument without putting a space in the address.
    const std::string url = "https://kestrova.example/a;touch${IFS}" + marker + "&b=$(touch${IFS}" + marker + ")|x`id`";
    ASSERT_TRUE(desktop::XdgOpener::Open(url));
    EXPECT_EQ(fake.WaitForArguments(), (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(XdgOpenerTest, AMissingXdgOpenIsAFailureWithALogLine) {
    TestWorld world;
    TempFolder empty;
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    ::setenv("PATH", empty.path().c_str(), 1);
    EXPECT_FALSE(desktop::XdgOpener::Open("https://kestrova.example/"));
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "xdg-open"));
}

}  // namespace
