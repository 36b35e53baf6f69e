/*
 * Drives CurlWebClient against real servers on the loopback address and checks what a caller can
 * see of a WebRequest: progress, body, response code and error text. The fixture registers one
 * route for each kind of answer on a LocalHttpServer; a test starts requests with Get and then
 * runs them through PollUntilDone, because transfers move on inside Poll. Handlers run on the
 * server's threads while the test thread polls, so the state they share is either fixed before the
 * first request or atomic. Replies that break HTTP itself come from RawReplyServer, outside the
 * fixture.
 */
#include "platform/sdl/net/CurlWebClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WebUrl.h"
#include "tests/engine/web/LocalHttpServer.h"
#include "tests/engine/web/RawReplyServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using seekscape_test::LocalHttpServer;
using seekscape_test::RawReplyServer;
using Requests = std::vector<std::shared_ptr<WebRequest>>;

// Bytes that differ at every offset, so a shuffled or repeated chunk shows.
std::string Pattern(std::size_t size) {
    // 31 * i alone would repeat every 256 bytes; adding i / 251 shifts each round. Offset 0 gives
    // 0, offset 256 gives (7936 + 1) & 0xFF = 1, and the second 16 KiB chunk starts with 65, so
    // swapped chunks cannot compare equal.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + i / 251) & 0xFF);
    return bytes;
}

// Polls as the engine's loop would, a frame every 5 ms, until every request is done or the bound
// passes. `eachFrame` runs after every Poll.
template <typename EachFrame>
bool PollUntilDone(WebClient& client, const Requests& requests, std::chrono::milliseconds bound, EachFrame eachFrame) {
    // A steady clock keeps the bound right even if the system time is changed during the test.
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < giveUp) {
        client.Poll();
        // This comes before the test for completion, so the callback also sees the frame in which
        // the last request ends and has to check isDone itself if that frame must not count.
        eachFrame();
        // An empty list counts as done, after a single Poll.
        if (std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); })) return true;
        std::this_thread::sleep_for(5ms);
    }
    // The requests may still be running here. Callers assert on the result, so they don't go on to
    // read an unfinished request.
    return false;
}

