#pragma once
// The content check's look at the characters and their tasks: every text key a task or a
// character names exists with both its Chinese and its English text, a task's description fills
// only the placeholders the HUD passes ({0} target, {1} progress, {2} target), every task's
// characters have a row with lines, and every reward names a drop table whose items exist.
#include <string>
#include <vector>

namespace engine {
class AssetStore;
}

/// Adds one line to `problems` for each fault, naming the table, the row and the key.
void CheckTaskTexts(engine::AssetStore& assets, std::vector<std::string>& problems);
