#pragma once
// One command of a script (see ScriptDriver.h for the language), as the parser reads it and the
// driver runs it. The autoplayer builds its own commands the same way.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

struct ScriptCommand {
    enum class Kind { Wait, Move, Goto, Near, Goal, Tap, Drag, Focus, Pause, Quit, Key };
    Kind kind = Kind::Wait;
    int line = 0;             ///< 1-based line in the file
    std::string text;         ///< the line as written, without the comment
    std::string name;         ///< goto / tap / drag: the object; near: the tag
    int layer = -1;           ///< near layer:N
    engine::Vec2 direction;   ///< move
    float seconds = 0;        ///< wait, move, drag
    float from = 0, to = 0;   ///< drag: the first and the last value of the path
    std::vector<float> path;  ///< drag: every value the finger passes through, in order
    bool flag = false;        ///< focus gained / pause on
    /// goto: walk to this very object instead of one found by name (set by code, never by a
    /// script line; the autoplayer picks its targets itself).
    engine::Ref<engine::SceneObject> object;
    int index = 0;  ///< tap NAME#K: K (0 when not given)
    int key = -1;   ///< key: the engine::Key
};
