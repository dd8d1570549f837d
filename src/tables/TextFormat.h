#pragma once
// Filling a language line's placeholders: every window that shows a line with numbers or names in
// it ("{0} left", "{0} × {1}") uses the same rule, so a translator may reorder them freely.
#include <string>
#include <vector>

/// Fills the placeholders {0}, {1}, … of `format` with `args` in order; others stay as they are.
std::string FormatPlaceholders(const std::string& format, const std::vector<std::string>& args);
