#pragma once
// `tarnwick --check-content`: builds the level, every template and every window layout of a
// content folder in a scratch scene, reads every table, the settings and the audio list, looks at
// every picture named anywhere and every picture file, and reports every problem found, by file.
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

/// Every problem in the content folder, one line each (empty: all good).
std::vector<std::string> CheckContent(const std::string& contentDir,
                                      const engine::ComponentRegistry& registry);

/// What a content folder lacks to run a game at all (the settings, the tables, the level, the
/// templates, the window layouts, the pictures), one entry each; empty when nothing is missing.
std::vector<std::string> MissingContent(const std::string& contentDir);
