/*
 * Checks FakeWebClient, which answers requests from a script and needs no network. A test scripts
 * an answer for an address, calls Get, and then advances the client with Poll, whose argument
 * moves the fake clock on by that many seconds. Pending answers are counted in polls or in clock
 * time, so the tests can name the exact step at which a request ends and never sleep. The requests
 * are read through the same members as those of the curl client, and the error texts have the same
 * form.
 */
#include "platform/headless/web/FakeWebClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/WebUrl.h"

namespace engine {
namespace {

// One frame at 60 Hz, in seconds.
constexpr double kFrame = 1.0 / 60.0;

TEST(FakeWebClientTest, ScriptedProgressIsShownPollByPollThenOne) {
    FakeWebClient client;
    FakeWebResponse answer;
    answer.body = "<Levels GameVersion=\"7\"/>";
    // Three polls leave the request pending and the fourth completes it. The two steps below cover
    // polls one and two.
    answer.framesBeforeDone = 3;
    answer.progressSteps = {0.25f, 0.5f};
    client.Script("https://cdn.test/LevelsVersion.xml", answer);

    const auto request = client.Get("https://cdn.test/LevelsVersion.xml");
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->progress(), 0.0f);
    // The last step holds while the answer is still pending.
    const float expected[] = {0.25f, 0.5f, 0.5f};
    for (float progress : expected) {
        client.Poll(kFrame);
        EXPECT_FALSE(request->isDone());
        EXPECT_EQ(request->progress(), progress);
        EXPECT_TRUE(request->body().empty());
    }
    // The fourth Poll delivers body, status and progress 1 together; until now the body was empty.
    client.Poll(kFrame);
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->isError());
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(request->text(), answer.body);
    EXPECT_EQ(request->responseCode(), 200);
}

TEST(FakeWebClientTest, ProgressNeverReachesOneOrGoesBackBeforeDone) {
    FakeWebClient client;
    FakeWebResponse answer;
    answer.framesBeforeDone = 3;
    // The first poll shows 0.6. The second would fall to 0.3, so 0.6 is kept, and the 1.0 of the
    // third is held below 1 because the request is still pending.
    answer.progressSteps = {0.6f, 0.3f, 1.0f};
    client.Script("u", answer);
    const auto request = client.Get("u");
    client.Poll(kFrame);
    client.Poll(kFrame);
    EXPECT_EQ(request->progress(), 0.6f);
    client.Poll(kFrame);
    EXPECT_LT(request->progress(), 1.0f);
    EXPECT_FALSE(request->isDone());
}

TEST(FakeWebClientTest, AnswerWaitsForItsDelayOnTheFakeClock) {
    FakeWebClient client;
    FakeWebResponse answer;
    answer.secondsBeforeDone = 0.5;
    client.Script("u", answer);
    const auto request = client.Get("u");
    // 29 frames come to about 0.483 s, just short of the delay.
    for (int frame = 0; frame < 29; ++frame) client.Poll(kFrame);
    EXPECT_FALSE(request->isDone());
    client.Poll(kFrame);
    // Thirty sixtieths added up in floating point may land slightly under 0.5, so one more frame
    // makes sure the delay has passed.
    client.Poll(kFrame);
    EXPECT_TRUE(request->isDone());
}

TEST(FakeWebClientTest, StallEndsAtItsTimeOutOnTheFakeClock) {
    struct Case {
        double stallSeconds;
        double totalSeconds;
        double failsAt;
        const char* expected;
    };
    // The first row ends by the stall limit. In the second that limit is 0 and so switched off,
    // and in the third it lies beyond the total, so both end by the total.
    const Case cases[] = {
        {2.0, 10.0, 2.0, "No data for 2 s (stalled) for u"},
        {0.0, 3.0, 3.0, "Timed out for u (after 3 s)"},
        {20.0, 3.0, 3.0, "Timed out for u (after 3 s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        FakeWebClient client;
        FakeWebResponse answer;
        answer.stall = true;
        answer.body = "never";
        client.Script("u", answer);
        WebRequestOptions options;
        options.stallTimeoutSeconds = c.stallSeconds;
        options.totalTimeoutSeconds = c.totalSeconds;
        // Starts late in the clock's life: the time-out counts from the request's start.
        client.AdvanceClock(100.0);
        const auto request = client.Get("u", options);
        // Steps of a quarter second are exact in binary, so 100 + 1.75 + 0.25 reaches the limit
        // without rounding. It also shows that a limit counts as passed when the clock is exactly
        // on it.
        client.Poll(c.failsAt - 0.25);
        EXPECT_FALSE(request->isDone());
        client.Poll(0.25);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), c.expected);
        EXPECT_TRUE(request->body().empty());
    }
}

