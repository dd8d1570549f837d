#pragma once
// The script language's reader: text in, commands out, with the first bad line named. Pure: it
// touches no scene, so it is tested and fuzzed alone.
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptCommand.h"

/// Reads a script; on the first bad line returns nothing and puts "line N: ..." into `error`.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);
