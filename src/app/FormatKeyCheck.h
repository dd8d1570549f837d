#pragma once
// The content check's look at the texts code fills in: each such key carries exactly the
// placeholders its code passes, in both languages, so no line shows "{1}" or loses a count
// ("You found Gold!").
#include <string>
#include <vector>

namespace engine {
class AssetStore;
}

/// Adds one line to `problems` for each key whose Chinese or English text lacks a placeholder
/// its code fills, or has one the code does not fill.
void CheckFormatKeys(engine::AssetStore& assets, std::vector<std::string>& problems);
