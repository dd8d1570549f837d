#pragma once
// Where the game's content lives when --content is not given. An installed game keeps it in
// <prefix>/share/tarnwick beside <prefix>/games/tarnwick; a checkout keeps it in content/ beside the
// build folder. Both are found from the binary's own location, so any working folder will do.
#include <string>
#include <vector>

/// The folders tried, in order, for a binary at `executable`: the installed data folder
/// (`<exe dir>/../<dataDir>`), the checkout's `<exe dir>/../content`, `<exe dir>/content`, then
/// `fallback` (the source tree the build was made from) when it is not empty.
std::vector<std::string> ContentCandidates(const std::string& executable, const std::string& dataDir,
                                           const std::string& fallback);

/// The first candidate that holds settings.json; empty when none does.
std::string FindContentDir(const std::vector<std::string>& candidates);

/// The running binary's path (from /proc/self/exe, which is right however the game was started),
/// else `argv0` made absolute.
std::string ExecutablePath(const char* argv0);
