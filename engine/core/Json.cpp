/*
 * Wraps nlohmann json so that malformed text gives an empty optional instead of an exception.
 */
#include "engine/core/Json.h"

namespace engine {

std::optional<Json> ParseJson(const std::string& text, std::string* error) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string ToCompactText(const OrderedJson& j) {
    // Invalid UTF-8 is replaced with U+FFFD; the default handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
