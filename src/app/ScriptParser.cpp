/*
 * Turns a script's text into a list of commands, one line at a time. Each line loses its comment
 * and outer blanks and is split into words; the first word picks a branch that checks the word
 * count, then the values, and fills one command. The first bad line ends the reading: the error
 * text is set and no commands come back, not even the good ones before it. The lambdas in the
 * reader hold the line's number and text for messages, and the drag branch lends them to its own
 * function.
 */
#include "app/ScriptParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/input/Input.h"

namespace {

// Runs of blanks count as one, so a name put together again by Join has single spaces: 'tap Big
// Button' gives the name 'Big Button'.
std::vector<std::string> Tokens(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// The same blanks as the token reader's (a vertical tab or form feed left a line of no tokens).
constexpr const char* kBlanks = " \t\r\n\v\f";

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

/// A finite number written whole ("1.5", "-2", "3e-1"); nothing for anything else.
std::optional<float> Number(const std::string& s) {
    // strtod reads nothing from an empty text and leaves `end` at its start, which is also its
    // end, so without this test it would pass as 0.
    if (s.empty()) return std::nullopt;
    // strtod sets errno on a range error but does not clear it, so an old error would refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // '1e999' sets errno, '1.5x' stops before the end, and 'inf' or 'nan' is read whole with no
    // error, so each needs its own test.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return static_cast<float>(v);
}

/// Where a comment begins: a '#' at the start of the line or after a blank ('tap NAME#2' is no
/// comment).
size_t CommentStart(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
    return std::string::npos;
}

std::string Join(const std::vector<std::string>& t, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) out += (out.empty() ? "" : " ") + t[i];
    return out;
}

}  // namespace

