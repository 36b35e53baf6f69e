/*
 * Checks which links OpenUrl passes on to the platform and how it reports the ones it refuses. A
 * table of links runs through the recording services, which note what was opened, and the world's
 * log shows the warning for a refusal. The last test covers the scheme parsing by itself.
 */
#include <gtest/gtest.h>

#include "engine/app/LinkPolicy.h"
#include "platform/headless/app/RecordingAppServices.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct LinkCase {
    const char* url;
    bool opened;
};

const LinkCase kLinks[] = {
    {"https://ok", true},
    {"https://kestrova.example/privacy?lang=sr#top", true},
    {"http://kestrova.example/", true},
    {"HTTPS://kestrova.example/", true},  // schemes ignore letter case
    {"market://details?id=x", true},
    {"market://details?id=com.kestrova.seekscape", true},
    {"javascript:x", false},
    {"javascript://%0Aalert(1)", false},
    {"file:///etc/passwd", false},
    {"", false},
    {"ftp://x", false},
    {" https://x", false},  // taken as given, never trimmed
    {"https://x ", false},
    {"https://x\n", false},
    {"https://exam ple.com", false},
    {"https:", false},
    {"https://", false},
    {"https:///path-without-host", false},
    {"https:kestrova.example", false},
    {"market:details?id=x", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {"data:text/html,<b>x</b>", false},
    {"//kestrova.example/", false},
    {"-https://x", false},
    {"kestrova.example", false},
};

TEST(LinkPolicyTest, OnlyWebAndStoreLinksReachThePlatform) {
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(std::string("'") + c.url + "'");
        TestWorld world;
        // New services for each row, so the list of opened links starts empty and holds at most
        // this one.
        RecordingAppServices services(AppFolders("/nonexistent/data", "/nonexistent/cache"));
        EXPECT_EQ(services.OpenUrl(c.url), c.opened);
        if (c.opened) {
            EXPECT_EQ(services.openedUrls(), std::vector<std::string>{c.url});  // passed on unchanged
        } else {
            EXPECT_TRUE(services.openedUrls().empty());
            EXPECT_TRUE(world.LogContains(LogLevel::Warning, "Link not opened"));
        }
    }
}

TEST(LinkPolicyTest, TheRefusalLogLineStaysOnOneLineAndShort) {
    TestWorld world;
    RecordingAppServices services(AppFolders("/d", "/c"));
    std::string hostile = "javascript:\nfake log line\r";
    // With over 5000 characters in the link, a log text under 400 shows that it is shortened, and
    // the line break must be gone from it too.
    hostile += std::string(5000, 'a');
    services.OpenUrl(hostile);
    ASSERT_EQ(world.log().size(), 1u);
    EXPECT_EQ(world.log()[0].text.find('\n'), std::string::npos);
    EXPECT_LT(world.log()[0].text.size(), 400u);
}

TEST(LinkPolicyTest, SchemeIsLowerCasedAndEmptyWithoutOne) {
    EXPECT_EQ(LinkPolicy::Scheme("HTTPS://x"), "https");
    EXPECT_EQ(LinkPolicy::Scheme("market://details"), "market");
    EXPECT_EQ(LinkPolicy::Scheme("no scheme here"), "");
    // A leading blank is not skipped, which matches the refusal of the same text in the table
    // above.
    EXPECT_EQ(LinkPolicy::Scheme(" https://x"), "");
    EXPECT_EQ(LinkPolicy::Scheme(":x"), "");
}

}  // namespace