bool PollUntilDone(WebClient& client, const Requests& requests, std::chrono::milliseconds bound = 10s) {
    return PollUntilDone(client, requests, bound, [] {});
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// GoogleTest builds a new fixture for each test, so every test has its own server, port, folder
// and client, and the barrier counter starts at 0.
class CurlWebClientTest : public ::testing::Test {
protected:
    // 256 KiB in chunks of 16 KiB makes 16 chunks. With a wait of 10 ms before each, a download
    // lasts at least 160 ms, which is many polls at 5 ms apiece.
    static constexpr std::size_t kFileBytes = 256 * 1024;
    static constexpr std::size_t kChunkBytes = 16 * 1024;

    // Runs once, before the first fixture exists. Changing the environment is not thread-safe, so
    // it has to happen before a server thread of this suite is started.
    static void SetUpTestSuite() {
        // A proxy from the environment must not stand between the test and its own server.
        ::setenv("NO_PROXY", "*", 1);
        ::setenv("no_proxy", "*", 1);
    }

    // All routes are registered before Start, since the listening thread reads the route table
    // from then on. The handlers capture `this` and look up the port and file paths only when a
    // request arrives, by which time both are set.
    void SetUp() override {
        auto& http = server_.server();
        http.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello from the content server", "text/plain");
        });
        // A large file given out a chunk at a time, so a download takes many frames.
        http.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            // httplib calls the provider again and again, with the offset reached and the bytes
            // still owed, until the announced length is sent. Returning false breaks the
            // connection off.
            res.set_content_provider(kFileBytes, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         // False from WaitOrStop means the server is stopping, so
                                         // a half-sent download doesn't hold up TearDown.
                                         if (!server_.WaitOrStop(10ms)) return false;
                                         // The provider must not write more than is still owed,
                                         // hence the smaller of the two sizes.
                                         const std::size_t n = std::min(kChunkBytes, length);
                                         sink.write(file_.data() + offset, n);
                                         return true;
                                     });
        });
        // The same, in chunks with no length announced.
        http.Get("/unsized", [this](const httplib::Request&, httplib::Response& res) {
            // Without a length httplib can't tell where the body ends, so this provider compares
            // the offset with kFileBytes itself.
            res.set_chunked_content_provider("application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                if (!server_.WaitOrStop(10ms)) return false;
                if (offset >= kFileBytes) {
                    // Sends the closing chunk. Without it the client could not tell a complete
                    // body from a broken connection.
                    sink.done();
                    return true;
                }
                sink.write(file_.data() + offset, std::min(kChunkBytes, kFileBytes - offset));
                return true;
            });
        });
        // Announces 1000 bytes, sends 100 and hangs up.
        http.Get("/truncated", [this](const httplib::Request&, httplib::Response& res) {
            // The provider returns false right after its first write, so the connection closes
            // with 900 of the 1000 bytes missing.
            res.set_content_provider(1000, "application/octet-stream",
                                     [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write(file_.data(), 100);
                                         return false;
                                     });
        });
        // Accepts the request and never answers.
        http.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            // 20 s is longer than the 8 s the time-out test allows, so the client has to give up
            // first. Stop ends the wait early.
            server_.WaitOrStop(20s);
            res.set_content("too late", "text/plain");
        });
        // Sends the head and a few bytes, then goes quiet.
        http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The first call, at offset 0, sends 10 bytes; the
                                         // second, at offset 10, holds the connection open. The
                                         // client has then seen data arrive, which sets this case
                                         // apart from /silent.
                                         if (offset == 0) {
                                             sink.write(file_.data(), 10);
                                             return true;
                                         }
                                         server_.WaitOrStop(20s);
                                         return false;
                                     });
        });
        // Keeps sending a byte every 50 ms, so only the total time-out can end it.
        http.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            // At a byte every 50 ms the whole body would take 5000 s. The 100000 bytes stay within
            // the 262144 of `file_`, so the read below is in range.
            res.set_content_provider(100000, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (!server_.WaitOrStop(50ms)) return false;
                                         sink.write(file_.data() + offset, 1);
                                         return true;
                                     });
        });
        // The first hop is an absolute address and the second, from /hop, a relative one, so a
        // request that reaches /text has followed both forms.
        http.Get("/redirect-to-text", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(server_.Url("/hop"));
        });
        http.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        http.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        http.Get("/redirect-to-file", [this](const httplib::Request&, httplib::Response& res) {
            // `secretFile_` is assigned after the server has started, but before the test body can
            // send a request.
            res.set_redirect(FileUrlFromPath(secretFile_));
        });
        http.Get("/redirect-to-https", [this](const httplib::Request&, httplib::Response& res) {
            std::string target = server_.Url("/text");
            // Replaces the four letters of "http" and keeps the rest, so host and port stay the
            // same and the scheme is the only difference.
            target.replace(0, 4, "https");
            res.set_redirect(target);
        });
        http.Get("/redirect-to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/text");
        });
        // Answers only once `kBarrier` requests are being handled at the same time.
        http.Get("/together", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on several threads at once, so the counter is atomic. It is never
            // lowered, so the barrier works for one group of requests per fixture.
            ++arrived_;
            const auto giveUp = std::chrono::steady_clock::now() + 5s;
            // The wait sits in the condition, so the body is empty. The loop ends when all have
            // arrived, after 5 s, or when the server stops.
            while (arrived_ < kBarrier && std::chrono::steady_clock::now() < giveUp && server_.WaitOrStop(1ms)) {
            }
            // A client that sent its requests one after another would leave the first one here
            // with a count of 1. It gets a 503 after 5 s, so the test fails with an error and
            // doesn't hang.
            if (arrived_ < kBarrier) {
                res.status = 503;
                return;
            }
            // Echoing the id lets the test notice answers handed to the wrong request.
            res.set_content("id " + req.get_param_value("id"), "text/plain");
        });
        http.Get("/sized", [this](const httplib::Request& req, httplib::Response& res) {
            // set_content announces the body's length, so the client can know the size before any
            // of the body arrives.
            res.set_content(file_.substr(0, std::stoul(req.get_param_value("n"))), "application/octet-stream");
        });
        http.Get("/chunked", [this](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.get_param_value("n"));
            // `total` is captured by value because httplib calls the provider after this handler
            // has returned and its locals are gone.
            res.set_chunked_content_provider("application/octet-stream", [this, total](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                // For n = 10001 the chunks are 4096, 4096 and 1809 bytes, so a cap of 10000 is
                // passed only in the third.
                sink.write(file_.data() + offset, std::min<std::size_t>(4096, total - offset));
                return true;
            });
        });

        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that isn't listening.
        ASSERT_TRUE(server_.Start());
        // The process id and the test's name keep tests that run in parallel processes out of each
        // other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("seekscape-web-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates `folder_` as well, as the parent of the folder with the space.
        std::filesystem::create_directories(folder_ / "with space");
        secretFile_ = folder_ / "secret.txt";
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // request could read it.
        std::ofstream(secretFile_) << "not for the server";
    }

    void TearDown() override {
        // The client first: closing its idle keep-alive connections lets the server stop at once.
        ownedClient_.reset();
        // Wakes the handlers still held in WaitOrStop and joins the server's thread, after which
        // nothing reads the fixture's members from another thread.
        server_.Stop();
        // With an error code remove_all reports a failed clean-up there and doesn't throw, so it
        // can't fail a test that passed.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Must not be larger than the number of requests the server can handle at the same time, or
    // /together could never fill up.
    static constexpr int kBarrier = 4;
    // Constant, so handler threads can read it without a lock. It is declared before `server_` and
    // therefore destroyed after it.
    const std::string file_ = Pattern(kFileBytes);
    LocalHttpServer server_;
    std::atomic<int> arrived_ = 0;
    std::filesystem::path folder_;
    std::filesystem::path secretFile_;
    // Held by pointer so that TearDown can destroy the client ahead of the server's stop.
    std::unique_ptr<CurlWebClient> ownedClient_ = std::make_unique<CurlWebClient>();
    // Refers to the object owned above and is dangling once TearDown has reset the pointer.
    CurlWebClient& client_ = *ownedClient_;
};

