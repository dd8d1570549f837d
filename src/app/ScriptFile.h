#pragma once
// Reading a `--script` file with bounds: the path comes from the command line, so it may name a
// device that never ends (/dev/zero), a folder or a huge file. Only a regular file of a sane size
// whose lines are of a sane length is read.
#include <optional>
#include <string>

struct ScriptFile {
    /// A script longer than this is refused before it is read.
    static constexpr size_t kMaxBytes = 4u << 20;
    /// A line longer than this is refused (no command needs more than a widget name or two numbers).
    static constexpr size_t kMaxLineBytes = 4096;

    /// The whole text of the script at `path`, or nothing with the reason (unprintable bytes
    /// escaped) in `error`.
    static std::optional<std::string> Read(const std::string& path, std::string& error);
};
