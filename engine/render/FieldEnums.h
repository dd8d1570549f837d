/*
 * Turns a field of template data into an enumerator, given either by name or by number. One
 * template does the matching and the error report; the readers for easings and text alignments
 * just hand it their tables of names. The output is written on a match alone, so the caller's
 * default survives a field that is absent or wrong.
 */
#pragma once
// Reading enumerations from template data: by name ("MiddleCenter") or by number.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/TemplateLoader.h"
#include "engine/render/TextCache.h"
#include "engine/tween/Easing.h"

namespace engine {

template <typename E>
void ReadEnum(FieldReader& f, const char* name, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    if (!f.Has(name)) return;
    const Json& raw = f.Raw(name);
    if (raw.is_number_integer()) {
        // A number is cast straight to the enumerator and is not looked up in `names`, whose
        // length merely bounds it. The table must therefore list every enumerator, and they must
        // count up from 0 without gaps. With the nine alignments, 0 to 8 pass, while 9 and -1 fall
        // through to the error.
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
    // Reached by an unknown name (the match is case-sensitive), a number out of range and a value
    // of another type alike.
    std::string known;
    for (auto& [n, e] : names) known += (known.empty() ? "" : ", ") + std::string(n);
    f.Error(name, "expected one of " + known);
}

/// An easing field: its name ("OutQuad") or its number in the order of the enumeration.
inline void ReadEase(FieldReader& f, const char* name, tween::Ease& out) {
    using tween::Ease;
    ReadEnum<Ease>(f, name, out,
                   {{"Linear", Ease::Linear},
                    {"InQuad", Ease::InQuad},
                    {"OutQuad", Ease::OutQuad},
                    {"InOutQuad", Ease::InOutQuad},
                    {"InCubic", Ease::InCubic},
                    {"OutCubic", Ease::OutCubic},
                    {"InOutCubic", Ease::InOutCubic},
                    {"InSine", Ease::InSine},
                    {"OutSine", Ease::OutSine},
                    {"InOutSine", Ease::InOutSine},
                    {"InBack", Ease::InBack},
                    {"OutBack", Ease::OutBack},
                    {"OutBounce", Ease::OutBounce},
                    {"OutElastic", Ease::OutElastic}});
}

/// A text alignment field: "UpperLeft" ... "LowerRight", or its number.
inline void ReadAlign(FieldReader& f, const char* name, TextAlign& out) {
    ReadEnum<TextAlign>(f, name, out,
                        {{"UpperLeft", TextAlign::UpperLeft},
                         {"UpperCenter", TextAlign::UpperCenter},
                         {"UpperRight", TextAlign::UpperRight},
                         {"MiddleLeft", TextAlign::MiddleLeft},
                         {"MiddleCenter", TextAlign::MiddleCenter},
                         {"MiddleRight", TextAlign::MiddleRight},
                         {"LowerLeft", TextAlign::LowerLeft},
                         {"LowerCenter", TextAlign::LowerCenter},
                         {"LowerRight", TextAlign::LowerRight}});
}

}  // namespace engine
