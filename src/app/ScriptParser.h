#pragma once
// The script language's reader: text in, commands out, with the first bad line named. Pure: it
// touches no scene, so it is tested and fuzzed alone.
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptCommand.h"

/// The longest SECONDS a line may ask for: a day of game time, far past any session a script
/// plays; a larger one is a typing slip that would keep a headless run going for days.
constexpr float kMaxScriptSeconds = 86400.f;

/// Reads a script; on the first bad line returns nothing and puts "line N: ..." into `error`.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);