TEST_F(CurlWebClientTest, ProgressRisesOverSeveralPollsAndReachesOne) {
    // /file announces its length and /unsized doesn't, so progress has to rise even when there is
    // no total to divide by.
    for (const char* path : {"/file", "/unsized"}) {
        SCOPED_TRACE(path);
        const auto request = client_.Get(server_.Url(path));
        std::vector<float> seen;
        ASSERT_TRUE(PollUntilDone(client_, {request}, 10s, [&] {
            // Values are recorded only while the request runs, which keeps the final 1.0 out, and
            // only when they change, so the count below is one of distinct values.
            if (!request->isDone() && (seen.empty() || seen.back() != request->progress())) seen.push_back(request->progress());
        }));
        ASSERT_FALSE(request->isError()) << request->error();
        EXPECT_EQ(request->progress(), 1.0f);
        EXPECT_EQ(request->responseCode(), 200);
        EXPECT_EQ(request->body(), file_);
        // Several distinct values strictly between 0 and 1, never going back.
        const auto between = std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; });
        EXPECT_GE(between, 3);
        // is_sorted accepts equal neighbours but fails on a step back, such as 0.5 followed by
        // 0.4.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_LT(*std::max_element(seen.begin(), seen.end()), 1.0f);
    }
}

TEST_F(CurlWebClientTest, NothingChangesOutsidePoll) {
    const auto request = client_.Get(server_.Url("/text"));
    // Long enough for a loopback server to answer. A client that published results from a thread
    // of its own would show them by now.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->progress(), 0.0f);
    EXPECT_TRUE(request->body().empty());
    ASSERT_TRUE(PollUntilDone(client_, {request}));
    EXPECT_EQ(request->text(), "hello from the content server");
}

