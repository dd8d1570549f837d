#pragma once
// Rich text: colour tags, `<color=#RRGGBB>` (also #RRGGBBAA and a few names) closed by
// `</color>`; tags nest. Anything else that looks like a tag, and a `</color>` with nothing open,
// stays as written.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextSpan {
    std::string text;
    Color color;
    bool colored = false;  ///< false: the label's own colour
};

/// Splits `text` into spans; neighbouring spans of the same colour are merged. With `rich` false
/// the whole text is one plain span.
std::vector<TextSpan> ParseRichText(const std::string& text, bool rich = true);
/// The text without the colour tags that ParseRichText would consume.
std::string StripRichText(const std::string& text);
/// "#RRGGBB", "#RRGGBBAA" or a name (white, black, red, green, blue, yellow, orange, grey); false
/// when not a colour.
bool ParseColor(const std::string& value, Color& out);

}  // namespace engine
