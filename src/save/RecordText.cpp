/*
 * Prepares stored text for the JSON reader in one pass, copying it while replacing the tokens that
 * would make the reader refuse the whole text. Refused strings and oversized numbers become null,
 * and refused member names become placeholder names. A stack of open containers supplies the
 * member path for each repair. Grammar is not judged here: other bytes are copied as they are, and
 * the reader decides on them. The depth count uses the same string scanner, so brackets inside
 * strings do not count.
 */
#include "save/RecordText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/core/Printable.h"

namespace {

// Upper limit passed to Printable for the text quoted in a repair.
constexpr size_t kShownBytes = 80;

/// Length of the valid UTF-8 sequence that starts at `i`, or 0 (overlong forms, surrogates and
/// code points past U+10FFFF are not valid).
size_t Utf8Length(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    size_t length = 0;
    unsigned lowest = 0;
    unsigned cp = 0;
    if (b < 0x80) return 1;
    // C0 and C1 are left out because they could only begin overlong forms, and F5 upwards because
    // they would pass U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, cp = b & 0x1Fu, lowest = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, cp = b & 0x0Fu, lowest = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, cp = b & 0x07u, lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // `lowest` catches overlong forms the first byte lets through: E0 80 AF decodes to 0x2F, below
    // the 0x800 that three bytes must reach.
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The code unit of "\uXXXX" at `i` (pointing at the backslash), or -1.
long EscapedUnit(const std::string& s, size_t i) {
    // The length test also covers a start past the end, which happens when ScanString looks for a
    // second escape after the last one.
    if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
    long unit = 0;
    for (size_t k = 2; k < 6; ++k) {
        const int h = HexValue(s[i + k]);
        if (h < 0) return -1;
        unit = unit * 16 + h;
    }
    return unit;
}

// The two members are independent: a string with bad content still has an end, which lets the
// caller replace exactly that string.
struct StringToken {
    size_t end = std::string::npos;  ///< just past the closing quote; npos when it never closes
    bool valid = true;               ///< what the JSON reader accepts
};

/// The string whose opening quote is at `i`.
StringToken ScanString(const std::string& s, size_t i) {
    StringToken t;
    size_t j = i + 1;
    while (j < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[j]);
        if (c == '"') {
            t.end = j + 1;
            return t;
        }
        if (c == '\\') {
            if (j + 1 >= s.size()) break;
            const char e = s[j + 1];
            if (e == 'u') {
                const long unit = EscapedUnit(s, j);
                if (unit < 0) {
                    t.valid = false;
                    // Steps over the backslash and the u only, so a quote among the next four
                    // bytes still closes the string.
                    j += 2;
                } else if (unit >= 0xD800 && unit <= 0xDBFF) {
                    const long low = EscapedUnit(s, j + 6);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        j += 12;
                    } else {
                        t.valid = false;
                        // Only the first escape is passed, so the one after it is judged by
                        // itself.
                        j += 6;
                    }
                } else {
                    // A low surrogate met here has no high one before it.
                    if (unit >= 0xDC00 && unit <= 0xDFFF) t.valid = false;
                    j += 6;
                }
            } else {
                if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) t.valid = false;
                // The escaped byte is skipped with its backslash, so an escaped quote does not end
                // the string.
                j += 2;
            }
            continue;
        }
        if (c < 0x20) {
            t.valid = false;
            ++j;
            continue;
        }
        const size_t length = Utf8Length(s, j);
        if (length == 0) {
            t.valid = false;
            // Moving on by a single byte keeps a closing quote right after a broken sequence from
            // being swallowed.
            ++j;
        } else {
            j += length;
        }
    }
    return t;
}

// Accepts more than real numbers, such as "1-2"; such a token is taken whole and left for the
// reader to refuse.
bool IsNumberByte(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' ||
           c == 'E';
}

/// Whether a number token is too large in magnitude for a double (one too small reads as 0).
bool OverflowsDouble(const std::string& token) {
    const char* first = token.data() + (token[0] == '-' ? 1 : 0);
    // strtod rather than std::from_chars, which the browser build's C++ library lacks for
    // floating point; a sign after the minus is no number for either.
    if (*first == '+' || *first == '-') return false;
    // strtod sets errno on a range error but does not clear it, so an older ERANGE would be
    // mistaken for this token's.
    errno = 0;
    std::strtod(first, nullptr);
    if (errno != ERANGE) return false;
    // Out of range either way: the magnitude's decimal exponent tells which way.
    long long digitsBeforePoint = 0;
    // Zeros between the point and the first other digit; each lowers the magnitude by one.
    long long zerosAfterPoint = 0;
    bool seenDigit = false;
    bool afterPoint = false;
    size_t k = static_cast<size_t>(first - token.data());
    for (; k < token.size() && token[k] != 'e' && token[k] != 'E'; ++k) {
        const char c = token[k];
        if (c == '.') {
            afterPoint = true;
        } else if (c != '0' || seenDigit) {
            seenDigit = true;
            if (!afterPoint) ++digitsBeforePoint;
        } else if (afterPoint) {
            ++zerosAfterPoint;
        }
    }
    // The exponent's own digits may be past any integer: it only needs to stay large.
    long long exponent = 0;
    if (k < token.size()) {
        bool negative = false;
        for (size_t e = k + 1; e < token.size(); ++e) {
            if (token[e] == '-') negative = true;
            if (std::isdigit(static_cast<unsigned char>(token[e])))
                exponent = std::min(exponent * 10 + (token[e] - '0'), 1LL << 40);
        }
        if (negative) exponent = -exponent;
    }
    // The power of ten of the first significant digit. "1e400" gives 1 - 1 + 400 = 400, an
    // overflow; "0.001e-400" gives -400 - 2 - 1 = -403, which is merely too small.
    const long long magnitude =
        digitsBeforePoint > 0 ? digitsBeforePoint - 1 + exponent : exponent - zerosAfterPoint - 1;
    return magnitude > 0;
}

