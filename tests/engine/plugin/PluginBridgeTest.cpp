/*
 * Pins down how a plug-in request ends for its caller: whatever the plug-in does, Call hands back
 * a PluginResult, and CallBool an optional that is empty on failure. The classes here override
 * DoCall and DoCallBool, the hooks behind those two methods, to throw or to leave out a value.
 * TestWorld captures the log, where failed requests show up as warnings. The last test covers how
 * arguments compare and how a request is written out.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/plugin/PluginBridge.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A plug-in whose native side throws, as a Java exception surfacing through the bridge would.
class ThrowingPlugin : public PluginBridge {
public:
    // True throws a std::exception whose text names the method; false throws an int, which a
    // handler for std::exception does not stop, so the bridge needs a catch-all as well.
    bool throwStd = true;

protected:
    PluginResult DoCall(const std::string& method, const PluginArgs&) override {
        if (throwStd) throw std::runtime_error("boom in " + method);
        throw 42;
    }
    PluginResult DoCallBool(const std::string&) override { throw std::runtime_error("no network service"); }
};

// Returns success for a boolean request but forgets the value.
class ValuelessPlugin : public PluginBridge {
protected:
    PluginResult DoCall(const std::string&, const PluginArgs&) override { return PluginResult::Success(); }
    PluginResult DoCallBool(const std::string&) override { return PluginResult::Success(); }
};

TEST(PluginBridgeTest, WithNoPluginInstalledEveryRequestFailsWithAWarning) {
    TestWorld world;
    PluginBridge::Install(nullptr);
    PluginResult r = PluginBridge::Current().Call("ShowInterstitial", {"2"});
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error().empty());
    // Empty rather than false, so a caller can tell "no answer" from a real "no".
    EXPECT_EQ(PluginBridge::Current().CallBool("isNetworkAvailable"), std::nullopt);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "ShowInterstitial(\"2\") failed"));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "isNetworkAvailable() failed"));
}

TEST(PluginBridgeTest, ExceptionsFromThePluginBecomeFailuresAndNeverReachTheCaller) {
    TestWorld world;
    ThrowingPlugin plugin;
    PluginResult r = PluginResult::Success();
    EXPECT_NO_THROW(r = plugin.Call("FlurryEvent", {"a#b#c"}));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("boom in FlurryEvent"), std::string::npos);
    plugin.throwStd = false;
    EXPECT_NO_THROW(r = plugin.Call("FlurryEvent", {"x"}));
    EXPECT_FALSE(r.ok());
    std::optional<bool> b = true;
    EXPECT_NO_THROW(b = plugin.CallBool("isNetworkAvailable"));
    EXPECT_EQ(b, std::nullopt);
    // Two Call requests and one CallBool failed, with one warning for each.
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 3);
}

TEST(PluginBridgeTest, ABooleanRequestWithoutAValueIsAFailureNotFalse) {
    TestWorld world;
    ValuelessPlugin plugin;
    PluginResult r = plugin.CallBoolResult("isNetworkAvailable");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(plugin.CallBool("isNetworkAvailable"), std::nullopt);
}

TEST(PluginBridgeTest, ArgumentsKeepTheirTypeAndARequestStaysOnOneLogLine) {
    EXPECT_NE(PluginArg("11223310"), PluginArg(11223310));
    EXPECT_TRUE(PluginArg(7).isInt());
    EXPECT_EQ(PluginArg(7).text(), "");
    // Asking for the wrong kind gives that kind's empty value; the text "7" is not converted to
    // the number 7.
    EXPECT_EQ(PluginArg("7").integer(), 0);
    // Texts keep their quotes and integers have none, so "86400" and 11223310 stay distinguishable
    // in the log, and the line break is written as an escape.
    EXPECT_EQ(DescribeRequest("SendNotification", {"86400", "Come \"back\"\nnow", 11223310}),
              "SendNotification(\"86400\", \"Come \\\"back\\\"\\nnow\", 11223310)");
    EXPECT_EQ(DescribeRequest("HideBanner", {}), "HideBanner()");
}

}  // namespace