TEST_F(CurlWebClientTest, NotFoundIsAnErrorNamingStatusAndAddress) {
    const std::string url = server_.Url("/no-such-file");
    const auto request = client_.Get(url);
    ASSERT_TRUE(PollUntilDone(client_, {request}));
    EXPECT_TRUE(request->isError());
    // The route isn't registered, so httplib answers 404 by itself. The text is compared in full,
    // which fixes the wording for callers.
    EXPECT_EQ(request->error(), "HTTP 404 for " + url);
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_TRUE(request->body().empty());
    // Progress 1 means finished, not successful: a failed request reaches it too.
    EXPECT_EQ(request->progress(), 1.0f);
}

TEST_F(CurlWebClientTest, TruncatedBodyIsAnError) {
    const auto request = client_.Get(server_.Url("/truncated"));
    ASSERT_TRUE(PollUntilDone(client_, {request}));
    EXPECT_TRUE(request->isError());
    // Only the address is required here; the rest of the message is left open.
    EXPECT_NE(request->error().find(server_.Url("/truncated")), std::string::npos) << request->error();
    // The 100 bytes that did arrive must not be handed out as if they were the body.
    EXPECT_TRUE(request->body().empty());
}

TEST_F(CurlWebClientTest, TimeOutsEndRequestsThatHoldOn) {
    struct Case {
        const char* path;
        double totalSeconds;
        double stallSeconds;
        const char* expected;
    };
    // Each row sets one limit well below the other, so the expected text shows which of them ended
    // the request. In the last row a stall limit of 0 switches that check off and leaves the total
    // to end it.
    const Case cases[] = {
        {"/silent", 10.0, 0.5, "(stalled)"},
        {"/stall", 10.0, 0.5, "(stalled)"},
        {"/trickle", 1.0, 10.0, "Timed out"},
        {"/silent", 1.0, 0.0, "Timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + std::string(" expecting ") + c.expected);
        WebRequestOptions options;
        options.totalTimeoutSeconds = c.totalSeconds;
        options.stallTimeoutSeconds = c.stallSeconds;
        // Taken before Get, so the measured time covers the whole life of the request.
        const auto start = std::chrono::steady_clock::now();
        const auto request = client_.Get(server_.Url(c.path), options);
        // The 8 s bound lies below the 10 s of the limit that must not fire, so a client that
        // ignored the shorter limit fails here.
        ASSERT_TRUE(PollUntilDone(client_, {request}, 8s));
        const double took = SecondsSince(start);
        EXPECT_TRUE(request->isError());
        EXPECT_NE(request->error().find(c.expected), std::string::npos) << request->error();
        // The limit that should fire first: 0.5 for total 10 and stall 0.5. With stall 0 the total
        // stands in for it, giving 1.0, where a plain minimum would give 0.
        const double limit = std::min(c.totalSeconds, c.stallSeconds > 0 ? c.stallSeconds : c.totalSeconds);
        // A tenth of tolerance below the limit allows for coarse timers; the 2 s above it allow
        // for a busy machine.
        EXPECT_GE(took, limit * 0.9);
        EXPECT_LT(took, limit + 2.0);
    }
}

TEST_F(CurlWebClientTest, RedirectWithinHttpIsFollowed) {
    const auto request = client_.Get(server_.Url("/redirect-to-text"));
    ASSERT_TRUE(PollUntilDone(client_, {request}));
    ASSERT_FALSE(request->isError()) << request->error();
    // The code is that of the final answer, not of the redirects on the way.
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello from the content server");
}

TEST_F(CurlWebClientTest, RedirectToAnotherSchemeIsRefused) {
    for (const char* path : {"/redirect-to-file", "/redirect-to-https", "/redirect-to-ftp"}) {
        SCOPED_TRACE(path);
        const auto request = client_.Get(server_.Url(path));
        ASSERT_TRUE(PollUntilDone(client_, {request}));
        EXPECT_TRUE(request->isError());
        // The exact reason matters: https to a plain HTTP port would fail anyway, and only this
        // text shows that the redirect was refused and not tried. The address named is the one
        // requested, not the target.
        EXPECT_NE(request->error().find("Redirect to another scheme refused for " + server_.Url(path)), std::string::npos)
            << request->error();
        // Checks separately that the local file's text has not reached the caller, whatever the
        // error says.
        EXPECT_EQ(request->body().find("not for the server"), std::string::npos);
    }
}

TEST_F(CurlWebClientTest, RedirectLoopEndsAsAnError) {
    const auto request = client_.Get(server_.Url("/loop"));
    ASSERT_TRUE(PollUntilDone(client_, {request}));
    // The message names the address the caller asked for.
    EXPECT_EQ(request->error(), "Too many redirects for " + server_.Url("/loop"));
}

TEST_F(CurlWebClientTest, SeveralRequestsAreInFlightAtOnce) {
    // The server answers none of them until all are being handled together.
    Requests requests;
    for (int i = 0; i < kBarrier; ++i) requests.push_back(client_.Get(server_.Url("/together?id=" + std::to_string(i))));
    // No Poll has run yet, so Get itself has to count a request as in flight.
    EXPECT_EQ(client_.inFlightCount(), static_cast<std::size_t>(kBarrier));
    ASSERT_TRUE(PollUntilDone(client_, requests));
    for (int i = 0; i < kBarrier; ++i) {
        ASSERT_FALSE(requests[i]->isError()) << requests[i]->error();
        EXPECT_EQ(requests[i]->text(), "id " + std::to_string(i));
    }
    // Finished requests leave the count even though `requests` still holds them.
    EXPECT_EQ(client_.inFlightCount(), 0u);
}

TEST_F(CurlWebClientTest, BodyPastTheCapIsAnError) {
    struct Case {
        const char* path;
        std::size_t bytes;
        bool fits;
    };
    constexpr std::size_t kCap = 10000;
    // The cap is inclusive: 10000 bytes pass and 10001 fail, with and without an announced length.
    // The last row asks for 200000 bytes, which `file_` can still supply, so the client meets a
    // body far past the cap.
    const Case cases[] = {
        {"/sized", kCap, true},
        {"/sized", kCap + 1, false},   // refused from its announced length
        {"/chunked", kCap, true},
        {"/chunked", kCap + 1, false},  // no length announced: stopped while arriving
        {"/chunked", 20 * kCap, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + std::string(" ") + std::to_string(c.bytes));
        WebRequestOptions options;
        options.maxBodyBytes = kCap;
        const std::string url = server_.Url(std::string(c.path) + "?n=" + std::to_string(c.bytes));
        const auto request = client_.Get(url, options);
        ASSERT_TRUE(PollUntilDone(client_, {request}));
        if (c.fits) {
            ASSERT_FALSE(request->isError()) << request->error();
            EXPECT_EQ(request->body(), file_.substr(0, c.bytes));
        } else {
            // The number in the text is kCap written out, so the two have to be changed together.
            // The address includes the query.
            EXPECT_EQ(request->error(), "Body larger than 10000 bytes for " + url);
            EXPECT_TRUE(request->body().empty());
        }
    }
}

TEST_F(CurlWebClientTest, FileAddressesReadTheContentFolder) {
    const auto path = folder_ / "with space" / "Level4";
    // Binary mode keeps the pattern's newline bytes unchanged on every platform.
    std::ofstream(path, std::ios::binary) << file_;
    const auto request = client_.Get(FileUrlFromPath(path));
    ASSERT_TRUE(PollUntilDone(client_, {request}));
    ASSERT_FALSE(request->isError()) << request->error();
    EXPECT_EQ(request->body(), file_);
    EXPECT_EQ(request->progress(), 1.0f);
    // A file read involves no HTTP status, so the code stays 0 on success as well.
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(CurlWebClientTest, MissingFileIsAnError) {
    // The folder exists and the file doesn't, so the failure comes from the missing file alone.
    const std::string url = FileUrlFromPath(folder_ / "Level99");
    const auto request = client_.Get(url);
    ASSERT_TRUE(PollUntilDone(client_, {request}));
    EXPECT_TRUE(request->isError());
    EXPECT_NE(request->error().find(url), std::string::npos) << request->error();
}

TEST_F(CurlWebClientTest, SchemesOutsideTheAllowedOnesFailAtTheNextPoll) {
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/", "no scheme at all", ""}) {
        SCOPED_TRACE(url);
        const auto request = client_.Get(url);
        // Get doesn't report the refusal itself. It returns a pending request, so callers deal
        // with a bad address in the same way as with a failed transfer.
        EXPECT_FALSE(request->isDone());
        client_.Poll();
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), "Address scheme not allowed (only https, http and file) for " + std::string(url));
    }
}