TEST(FakeWebClientTest, StallFollowsAnExternalRealTimeClock) {
    // As the engine wires it: the fake reads unscaled real time, which runs on while game time is
    // frozen.
    double realSeconds = 0.0;
    FakeWebClient client;
    // The lambda reads `realSeconds` by reference, so the variable has to outlive the client; it
    // is declared first for that reason.
    client.SetClock([&] { return realSeconds; });
    FakeWebResponse answer;
    answer.stall = true;
    client.Script("u", answer);
    WebRequestOptions options;
    options.stallTimeoutSeconds = 1.0;
    const auto request = client.Get("u", options);
    realSeconds = 0.9;
    // Called without a step, since time now comes from the clock set above.
    client.Poll();
    EXPECT_FALSE(request->isDone());
    realSeconds = 1.0;
    client.Poll();
    EXPECT_TRUE(request->isError());
}

TEST(FakeWebClientTest, SlowAnswerPastTheTotalTimeOutIsAnError) {
    FakeWebClient client;
    FakeWebResponse answer;
    // The answer would come at 5 s, but the total of 2 s ends the request first.
    answer.secondsBeforeDone = 5.0;
    client.Script("u", answer);
    WebRequestOptions options;
    options.totalTimeoutSeconds = 2.0;
    const auto request = client.Get("u", options);
    client.Poll(2.0);
    EXPECT_EQ(request->error(), "Timed out for u (after 2 s)");
}

