#include "tables/TextFormat.h"

// Replaces "{0}", "{1}" and so on with the matching argument: "{0}/{1}" with "3" and "10" gives
// "3/10". Inserted text is not scanned again.
std::string FormatPlaceholders(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size();) {
        if (format[i] == '{') {
            const size_t close = format.find('}', i + 1);
            if (close != std::string::npos && close > i + 1) {
                const std::string digits = format.substr(i + 1, close - i - 1);
                // Three digits at most keeps stoul within range.
                bool numeric = digits.size() <= 3;
                for (char c : digits) numeric = numeric && c >= '0' && c <= '9';
                if (numeric) {
                    const size_t index = std::stoul(digits);
                    if (index < args.size()) {
                        out += args[index];
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Anything that is not a usable placeholder, such as "{}" or too high an index, is copied
        // unchanged.
        out += format[i++];
    }
    return out;
}
