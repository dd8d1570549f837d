/*
 * Turns colour-tagged text into coloured spans with one left-to-right scan. Text gathers in a
 * buffer while a stack holds the open colours, and its top colours whatever is being gathered. A
 * colour tag counts only when its value parses, so a bad one stays in the text. Stripping runs the
 * same scan and joins the spans, so both agree on what a tag is.
 */
#include "engine/render/RichText.h"

#include <cctype>

namespace engine {

bool ParseColor(const std::string& raw, Color& out) {
    std::string v = raw;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        unsigned long x = std::stoul(hex, nullptr, 16);
        // Six digits get an opaque alpha, so both lengths unpack alike: FF8000 becomes FF8000FF.
        if (hex.size() == 6) x = (x << 8) | 0xFF;
        out = {((x >> 24) & 0xFF) / 255.f, ((x >> 16) & 0xFF) / 255.f, ((x >> 8) & 0xFF) / 255.f,
               (x & 0xFF) / 255.f};
        return true;
    }
    struct Named {
        const char* name;
        Color c;
    };
    static constexpr Named kNames[] = {{"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},
                                       {"red", {1, 0, 0, 1}},         {"green", {0, 0.5f, 0, 1}},
                                       {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
                                       {"orange", {1, 0.647f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    std::string lower;
    for (char c : v) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& n : kNames)
        if (lower == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

std::vector<TextSpan> ParseRichText(const std::string& text, bool rich) {
    std::vector<TextSpan> spans;
    if (!rich) {
        if (!text.empty()) spans.push_back({text, {}, false});
        return spans;
    }
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        const bool colored = !stack.empty();
        const Color c = colored ? stack.back() : Color{};
        // Plain spans match without comparing colours. An empty pair of tags therefore leaves no
        // seam: "a<color=red></color>b" gives one span, "ab".
        if (!spans.empty() && spans.back().colored == colored && (!colored || spans.back().color == c))
            spans.back().text += current;
        else
            spans.push_back({current, c, colored});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (tag.rfind("color=", 0) == 0) {
                    Color c;
                    if (ParseColor(tag.substr(6), c)) {
                        // Flush before the stack changes, or the text already gathered would take
                        // the new colour.
                        flush();
                        stack.push_back(c);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && !stack.empty()) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is taken, so a real tag behind a stray '<' is still found: in
        // "<<color=red>x</color>" the first '<' stays and x is red.
        current += text[i++];
    }
    flush();
    return spans;
}

std::string StripRichText(const std::string& text) {
    std::string out;
    for (auto& s : ParseRichText(text, true)) out += s.text;
    return out;
}

}  // namespace engine
