#include "engine/net/HttpClient.h"

#include "engine/core/Dispatcher.h"

namespace engine {

HttpClient::HttpClient(Dispatcher& dispatcher) : dispatcher_(dispatcher) {}

void HttpClient::Get(const std::string& url, const HttpOptions& options, std::function<void(const HttpResponse&)> done) {
    auto result = std::make_shared<HttpResponse>();
    dispatcher_.Post([result, url, options] { *result = GetBlocking(url, options); },
                     [result, done = std::move(done)] {
                         if (done) done(*result);
                     });
}

HttpResponse HttpClient::GetBlocking(const std::string& url, const HttpOptions& options) {
    HttpResponse r;
    r.error = "not built yet";
    return r;
}

}  // namespace engine
