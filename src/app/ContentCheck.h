#pragma once
// `tarnwick --check-content`: builds the level, every template and every window layout of a
// content folder in a scratch scene, reads every table, the settings and the audio list, looks at
// every picture named anywhere and every picture file, and reports every problem found, by file.
#include <string>
#include <vector>

#include "world/LevelBuilder.h"

namespace engine {
class ComponentRegistry;
class TemplateLoader;
}  // namespace engine

/// Every problem in the content folder, one line each (empty: all good).
std::vector<std::string> CheckContent(const std::string& contentDir,
                                      const engine::ComponentRegistry& registry);

/// What in a content folder cannot be played at all, so that start-up stops instead of crashing or
/// filling the memory: a level refused whole, and the level or a template that would make more
/// objects than a build may. One line each, naming the file; empty when all can be played.
std::vector<std::string> UnplayableContent(const std::string& contentDir,
                                           const engine::TemplateLoader& loader,
                                           const LevelBuilder::LevelFile& level);

/// What a content folder lacks to run a game at all (the settings, the tables, the level, the
/// templates, the window layouts, the pictures), one entry each; empty when nothing is missing.
std::vector<std::string> MissingContent(const std::string& contentDir);
