#pragma once
// HTTP GET on a worker thread, answered on the main thread (through the Dispatcher).
#include <functional>
#include <string>

namespace engine {

class Dispatcher;

struct HttpOptions {
    double connectTimeoutSeconds = 3;
    double totalTimeoutSeconds = 5;
};

struct HttpResponse {
    bool transportOk = false;  ///< a response arrived (any status)
    long status = 0;           ///< HTTP status code, 0 without a response
    std::string body;          ///< the body as received (UTF-8 text for the game's requests)
    std::string error;         ///< why there is no response (refused, time-out, bad address, ...)
    /// A response with a 2xx status.
    bool Ok() const { return transportOk && status >= 200 && status < 300; }
};

class HttpClient {
  public:
    explicit HttpClient(Dispatcher& dispatcher);
    /// Sends GET `url`; `done` runs on the main thread in a later frame with the outcome.
    void Get(const std::string& url, const HttpOptions& options,
             std::function<void(const HttpResponse&)> done);
    /// The same request, blocking the calling thread (for tools and tests).
    static HttpResponse GetBlocking(const std::string& url, const HttpOptions& options);

  private:
    Dispatcher& dispatcher_;
};

}  // namespace engine