TEST_F(CurlWebClientTest, ReleasingOrAbortingStopsTheTransfer) {
    auto released = client_.Get(server_.Url("/stall"));
    const auto aborted = client_.Get(server_.Url("/stall"));
    const auto other = client_.Get(server_.Url("/file"));
    // Twenty rounds of 5 ms give the transfers about 100 ms to get under way, while /file still
    // needs at least 160 ms and should be unfinished when the others are dropped.
    for (int i = 0; i < 20; ++i) {
        client_.Poll();
        std::this_thread::sleep_for(5ms);
    }
    // Giving up the caller's handle is one way to cancel; Abort, below, is the other, and leaves a
    // request whose result can be read.
    released.reset();
    aborted->Abort();
    // No Poll lies between: Abort takes effect at once, unlike the other changes to a request.
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "Request aborted for " + server_.Url("/stall"));
    // The others' slots are gone and the remaining transfer finishes normally.
    ASSERT_TRUE(PollUntilDone(client_, {other}));
    EXPECT_EQ(other->body(), file_);
    EXPECT_EQ(client_.inFlightCount(), 0u);
    // A second Abort must leave the finished request and its error as they are.
    aborted->Abort();
    EXPECT_EQ(aborted->error(), "Request aborted for " + server_.Url("/stall"));
}

