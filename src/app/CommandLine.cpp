/*
 * Turns the program's arguments into one settings record, or into a single message about the first
 * argument that does not fit. Parsing walks the words from left to right: switches set a flag, the
 * other options take the next word, and numbers go through two strict helpers that accept a text
 * only as a whole. Rules that span several options are checked after the walk, so the order of
 * options does not matter to them. Nothing is carried out here; the caller acts on the record. The
 * usage text and the choice of a default save folder stand apart from the parser.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <limits>

namespace {

// Writes `out` only on success, so a failed call leaves the caller's default in place. There is no
// upper limit besides that of long long; a caller that needs one checks it itself, as --window
// does.
bool ParseInteger(const std::string& text, long long low, long long& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        long long v = std::stoll(text, &used, 10);
        // stoll stops at the first character it cannot use, so the count of characters read must
        // equal the length: "12abc" gives 12 with 2 of 5 used and is refused.
        if (used != text.size() || v < low) return false;
        out = v;
        // stoll throws both for text without a number and for a value past long long; either way
        // the text is simply refused.
        return true;
    } catch (...) {
        return false;
    }
}

/// A whole number from 0 to 2^64 - 1, digits only (stoull would take "-1" as its wrapped value).
bool ParseUnsigned(const std::string& text, unsigned long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        out = std::stoull(text, nullptr, 10);
        return true;
    } catch (...) {
        return false;  // past 2^64 - 1
    }
}

}  // namespace

const char* CommandLine::Usage() {
    // Nothing derives this text from the parser, so a new option has to be added here as well as
    // in Parse.
    return "usage: tarnwick [--headless] [--frames N] [--seed N] [--save-dir DIR] [--content DIR]\n"
           "                [--lang cn|en] [--remote-config-url URL] [--script FILE] [--screenshot PATH]\n"
           "                [--dump-saves] [--window WxH] [--fullscreen] [--renderer software|gpu]\n"
           "                [--check-content] [--list-keys]\n"
           "                [--autoplay [sensible|wander]] [--autoplay-report FILE] "
           "[--autoplay-keep-playing]\n"
           "                [--help]\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves `i` onto it, so the loop does not
        // read it again as an option. On failure it has already filled `error`, and callers just
        // return. A word starting with "--" counts as the next option: "--save-dir --headless"
        // reports a missing value. A single dash passes, so "--frames -5" gets as far as the
        // number check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + a + " needs a value";
                return false;
            }
            // An empty path would fall back to a default (the player's own save) or be ignored.
            if (args[i + 1].empty()) {
                error = "option " + a + " needs a value, not an empty one";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--dump-saves") {
            c.dumpSaves = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--check-content") {
            c.checkContent = true;
        } else if (a == "--list-keys") {
            c.listKeys = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets the flag; the remaining words are still parsed, so "--help --frames 0"
            // ends in the error about --frames.
            c.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseInteger(v, 1, c.frames)) {
                error = "option --frames needs a positive whole number, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseUnsigned(v, c.seed)) {
                error = "option --seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--save-dir") {
            if (!value(c.saveDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(c.contentDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(c.script)) return std::nullopt;
        } else if (a == "--autoplay") {
            // The profile is optional: a following word that is not an option names it.
            c.autoplay = "sensible";
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                const std::string& profile = args[++i];
                if (profile != "sensible" && profile != "wander") {
                    error = "option --autoplay takes sensible or wander, not '" + profile + "'";
                    return std::nullopt;
                }
                c.autoplay = profile;
            }
        } else if (a == "--autoplay-report") {
            if (!value(c.autoplayReport)) return std::nullopt;
        } else if (a == "--autoplay-keep-playing") {
            c.autoplayKeepPlaying = true;
        } else if (a == "--screenshot") {
            if (!value(c.screenshot)) return std::nullopt;
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            if (v != "cn" && v != "en") {
                error = "option --lang takes cn or en, not '" + v + "'";
                return std::nullopt;
            }
            c.lang = v;
        } else if (a == "--renderer") {
            if (!value(v)) return std::nullopt;
            if (v != "software" && v != "gpu") {
                error = "option --renderer takes software or gpu, not '" + v + "'";
                return std::nullopt;
            }
            c.renderer = v;
        } else if (a == "--remote-config-url") {
            // Does not use `value`, which would refuse an empty word. The optional keeps the two
            // cases apart: not given holds nothing, while an empty argument holds an empty string.
            if (i + 1 >= args.size()) {
                error = "option --remote-config-url needs a value";
                return std::nullopt;
            }
            c.remoteConfigUrl = args[++i];  // may be empty: switches the remote configuration off
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            long long w = 0, h = 0;
            // "1280x720" splits at index 4 into "1280" and "720". With a second x, as in
            // "1280x720x2", the right part is "720x2" and fails as a number. The upper limit is
            // tested on the long long values, before they are narrowed to int.
            if (x == std::string::npos || !ParseInteger(v.substr(0, x), 64, w) ||
                !ParseInteger(v.substr(x + 1), 64, h) || w > 16384 || h > 16384) {
                error = "option --window takes WIDTHxHEIGHT (64 to 16384 each), not '" + v + "'";
                return std::nullopt;
            }
            c.windowWidth = static_cast<int>(w);
            c.windowHeight = static_cast<int>(h);
            c.windowSet = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // `value` refuses empty words, so an empty script or report path here means that the option
    // was not given.
    if (!c.script.empty() && c.autoplay) {
        error = "options --script and --autoplay cannot be used together";
        return std::nullopt;
    }
    if (!c.autoplayReport.empty() && !c.autoplay) {
        error = "option --autoplay-report needs --autoplay";
        return std::nullopt;
    }
    if (c.autoplayKeepPlaying && !c.autoplay) {
        error = "option --autoplay-keep-playing needs --autoplay";
        return std::nullopt;
    }
    return c;
}

std::string DefaultSaveDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would land directly
    // under the root, as "/tarnwick".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarnwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tarnwick";
    // With neither variable usable, the folder is relative to the directory the program was
    // started in.
    return ".tarnwick";
}
