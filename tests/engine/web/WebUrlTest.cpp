/*
 * Checks with tables how web addresses are read: their scheme, the way from a local path to a file
 * address and back, and whether an address named by a downloaded file may be followed. A refused
 * conversion is an empty optional, a missing scheme an empty string. The cases run in loops, so a
 * failure prints the address it concerns.
 */
#include "engine/web/WebUrl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

TEST(WebUrlTest, SchemeIsTheLowerCasedPartBeforeTheColon) {
    struct Case {
        const char* url;
        const char* scheme;
    };
    // A scheme may hold a plus sign, but a digit in front, a space, or a slash before the colon
    // means there is none: "/abs/path:with/colon" does not have the scheme "/abs/path".
    const Case cases[] = {
        {"https://cdn.test/x", "https"}, {"HTTP://cdn.test/x", "http"}, {"file:///tmp/x", "file"},
        {"svn+ssh://h/x", "svn+ssh"},    {"", ""},                      {"://x", ""},
        {"no scheme", ""},               {"1http://x", ""},             {"ht tp://x", ""},
        {"/abs/path:with/colon", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlScheme(c.url), c.scheme) << c.url;
    EXPECT_TRUE(IsAllowedWebScheme("https"));
    EXPECT_TRUE(IsAllowedWebScheme("file"));
    EXPECT_FALSE(IsAllowedWebScheme("ftp"));
    EXPECT_FALSE(IsAllowedWebScheme(""));
}

TEST(WebUrlTest, FilePathsRoundTripThroughAddresses) {
    // These paths hold characters with a meaning in an address: a bare # or ? would cut the path
    // short, and a literal % would be read as the start of an escape.
    const char* paths[] = {"/work/main/content/Android/com.example.game/LevelsVersion.xml", "/tmp/with space/Level4",
                           "/tmp/100%/a#b?c", "/tmp/\xC3\xA6\xC3\xB8\xC3\xA5"};
    for (const char* path : paths) {
        const std::string url = FileUrlFromPath(path);
        SCOPED_TRACE(url);
        EXPECT_TRUE(url.starts_with("file:///"));
        EXPECT_EQ(url.find_first_of(" #?"), std::string::npos);
        const auto back = PathFromFileUrl(url);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->string(), path);
    }
    EXPECT_EQ(FileUrlFromPath("/tmp/with space/a"), "file:///tmp/with%20space/a");
}

TEST(WebUrlTest, OnlyLocalFileAddressesGiveAPath) {
    struct Case {
        const char* url;
        std::optional<std::string> path;
    };
    // The case of the scheme, a localhost host, a query and a fragment do not change the path.
    // Another host, a missing double slash, a broken escape such as %zz or the cut-off %4, and an
    // escaped NUL refuse the whole address.
    const Case cases[] = {
        {"file:///tmp/a", "/tmp/a"},
        {"FILE:///tmp/a", "/tmp/a"},
        {"file://localhost/tmp/a", "/tmp/a"},
        {"file:///tmp/a?query#part", "/tmp/a"},
        {"file://otherhost/tmp/a", std::nullopt},
        {"file:/tmp/a", std::nullopt},
        {"file:///tmp/%zz", std::nullopt},
        {"file:///tmp/%4", std::nullopt},
        {"file:///tmp/a%00b", std::nullopt},
        {"https://cdn.test/tmp/a", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto path = PathFromFileUrl(c.url);
        // Has to stop the test on a mismatch, as the expected path is dereferenced below.
        ASSERT_EQ(path.has_value(), c.path.has_value());
        if (path) {
            EXPECT_EQ(path->string(), *c.path);
        }
    }
    // A raw NUL byte, which the system would take for the end of the name.
    EXPECT_FALSE(PathFromFileUrl(std::string("file:///tmp/a\0b", 15)));
}

TEST(WebUrlTest, AnAddressFromADownloadKeepsTheSchemeItCameWith) {
    struct Case {
        const char* address;
        const char* cameFrom;
        bool keeps;
    };
    // Going from http up to https is accepted, from https down to http is not, and file addresses
    // are accepted only from file addresses. Equal schemes are not enough: ftp from ftp is
    // refused.
    const Case cases[] = {
        {"https://cdn.test/a/", "https://content.test/path.xml", true},
        {"HTTPS://cdn.test/a/", "https://content.test/path.xml", true},
        {"https://cdn.test/a/", "http://content.test/path.xml", true},
        {"http://cdn.test/a/", "http://content.test/path.xml", true},
        {"file:///srv/content/", "file:///srv/content/path.xml", true},
        {"file:///etc/", "https://content.test/path.xml", false},
        {"file:///etc/", "http://content.test/path.xml", false},
        {"http://cdn.test/a/", "https://content.test/path.xml", false},
        {"https://cdn.test/a/", "file:///srv/content/path.xml", false},
        {"ftp://cdn.test/a/", "ftp://content.test/path.xml", false},
        {"cdn.test/a/", "https://content.test/path.xml", false},
    };
    for (const auto& c : cases) EXPECT_EQ(KeepsSchemeOf(c.address, c.cameFrom), c.keeps) << c.address << " from " << c.cameFrom;
}

}  // namespace
}  // namespace engine
