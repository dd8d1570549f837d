/*
 * Walks the text once, copying printable ASCII and whole UTF-8 sequences and escaping each
 * remaining byte on its own. Utf8Length decides what counts as a sequence, and its 0 sends just
 * one byte to the escape, so scanning resumes at the very next byte.
 */
#include "engine/core/Printable.h"

namespace engine {

namespace {
/// Length of the valid UTF-8 sequence at `i`, 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned int min = 0;
    unsigned int cp = 0;
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2. For C3 A9 the code
    // point becomes (3 << 6) | 0x29 = 0xE9.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}
}  // namespace

std::string Printable(std::string_view text, size_t maxBytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    const bool cut = text.size() > maxBytes;
    // Cutting comes before scanning, so a character split by the limit is escaped: E4 B8 AD cut
    // after two bytes gives \xe4\xb8. Escapes can make the result longer than maxBytes.
    if (cut) text = text.substr(0, maxBytes);
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (size_t n = b >= 0x80 ? Utf8Length(text, i) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 0xF];
        ++i;
    }
    if (cut) out += "...";
    return out;
}

}  // namespace engine
