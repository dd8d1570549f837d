#pragma once
// Reading enumerations from template data: by name ("MiddleCenter") or by number.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/TemplateLoader.h"

namespace engine {

template <typename E>
void ReadEnum(FieldReader& f, const char* name, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    if (!f.Has(name)) return;
    const Json& raw = f.Raw(name);
    if (raw.is_number_integer()) {
        const int v = raw.get<int>();
        if (v >= 0 && v < static_cast<int>(names.size())) {
            out = static_cast<E>(v);
            return;
        }
    } else if (raw.is_string()) {
        const std::string s = raw.get<std::string>();
        for (auto& [n, e] : names)
            if (s == n) {
                out = e;
                return;
            }
    }
    std::string known;
    for (auto& [n, e] : names) known += (known.empty() ? "" : ", ") + std::string(n);
    f.Error(name, "expected one of " + known);
}

}  // namespace engine
