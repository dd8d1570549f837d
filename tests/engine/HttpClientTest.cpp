// HTTP GET against a server of our own on the loopback address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "engine/net/HttpClient.h"
#include "support/LoopbackServer.h"

using engine::Dispatcher;
using engine::HttpClient;
using engine::HttpOptions;
using engine::HttpResponse;

namespace {

/// A port on 127.0.0.1 that is bound but never listened on, so that connecting is refused. It
/// stays bound while the test runs: a port closed again could be taken by another process.
class RefusingPort {
  public:
    RefusingPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port. The choice is read back with getsockname after
        // the bind and turned from network to host byte order.
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() { close(fd_); }
    // A copy would close the same descriptor a second time, so copying is ruled out.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

class HttpClientTest : public testing::Test {
  protected:
    // Runs once, before the first test of the suite. Both spellings are set because programs
    // differ in which one they read.
    static void SetUpTestSuite() {
        // A proxy set in the environment must not take the loopback requests elsewhere.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    }

    // Registers the answers before the server starts, so no request can arrive at a path that is
    // not there yet.
    void SetUp() override {
        httplib::Server& http = server_.Http();
        http.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"adInterval":45,"名字":"塔恩维克"})", "application/json; charset=utf-8");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        http.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("User-Agent"), "text/plain");
        });
        // Sleeps in steps of 10 ms, up to 300 of them or 3 seconds, against a total limit of 0.3
        // seconds in the test. Short steps let it notice the stop flag quickly.
        http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Far longer than the test's total limit; ends early when the test tears down.
            for (int i = 0; i < 300 && !stopping_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("too late", "text/plain");
        });
        http.Get("/hop",
                 [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/config"); });
        // Redirects to itself, so a client without a limit on redirects would go round for good.
        http.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // A fatal failure in SetUp keeps the test body from running, so no test sends requests to
        // a server that did not start.
        ASSERT_TRUE(server_.Start());
    }

    void TearDown() override {
        // The flag is raised before Stop so that a /slow handler still running ends within about
        // one step, and a stop that waits for it is not held up.
        stopping_ = true;
        server_.Stop();
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }

    // Read on the server's threads and written on the test's, hence atomic. It is declared before
    // the server, so it outlives the server when the fixture is destroyed.
    std::atomic<bool> stopping_{false};
    test_support::LoopbackServer server_;
};

TEST_F(HttpClientTest, OutcomesOfARequest) {
    // Tight limits keep the time-out case short. They apply to all the cases, and the other
    // answers come from this machine well within them.
    HttpOptions quick;
    quick.connectTimeoutSeconds = 1;
    quick.totalTimeoutSeconds = 0.3;
    // Lives until the test ends, so its port stays bound while the loop runs.
    const RefusingPort refusing;
    struct Case {
        const char* what;
        std::string url;
        // True when an answer arrived, whatever its status. When it is false, status is 0 and body
        // is empty.
        bool transportOk;
        long status;
        std::string body;
        std::string errorFragment;  // empty: no error expected
    };
    const Case cases[] = {
        {"200 with its body, as text", Url("/config"), true, 200, R"({"adInterval":45,"名字":"塔恩维克"})",
         ""},
        {"404 is an answer, not a transport failure", Url("/missing"), true, 404, "no such thing", ""},
        {"a redirect is followed", Url("/hop"), true, 200, R"({"adInterval":45,"名字":"塔恩维克"})", ""},
        {"endless redirects stop", Url("/loop"), false, 0, "", "too many redirects"},
        {"a redirect to a file is refused", Url("/to-file"), false, 0, "", "only http"},
        {"a total time-out", Url("/slow"), false, 0, "", "timed out"},
        {"a closed port", refusing.Url(), false, 0, "", "refused"},
        {"a file address", "file:///etc/hostname", false, 0, "", "only http"},
        {"another protocol", "ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/", false, 0, "",
         "only http"},
        {"a malformed address", "http://[::1/config", false, 0, "", "bad address"},
        {"no address", "", false, 0, "", "bad address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The blocking form answers on this thread and needs no dispatcher, so each row can be
        // checked straight away.
        HttpResponse r = HttpClient::GetBlocking(c.url, quick);
        EXPECT_EQ(r.transportOk, c.transportOk) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // Ok needs a status from 200 to 299. The 404 case has transportOk true but Ok false, and a
        // failed transport with status 0 is not Ok either.
        EXPECT_EQ(r.Ok(), c.status >= 200 && c.status < 300);
        if (c.errorFragment.empty())
            EXPECT_EQ(r.error, "");
        else
            EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
    }
}

TEST_F(HttpClientTest, NamesTheGameInItsUserAgent) {
    // The /agent handler sends the request's User-Agent header back as the body, so the client's
    // own header can be read here.
    HttpResponse r = HttpClient::GetBlocking(Url("/agent"), HttpOptions{});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_NE(r.body.find("Tarnwick"), std::string::npos) << r.body;
}

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadInALaterRunCompletions) {
    Dispatcher dispatcher;
    HttpClient client(dispatcher);
    const auto mainThread = std::this_thread::get_id();
    struct Seen {
        bool called = false;
        std::thread::id thread;
        HttpResponse response;
    };
    Seen ok, missing;
    // Makes a callback that writes into the given Seen. It holds a reference, so ok and missing
    // must live until RunCompletions has run. Each request has its own record because the two may
    // finish in either order.
    auto record = [](Seen& seen) {
        return [&seen](const HttpResponse& r) {
            seen.called = true;
            seen.thread = std::this_thread::get_id();
            seen.response = r;
        };
    };
    client.Get(Url("/config"), HttpOptions{}, record(ok));
    client.Get(Url("/missing"), HttpOptions{}, record(missing));
    EXPECT_FALSE(ok.called) << "never inside Get";
    dispatcher.WaitIdle();
    EXPECT_FALSE(ok.called) << "finished work waits for the main thread";
    EXPECT_FALSE(missing.called);
    // Both answers are handed over in one round, as both requests had finished when WaitIdle
    // returned.
    EXPECT_EQ(dispatcher.RunCompletions(), 2);
    ASSERT_TRUE(ok.called && missing.called);
    EXPECT_EQ(ok.thread, mainThread);
    EXPECT_EQ(missing.thread, mainThread);
    EXPECT_TRUE(ok.response.Ok());
    EXPECT_EQ(ok.response.body, R"({"adInterval":45,"名字":"塔恩维克"})");
    EXPECT_EQ(missing.response.status, 404);
    EXPECT_EQ(dispatcher.RunCompletions(), 0) << "each answer is delivered once";
}

// A request that gets no answer must take the same route as a good one. If the callback were left
// out on failure, the code that asked would wait without end.
TEST_F(HttpClientTest, AFailedRequestIsAlsoDeliveredOnTheMainThread) {
    Dispatcher dispatcher;
    HttpClient client(dispatcher);
    const RefusingPort refusing;
    bool called = false;
    HttpResponse got;
    client.Get(refusing.Url(), HttpOptions{}, [&](const HttpResponse& r) {
        called = true;
        got = r;
    });
    // The refused connection is finished work by now, but the callback still waits for
    // RunCompletions.
    dispatcher.WaitIdle();
    EXPECT_FALSE(called);
    dispatcher.RunCompletions();
    ASSERT_TRUE(called);
    EXPECT_FALSE(got.transportOk);
    EXPECT_FALSE(got.error.empty());
}

}  // namespace