TEST_F(CurlWebClientTest, RequestOutlivingItsClientEndsAsAnError) {
    std::shared_ptr<WebRequest> request;
    {
        CurlWebClient shortLived;
        request = shortLived.Get(server_.Url("/stall"));
        // One Poll gives the transfer a chance to start, so the client is destroyed with work in
        // hand.
        shortLived.Poll();
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Web client shut down before the end of " + server_.Url("/stall"));
    // The client no longer exists, so Abort must get by without it. The test passes if this call
    // returns normally.
    request->Abort();
}

TEST(CurlWebClientBadServerTest, MalformedRepliesAreErrors) {
    const char* replies[] = {
        "",                                                                      // hangs up at once
        "garbage that is no HTTP at all\r\n\r\n",                                // not a status line
        "HTTP/1.1 abc\r\n\r\n",                                                  // no status code
        "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort",                    // shorter than announced
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n",    // broken chunk size
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 9\r\n\r\nabcde",  // two lengths
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        // A new server and client for each reply, so no connection or state carries over. The
        // client is declared later and so destroyed first.
        RawReplyServer server(reply);
        ASSERT_TRUE(server.Start());
        CurlWebClient client;
        const auto request = client.Get(server.Url("/x"));
        ASSERT_TRUE(PollUntilDone(client, {request}));
        EXPECT_TRUE(request->isError());
        EXPECT_NE(request->error().find(server.Url("/x")), std::string::npos) << request->error();
        EXPECT_TRUE(request->body().empty());
    }
}

TEST(CurlWebClientBadServerTest, NothingListeningIsAnError) {
    std::string url;
    {
        // Leaving the block destroys this server, which leaves an address with a real port number
        // and nobody expected to answer.
        RawReplyServer gone("");
        ASSERT_TRUE(gone.Start());
        url = gone.Url("/x");
    }
    CurlWebClient client;
    const auto request = client.Get(url);
    ASSERT_TRUE(PollUntilDone(client, {request}));
    EXPECT_TRUE(request->isError());
    // No reply was received, so there is no status to report.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_NE(request->error().find(url), std::string::npos) << request->error();
}

}  // namespace
}  // namespace engine
