#pragma once
// An HTTP server of the tests' own on 127.0.0.1, on a port of its own, answering on a thread.
//
// httplib's stop() does nothing before the accept loop has started, and the loop then never ends:
// a test that finished quickly used to hang in its tear-down joining the thread. Start() waits
// (bounded) until the loop runs, and Stop() stops it only once it runs; a loop that never starts
// or never ends aborts the test run with a message instead of hanging it.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace test_support {

class LoopbackServer {
  public:
    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// The server to add handlers to before Start().
    httplib::Server& Http() { return server_; }

    /// Binds a free loopback port and starts answering; false when no port could be bound.
    bool Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            ended_ = true;
        });
        if (!WaitFor([this] { return server_.is_running() || ended_; }))
            Abort("the loopback server's accept loop did not start");
        return true;
    }

    /// Stops answering and waits for the thread (also when the loop has not started yet).
    void Stop() {
        if (!thread_.joinable()) return;
        if (!WaitFor([this] { return server_.is_running() || ended_; }))
            Abort("the loopback server's accept loop did not start");
        if (!ended_) server_.stop();
        if (!WaitFor([this] { return ended_.load(); })) Abort("the loopback server did not stop");
        thread_.join();
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    template <class Done>
    static bool WaitFor(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    [[noreturn]] static void Abort(const char* why) {
        std::fprintf(stderr, "%s within 30 s\n", why);
        std::abort();
    }

    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> ended_{false};
    int port_ = 0;
};

}  // namespace test_support