/// `drag NAME V1 V2 ... SECONDS`: the name, then at least two normalised values (the path the
/// finger takes within one press), then the seconds for the whole path. The name runs up to the
/// numbers at the end of the line, so `drag NAME FROM TO SECONDS` reads as before.
template <typename Fail, typename NumberFn, typename SecondsFn>
bool ParseDrag(const std::vector<std::string>& t, ScriptCommand& c, Fail&& fail, NumberFn&& number,
               SecondsFn&& seconds) {
    const size_t n = t.size();
    // Walks back over the numbers at the end but stops at word 2, so the name has at least one
    // word: in 'drag 5 0.1 0.9 2' the name is '5'. A number that ends a longer name is taken as a
    // value: 'drag Slot 3 0.1 0.9 2' is refused for the 3.
    size_t first = n;
    while (first > 2 && Number(t[first - 1])) --first;
    if (n < 5 || n - first < 3) {
        fail("usage: drag NAME V1 V2 ... SECONDS (at least two values from 0 to 1, then the seconds)");
        return false;
    }
    c.kind = ScriptCommand::Kind::Drag;
    c.name = Join(t, 1, first);
    c.path.clear();
    for (size_t i = first; i + 1 < n; ++i) {
        float v = 0;
        if (!number(i, "a value", v, true)) return false;
        if (v > 1) {
            fail("the values are normalised positions from 0 to 1, not '" + t[i] + "'");
            return false;
        }
        c.path.push_back(v);
    }
    if (!seconds(n - 1, c.seconds)) return false;
    // The usage test left at least three numbers, so the path has two or more values and both ends
    // exist.
    c.from = c.path.front();
    c.to = c.path.back();
    return true;
}

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> out;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    using Kind = ScriptCommand::Kind;
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // line's place in the text.
        ++lineNo;
        // Cut first, trimmed second: the blank before '#' goes too, as does the '\r' that a
        // Windows line ending leaves after getline.
        const std::string line = Trim(raw.substr(0, CommentStart(raw)));
        if (line.empty()) continue;
        const auto t = Tokens(line);
        if (t.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        c.text = line;
        const std::string& word = t[0];
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + " (" + line + "): " + why;
            return std::nullopt;
        };
        // Reads t[i] without a bounds test, so a branch checks its word count before calling this.
        // On failure the error is set and `outValue` stays as it was.
        auto number = [&](size_t i, const char* what, float& outValue, bool nonNegative) -> bool {
            auto v = Number(t[i]);
            if (!v || (nonNegative && *v < 0)) {
                error = "line " + std::to_string(lineNo) + " (" + line + "): " + what + " must be a" +
                        (nonNegative ? " number of 0 or more" : " number") + ", not '" + t[i] + "'";
                return false;
            }
            outValue = *v;
            return true;
        };
        // Every SECONDS of a line: a number of 0 or more, and at most a day.
        auto seconds = [&](size_t i, float& outValue) -> bool {
            if (!number(i, "SECONDS", outValue, true)) return false;
            if (outValue > kMaxScriptSeconds) {
                error = "line " + std::to_string(lineNo) + " (" + line + "): SECONDS must be at most " +
                        std::to_string(static_cast<int>(kMaxScriptSeconds)) + " (a day of game time), not '" +
                        t[i] + "'";
                return false;
            }
            return true;
        };
        const size_t n = t.size();
        if (word == "wait") {
            if (n != 2) return fail("usage: wait SECONDS");
            c.kind = Kind::Wait;
            if (!seconds(1, c.seconds)) return std::nullopt;
        } else if (word == "move") {
            if (n != 4) return fail("usage: move DX DY SECONDS");
            c.kind = Kind::Move;
            // The tests stop at the first bad word, so the error names the leftmost one. DX and DY
            // may be negative.
            if (!number(1, "DX", c.direction.x, false) || !number(2, "DY", c.direction.y, false) ||
                !seconds(3, c.seconds))
                return std::nullopt;
            // The joystick always hands on a unit direction, whatever the drag distance.
            c.direction = c.direction.Normalized();
        } else if (word == "goto") {
            if (n < 2) return fail("usage: goto NAME");
            c.kind = Kind::Goto;
            c.name = Join(t, 1, n);
        } else if (word == "goal") {
            if (n != 1) return fail("usage: goal");
            c.kind = Kind::Goal;
        } else if (word == "near") {
            if (n != 2) return fail("usage: near TAG | near layer:N");
            c.kind = Kind::Near;
            if (t[1].rfind("layer:", 0) == 0) {
                auto v = Number(t[1].substr(6));
                // 'layer:' with nothing after it and 'layer:x' give no number, and 'layer:2.5'
                // differs from its floor of 2; all three are refused.
                if (!v || *v != std::floor(*v) || *v < 0 || *v > 15)
                    return fail("the layer must be a whole number from 0 to 15, not '" + t[1].substr(6) +
                                "'");
                c.layer = static_cast<int>(*v);
            } else {
                c.name = t[1];
            }
        } else if (word == "tap") {
            if (n < 2) return fail("usage: tap NAME[#K]");
            c.kind = Kind::Tap;
            c.name = Join(t, 1, n);
            // The last '#' splits the name: 'Slot#2#3' is widget 3 of the name 'Slot#2'. With no
            // '#' the index keeps its default.
            if (const size_t hash = c.name.rfind('#'); hash != std::string::npos) {
                auto k = Number(c.name.substr(hash + 1));
                if (!k || *k != std::floor(*k) || *k < 1 || *k > 999)
                    return fail("after '#' comes which widget of that name, a whole number from 1, not '" +
                                c.name.substr(hash + 1) + "'");
                c.index = static_cast<int>(*k);
                c.name.resize(hash);
            }
        } else if (word == "key") {
            engine::Key k;
            if (n != 2) return fail("usage: key NAME");
            if (!engine::KeyFromName(t[1], k))
                return fail("unknown key '" + t[1] +
                            "' (letters, digits, Space, Enter, Escape, Tab, Left, ...)");
            c.kind = Kind::Key;
            c.key = static_cast<int>(k);
        } else if (word == "drag") {
            if (!ParseDrag(t, c, fail, number, seconds)) return std::nullopt;
        } else if (word == "focus") {
            if (n != 2 || (t[1] != "lost" && t[1] != "gained")) return fail("usage: focus lost|gained");
            c.kind = Kind::Focus;
            // Pause uses the same flag for 'on', so its meaning depends on the kind.
            c.flag = t[1] == "gained";
        } else if (word == "pause") {
            if (n != 2 || (t[1] != "on" && t[1] != "off")) return fail("usage: pause on|off");
            c.kind = Kind::Pause;
            c.flag = t[1] == "on";
        } else if (word == "quit") {
            if (n != 1) return fail("usage: quit");
            c.kind = Kind::Quit;
        } else {
            return fail("unknown command '" + word +
                        "' (wait, move, goto, near, goal, tap, key, drag, focus, pause, quit)");
        }
        out.push_back(std::move(c));
    }
    return out;
}
