#pragma once
// JSON for tables and save records.
//
// TW_JSON_FIELDS(Type, a, b, c) gives Type a writer and a reader for every nlohmann json flavour:
//  - writing emits the members in the order listed (use declaration order; with ordered_json the
//    text keeps that order);
//  - reading starts from a default-made Type: members the text lacks keep their defaults and
//    members with other names are ignored; a member of the wrong type throws json::type_error.
// A member is stored under its own name, or under a key written beside it as a pair:
//    TW_JSON_FIELDS(UserData, resources, ..., (taskDatas, "taskDatas"))
// so a saved record or a table column keeps its key when the member's name is corrected.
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

// A field is `member` or `(member, "key")`: TW_JSON_IS_PAIR_ tells them apart (1 for a pair).
#define TW_JSON_PROBE_(...) ~, 1
#define TW_JSON_SECOND_(a, b, ...) b
#define TW_JSON_SECOND_OF_(...) TW_JSON_SECOND_(__VA_ARGS__)
#define TW_JSON_IS_PAIR_(f) TW_JSON_SECOND_OF_(TW_JSON_PROBE_ f, 0)
#define TW_JSON_CAT_(a, b) a##b
#define TW_JSON_CAT_OF_(a, b) TW_JSON_CAT_(a, b)
#define TW_JSON_PAIR_MEMBER_(member, key) member
#define TW_JSON_PAIR_KEY_(member, key) key
#define TW_JSON_MEMBER_0(f) f
#define TW_JSON_MEMBER_1(f) TW_JSON_PAIR_MEMBER_ f
#define TW_JSON_KEY_0(f) #f
#define TW_JSON_KEY_1(f) TW_JSON_PAIR_KEY_ f
#define TW_JSON_MEMBER_(f) TW_JSON_CAT_OF_(TW_JSON_MEMBER_, TW_JSON_IS_PAIR_(f))(f)
#define TW_JSON_KEY_(f) TW_JSON_CAT_OF_(TW_JSON_KEY_, TW_JSON_IS_PAIR_(f))(f)

#define TW_JSON_TO_(f) tw_j[TW_JSON_KEY_(f)] = tw_t.TW_JSON_MEMBER_(f);
#define TW_JSON_FROM_(f) \
    if (auto tw_it = tw_j.find(TW_JSON_KEY_(f)); tw_it != tw_j.end()) tw_it->get_to(tw_t.TW_JSON_MEMBER_(f));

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
