#pragma once
// JSON for tables and save records.
//
// TW_JSON_FIELDS(Type, a, b, c) gives Type a writer and a reader for every nlohmann json flavour:
//  - writing emits the members in the order listed (use declaration order; with ordered_json the
//    text keeps that order);
//  - reading starts from a default-made Type: members the text lacks keep their defaults and
//    members with other names are ignored; a member of the wrong type throws json::type_error.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// Parses `text`; on failure returns nothing and puts the reason into `error` (when given).
std::optional<Json> ParseJson(const std::string& text, std::string* error = nullptr);
/// Compact text (no white space) with members in insertion order.
std::string ToCompactText(const OrderedJson& j);

}  // namespace engine

#define TW_JSON_TO_(v1) tw_j[#v1] = tw_t.v1;
#define TW_JSON_FROM_(v1) \
    if (auto tw_it = tw_j.find(#v1); tw_it != tw_j.end()) tw_it->get_to(tw_t.v1);

#define TW_JSON_FIELDS(Type, ...)                                                                            \
    template <typename BasicJsonType,                                                                        \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void to_json(BasicJsonType& tw_j, const Type& tw_t) {                                             \
        tw_j = BasicJsonType::object();                                                                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_JSON_TO_, __VA_ARGS__))                                  \
    }                                                                                                        \
    template <typename BasicJsonType,                                                                        \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void from_json(const BasicJsonType& tw_j, Type& tw_t) {                                           \
        if (!tw_j.is_object())                                                                               \
            throw nlohmann::detail::type_error::create(302, "expected an object for " #Type, &tw_j);         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_JSON_FROM_, __VA_ARGS__))                                \
    }
