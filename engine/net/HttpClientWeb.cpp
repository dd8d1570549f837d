// HttpClient in the browser build: the browser's own fetch(). Same requests, time limit and
// outcomes as the desktop's curl client, so the game's fallback is the same. A server on another
// origin than the page must allow the request by CORS; the browser refuses it otherwise, which
// arrives here as a failed request.
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Dispatcher.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {

// The game only fetches small texts (the remote configuration); a larger answer is refused rather
// than filling memory.
constexpr double kMaxBodyBytes = 16u << 20;

struct Pending {
    Dispatcher* dispatcher;
    double limitSeconds;
    std::function<void(const HttpResponse&)> done;
};

// Requests in flight, by the number the page's script answers with (all on the loop's thread).
std::unordered_map<int, Pending>& InFlight() {
    static std::unordered_map<int, Pending> requests;
    return requests;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}

double LimitSeconds(double seconds, double fallback) {
    // No limit at all could keep a request open forever.
    return seconds > 0 && std::isfinite(seconds) ? seconds : fallback;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Starts fetch(url); answers through TarnwickHttpDone(id, status, body, error). fetch() has no
// connect limit of its own, so the total limit covers the connection too.
EM_JS(void, StartFetch, (int id, const char* url, double limitMs, double maxBytes), {
    var controller = new AbortController();
    var timedOut = false;
    var timer = setTimeout(
        function() {
            timedOut = true;
            controller.abort();
        },
        limitMs);
    function answer(status, body, error) {
        clearTimeout(timer);
        var bodyPtr = allocateUTF8(body);
        var errorPtr = allocateUTF8(error);
        Module["_TarnwickHttpDone"](id, status, bodyPtr, errorPtr);
        _free(bodyPtr);
        _free(errorPtr);
    }
    fetch(UTF8ToString(url), {
        method : "GET",
        redirect : "follow",
        credentials : "omit",
        cache : "no-store",
        signal : controller.signal
    })
        .then(function(response) {
            return response.text().then(function(text) {
                if (text.length > maxBytes)
                    answer(0, "", "answer too large (over " + Math.round(maxBytes / 1048576) + " MiB)");
                else
                    answer(response.status, text, "");
            });
        })
        .catch(function(e) {
            answer(0, "",
                   timedOut ? "timed out"
                            : "request failed (" + (e && e.message ? e.message : e) +
                                  "; a server on another origin must allow the page by CORS)");
        });
});

}  // namespace

HttpClient::HttpClient(Dispatcher& dispatcher) : dispatcher_(dispatcher) {}

void HttpClient::Get(const std::string& url, const HttpOptions& options,
                     std::function<void(const HttpResponse&)> done) {
    HttpResponse early;
    if (url.empty()) {
        early.error = "bad address: empty";
    } else if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) {
        early.error = "unsupported address: only http:// and https:// are fetched";
    }
    if (!early.error.empty()) {
        dispatcher_.PostToMain([early, done = std::move(done)] {
            if (done) done(early);
        });
        return;
    }
    static int next = 0;
    const int id = ++next;
    const HttpOptions defaults;
    const double limit = LimitSeconds(options.totalTimeoutSeconds, defaults.totalTimeoutSeconds);
    InFlight()[id] = Pending{&dispatcher_, limit, std::move(done)};
    StartFetch(id, url.c_str(), limit * 1000.0, kMaxBodyBytes);
}

HttpResponse HttpClient::GetBlocking(const std::string& url, const HttpOptions& options) {
    HttpResponse r;
    r.error = "a blocking request cannot be made in the browser";
    return r;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void TarnwickHttpDone(int id, int status, const char* body,
                                                      const char* error) {
    auto& requests = engine::InFlight();
    auto it = requests.find(id);
    if (it == requests.end()) return;
    engine::Pending pending = std::move(it->second);
    requests.erase(it);
    engine::HttpResponse r;
    r.error = error ? error : "";
    if (r.error == "timed out") r.error += " (total limit " + engine::Seconds(pending.limitSeconds) + ")";
    r.transportOk = r.error.empty();
    r.status = r.transportOk ? status : 0;
    if (r.transportOk && body) r.body = body;
    pending.dispatcher->PostToMain([r, done = std::move(pending.done)] {
        if (done) done(r);
    });
}
