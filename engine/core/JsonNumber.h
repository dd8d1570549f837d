#pragma once
// Whole numbers read from outside JSON (content, saves): a number past the int range, such as
// 1e30 or 2^40, has no int value, and converting it anyway is undefined behaviour.
#include <optional>

#include "engine/core/Json.h"

namespace engine {

/// `j` as an int when it is a whole number within the int range (an integer, or a number with no
/// fraction such as 3.0); nothing for anything else.
std::optional<int> WholeInt(const Json& j);

/// Member `key` of object `j` as such an int; `fallback` when `j` is no object, the member is
/// absent, or it is not such a number.
int WholeIntValue(const Json& j, const char* key, int fallback);

}  // namespace engine
