/*
 * Fetches a text over HTTP with libcurl, within limits on time, size, redirects and protocols. Get
 * hands GetBlocking to the Dispatcher as work and passes the outcome to the caller's callback
 * afterwards. GetBlocking uses a new handle for each request, so requests share only the one-time
 * library set-up. Failures come back as text in HttpResponse::error, worded by Describe, and not
 * as exceptions of this code.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/core/Dispatcher.h"

namespace engine {

namespace {

constexpr const char* kUserAgent = "TarnwickIslands/1.0";
// Three hops are followed; a fourth fails with CURLE_TOO_MANY_REDIRECTS.
constexpr long kMaxRedirects = 3;
// The game only fetches small texts (the remote configuration); a larger answer is refused rather
// than filling memory.
constexpr size_t kMaxBodyBytes = 16u << 20;

/// libcurl's global set-up must run once before any handle, and not on two threads at once.
bool EnsureCurlReady() {
    static std::once_flag once;
    static CURLcode result = CURLE_FAILED_INIT;
    // The outcome of the single attempt is kept, so after a failed start every later call returns
    // false without another try.
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result == CURLE_OK;
}

long ToMilliseconds(double seconds, double fallback) {
    // No limit at all could hang the worker (and a headless frame waiting for it) forever.
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = fallback;
    // The floor matters because libcurl reads 0 as "use the default" or "no limit": 0.0004 s
    // rounds to 0 and becomes 1 ms, while 2.5 s gives 2500.
    return std::max(1L, static_cast<long>(std::lround(seconds * 1000.0)));
}

// What WriteBody gathers during one transfer. The flag lets Describe tell a refused size from
// other write errors, since curl reports both with the same code.
struct Body {
    std::string text;
    bool tooLarge = false;
};

// Called by curl for each piece of the answer, so the text grows over several calls. Returning
// anything but the number of bytes offered aborts the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    // Checked before appending, so the text never passes the limit; an answer of exactly 16 MiB is
    // still accepted.
    if (body->text.size() + n > kMaxBodyBytes) {
        body->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    body->text.append(data, n);
    return n;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}

// Puts a readable reason first and curl's own detail, if there is any, after it. `options` must
// hold the limits really used, because the time-out text quotes them.
std::string Describe(CURLcode code, const char* detail, const HttpOptions& options, const Body& body) {
    std::string extra = detail && *detail ? std::string(": ") + detail : std::string();
    switch (code) {
        case CURLE_URL_MALFORMAT:
            return "bad address" + extra;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "unsupported address: only http:// and https:// are fetched" + extra;
        case CURLE_COULDNT_RESOLVE_HOST:
            return "unknown host" + extra;
        case CURLE_COULDNT_CONNECT:
            return "connection refused or host unreachable" + extra;
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out (connect limit " + Seconds(options.connectTimeoutSeconds) + ", total limit " +
                   Seconds(options.totalTimeoutSeconds) + ")" + extra;
        case CURLE_TOO_MANY_REDIRECTS:
            return "too many redirects (more than " + std::to_string(kMaxRedirects) + ")" + extra;
        case CURLE_WRITE_ERROR:
            if (body.tooLarge)
                return "answer too large (over " + std::to_string(kMaxBodyBytes >> 20) + " MiB)";
            // A write error without the size flag gets the general text below.
            break;
        default:
            break;
    }
    return std::string("request failed (") + curl_easy_strerror(code) + ")" + extra;
}

// Lets a unique_ptr own the handle, so that every return from GetBlocking releases it.
struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

HttpClient::HttpClient(Dispatcher& dispatcher) : dispatcher_(dispatcher) {}

void HttpClient::Get(const std::string& url, const HttpOptions& options,
                     std::function<void(const HttpResponse&)> done) {
    // Both functions share this response: the first fills it, the second reads it, and it lives
    // until both are gone. The address and options are captured by copy, because the caller's
    // references may have ended by the time the work runs.
    auto result = std::make_shared<HttpResponse>();
    dispatcher_.Post([result, url, options] { *result = GetBlocking(url, options); },
                     [result, done = std::move(done)] {
                         if (done) done(*result);
                     });
}

HttpResponse HttpClient::GetBlocking(const std::string& url, const HttpOptions& options) {
    HttpResponse r;
    if (url.empty()) {
        r.error = "bad address: empty";
        return r;
    }
    if (!EnsureCurlReady()) {
        r.error = "the HTTP library failed to start";
        return r;
    }
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        r.error = "the HTTP library failed to start";
        return r;
    }
    const HttpOptions defaults;
    // Holds the limits after correction, so that a time-out message names the real ones: a connect
    // limit of 0 is used, and reported, as the default 3 s.
    HttpOptions used = options;
    used.connectTimeoutSeconds =
        ToMilliseconds(options.connectTimeoutSeconds, defaults.connectTimeoutSeconds) / 1000.0;
    used.totalTimeoutSeconds =
        ToMilliseconds(options.totalTimeoutSeconds, defaults.totalTimeoutSeconds) / 1000.0;

    Body body;
    // Starts empty because curl may fail without writing a detail; Describe then leaves that part
    // out.
    char detail[CURL_ERROR_SIZE] = {0};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // The address comes from settings: never let it open files or speak other protocols, also not
    // through a redirect.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::lround(used.connectTimeoutSeconds * 1000)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(used.totalTimeoutSeconds * 1000)));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for time-outs
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");  // whatever this curl can decode
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);

    CURLcode code = curl_easy_perform(c);
    // Only transport failures end here. A 404 is a completed transfer for curl, so it goes on
    // below with transportOk set, its status and its body, and Ok() is false.
    if (code != CURLE_OK) {
        r.error = Describe(code, detail, used, body);
        return r;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.transportOk = true;
    r.status = status;
    r.body = std::move(body.text);
    return r;
}

}  // namespace engine