TEST(FakeWebClientTest, FailuresReadLikeTheRealClients) {
    struct Case {
        FakeWebResponse answer;
        std::size_t maxBodyBytes;
        std::string expected;
        // Zero where no status is given to the caller: when the connection fails and when the body
        // is too large, even though an answer without a set status otherwise reports 200.
        long responseCode;
    };
    FakeWebResponse notFound;
    notFound.status = 404;
    FakeWebResponse serverError;
    serverError.status = 503;
    FakeWebResponse offline;
    // A scripted error is passed on word for word, with no address added.
    offline.error = "Could not resolve host";
    FakeWebResponse large;
    // 11 bytes against a cap of 10: one too many.
    large.body = std::string(11, 'x');
    const Case cases[] = {
        {notFound, 100, "HTTP 404 for u", 404},
        {serverError, 100, "HTTP 503 for u", 503},
        {offline, 100, "Could not resolve host", 0},
        {large, 10, "Body larger than 10 bytes for u", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        FakeWebClient client;
        client.Script("u", c.answer);
        WebRequestOptions options;
        options.maxBodyBytes = c.maxBodyBytes;
        const auto request = client.Get("u", options);
        // With no delay scripted, the first Poll finishes the request.
        client.Poll(kFrame);
        ASSERT_TRUE(request->isDone());
        EXPECT_TRUE(request->isError());
        EXPECT_EQ(request->error(), c.expected);
        EXPECT_EQ(request->responseCode(), c.responseCode);
        EXPECT_TRUE(request->body().empty());
    }
}

TEST(FakeWebClientTest, UnscriptedAddressIsAnErrorAtTheNextPoll) {
    FakeWebClient client;
    client.Script("https://cdn.test/a", {});
    // Differs from the scripted address only in the case of its last letter, so addresses are
    // matched with regard to case.
    const auto request = client.Get("https://cdn.test/A");
    EXPECT_FALSE(request->isDone());
    client.Poll(kFrame);
    EXPECT_EQ(request->error(), "No scripted answer for https://cdn.test/A");
}

TEST(FakeWebClientTest, RecordsEveryRequestInOrderWithItsOptions) {
    FakeWebClient client;
    const auto first = client.Get("https://cdn.test/AssetbundlesPath.xml", WebRequestOptions::Text());
    // The returned handle is dropped straight away, yet the call must stay in the record.
    client.Get("https://cdn.test/Level5", WebRequestOptions::Bundle());  // released at once
    const auto third = client.Get("https://cdn.test/AssetbundlesPath.xml");
    // The repeated address is listed twice: the record keeps duplicates and doesn't merge them.
    const std::vector<std::string> expected = {"https://cdn.test/AssetbundlesPath.xml", "https://cdn.test/Level5",
                                               "https://cdn.test/AssetbundlesPath.xml"};
    EXPECT_EQ(client.requestedUrls(), expected);
    // Fatal on failure, because the lines below index into the list.
    ASSERT_EQ(client.calls().size(), 3u);
    EXPECT_EQ(client.calls()[1].options.maxBodyBytes, WebRequestOptions::Bundle().maxBodyBytes);
    EXPECT_EQ(client.calls()[0].options.maxBodyBytes, WebRequestOptions::Text().maxBodyBytes);
}

TEST(FakeWebClientTest, RequestsRunSideBySideAndReleaseDropsOne) {
    FakeWebClient client;
    FakeWebResponse slow;
    slow.framesBeforeDone = 10;
    slow.progressSteps = {0.05f};
    FakeWebResponse fast;
    fast.framesBeforeDone = 2;
    client.Script("visible", slow);
    client.Script("background", fast);
    auto visible = client.Get("visible");
    const auto background = client.Get("background");
    EXPECT_EQ(client.inFlightCount(), 2u);
    // `fast` waits two polls and finishes on the third; `slow` would need eleven.
    for (int frame = 0; frame < 3; ++frame) client.Poll(kFrame);
    EXPECT_TRUE(background->isDone());
    EXPECT_FALSE(visible->isDone());
    EXPECT_EQ(visible->progress(), 0.05f);
    EXPECT_EQ(client.inFlightCount(), 1u);
    visible.reset();
    // The count is read after a Poll, which gives the client the chance to drop the released
    // request.
    client.Poll(kFrame);
    EXPECT_EQ(client.inFlightCount(), 0u);
}

TEST(FakeWebClientTest, AbortEndsTheRequestAtOnce) {
    FakeWebClient client;
    FakeWebResponse answer;
    answer.framesBeforeDone = 5;
    answer.body = "late";
    client.Script("u", answer);
    const auto request = client.Get("u");
    client.Poll(kFrame);
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted for u");
    // Ten polls go well past the five frames of the script, so the late answer would have arrived
    // by now if the abort had not removed it.
    for (int frame = 0; frame < 10; ++frame) client.Poll(kFrame);
    EXPECT_EQ(request->error(), "Request aborted for u");
    EXPECT_TRUE(request->body().empty());
}

TEST(FakeWebClientTest, ScriptTakesPrecedenceOverServedFiles) {
    const auto folder = std::filesystem::temp_directory_path() / ("seekscape-fakeweb-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The first three bytes are the UTF-8 byte order mark. text() leaves them out and body() keeps
    // them, which accounts for the difference of 3 checked below.
    std::ofstream(folder / "AssetbundlesPath.xml", std::ios::binary) << "\xEF\xBB\xBF<root><path>x/</path></root>";
    const std::string fileUrl = FileUrlFromPath(folder / "AssetbundlesPath.xml");
    // No file of this name is written, so the answer can only come from the script.
    const std::string scriptedUrl = FileUrlFromPath(folder / "Scripted");
    const std::string missingUrl = FileUrlFromPath(folder / "Missing");
    // The folder exists but isn't a file, and must fail like a missing one.
    const std::string folderUrl = FileUrlFromPath(folder);

    FakeWebClient client;
    client.SetServeFiles(true);
    FakeWebResponse scriptedAnswer;
    scriptedAnswer.body = "from the script";
    client.Script(scriptedUrl, scriptedAnswer);
    const auto file = client.Get(fileUrl);
    const auto scripted = client.Get(scriptedUrl);
    const auto missing = client.Get(missingUrl);
    const auto directory = client.Get(folderUrl);
    client.Poll(kFrame);
    ASSERT_FALSE(file->isError()) << file->error();
    EXPECT_EQ(file->text(), "<root><path>x/</path></root>");
    EXPECT_EQ(file->body().size(), file->text().size() + 3);
    EXPECT_EQ(scripted->text(), "from the script");
    EXPECT_EQ(missing->error(), "Could not read the file for " + missingUrl);
    EXPECT_EQ(directory->error(), "Could not read the file for " + folderUrl);
    // Removed only after the Poll, since the files have to be there when the requests are
    // answered.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
