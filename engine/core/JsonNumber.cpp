/*
 * Converts a JSON number to int only after a range check, so that no cast overflows; WholeIntValue
 * turns each refusal into its fallback.
 */
#include "engine/core/JsonNumber.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

std::optional<int> WholeInt(const Json& j) {
    constexpr int64_t kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    // Tested first because is_number_integer() is also true for unsigned values, and one above the
    // int64 range would turn negative there.
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v <= static_cast<uint64_t>(kHigh)) return static_cast<int>(v);
    } else if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v >= kLow && v <= kHigh) return static_cast<int>(v);
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        // 3.0 gives 3, 3.5 fails the floor test and 3e9 fails the upper bound.
        if (std::isfinite(v) && v == std::floor(v) && v >= static_cast<double>(kLow) &&
            v <= static_cast<double>(kHigh))
            return static_cast<int>(v);
    }
    return std::nullopt;
}

int WholeIntValue(const Json& j, const char* key, int fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    return WholeInt(*it).value_or(fallback);
}

}  // namespace engine