// One open object or list. `index` serves lists, while `key` and `expectKey` serve objects.
struct Frame {
    bool array = false;
    bool expectKey = false;
    size_t index = 0;
    std::string key;
};

// RecordRepair matches these paths against its own, so the form "a[2].b" must stay the same in
// both.
std::string PathOf(const std::vector<Frame>& frames) {
    std::string path;
    for (size_t k = 0; k < frames.size(); ++k) {
        if (frames[k].array)
            path += "[" + std::to_string(frames[k].index) + "]";
        else
            path += (path.empty() ? "" : ".") + frames[k].key;
    }
    return path;
}

}  // namespace

RecordTextScan ScanRecordText(const std::string& text, int maxDepth) {
    RecordTextScan scan;
    std::vector<Frame> frames;
    std::string& out = scan.text;
    out.reserve(text.size());
    int unreadableNames = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            const StringToken t = ScanString(text, i);
            if (t.end == std::string::npos) {  // never closed: the reader refuses the text
                out.append(text, i, std::string::npos);
                break;
            }
            // A string is a name only directly inside an object and before its value; the same
            // string in a list is a value.
            const bool isKey = !frames.empty() && !frames.back().array && frames.back().expectKey;
            const std::string raw = text.substr(i, t.end - i);
            if (isKey) {
                // The next string in this object is then its value, until a comma asks for a name
                // again.
                frames.back().expectKey = false;
                if (t.valid) {
                    frames.back().key = raw.substr(1, raw.size() - 2);
                    out += raw;
                } else {
                    // A name the reader refuses becomes one no record knows: that member is skipped.
                    frames.back().key = "?" + std::to_string(++unreadableNames);
                    scan.repairs.push_back(
                        {PathOf(frames), engine::Printable(raw, kShownBytes),
                         "is a member name that is not valid UTF-8; the member is skipped"});
                    // A name must stay a string, so null would not do here; the number keeps
                    // several placeholders apart.
                    out += "\"" + frames.back().key + "\"";
                }
            } else if (t.valid) {
                out += raw;
            } else {
                scan.repairs.push_back(
                    {PathOf(frames), engine::Printable(raw, kShownBytes), "is text that is not valid UTF-8"});
                // Null keeps the surrounding JSON well formed, and it is the mark by which the
                // later repair recognises a replaced value.
                out += "null";
            }
            i = t.end;
            continue;
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < text.size() && IsNumberByte(text[end])) ++end;
            const std::string token = text.substr(i, end - i);
            if (OverflowsDouble(token)) {
                scan.repairs.push_back({PathOf(frames), engine::Printable(token, kShownBytes),
                                        "is beyond the range of a number"});
                out += "null";
            } else {
                out += token;
            }
            i = end;
            continue;
        }
        if (c == '{' || c == '[') {
            // Tested before the container is added: with a limit of 2, the third nested opening
            // stops the scan. The output is then incomplete, so `tooDeep` has to be looked at
            // before the text is used.
            if (static_cast<int>(frames.size()) >= maxDepth) {
                scan.tooDeep = true;
                return scan;
            }
            Frame f;
            f.array = c == '[';
            f.expectKey = c == '{';
            frames.push_back(f);
        } else if (c == '}' || c == ']') {
            // A closing bracket with nothing open leaves the stack alone but is still copied, so
            // the reader sees the error.
            if (!frames.empty()) frames.pop_back();
        } else if (c == ',' && !frames.empty()) {
            if (frames.back().array) {
                ++frames.back().index;
            } else {
                frames.back().expectKey = true;
                // Clears the finished member's name so that it cannot appear in the path of the
                // next one.
                frames.back().key.clear();
            }
        }
        out += c;
        ++i;
    }
    return scan;
}

// Counts open containers at the deepest point: a bare number gives 0, and {"a":[1]} gives 2.
int JsonNestingDepth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const StringToken t = ScanString(text, i);
            if (t.end == std::string::npos) break;
            // One short of the string's end, because the loop's own increment supplies the last
            // step.
            i = t.end - 1;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}
