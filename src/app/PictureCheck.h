#pragma once
// The content check's look at the pictures: every picture a template, a window layout or the level
// names must exist, and every picture file under sprites/ must be one the game can draw.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

/// One content file whose strings may name pictures.
struct PictureSource {
    std::string file;  ///< shown in the problem, e.g. "templates/Tree.json"
    engine::Json tree;
};

/// Adds a line to `problems` for each missing picture (naming the first file that names it) and
/// each picture file that is broken (not a complete SVG with a size, or unreadable).
void CheckPictures(const std::string& contentDir, const std::vector<PictureSource>& sources,
                   std::vector<std::string>& problems);
