/*
 * Turns a script path into its text by narrowing in steps: the file's type and size are asked for
 * first, then at most one byte over the cap is read, then the text is walked line by line. Each
 * failure fills `error` and returns nothing, so a caller never gets part of a script.
 */
#include "app/ScriptFile.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Printable.h"

namespace fs = std::filesystem;

std::optional<std::string> ScriptFile::Read(const std::string& path, std::string& error) {
    const std::string named = "the script '" + engine::Printable(path) + "'";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) {
        error = "cannot read " + named + ": " + ec.message();
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = fs::is_directory(status) ? "it is a folder, not a script file" : "it is not a regular file";
        return std::nullopt;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read " + named + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxBytes) {
        error = "the script is " + std::to_string(size) + " bytes; at most " + std::to_string(kMaxBytes) +
                " are read";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + named;
        return std::nullopt;
    }
    // Read no more than the cap even if the file grew since it was measured.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits, so only the bad bit counts as a
    // read error here.
    if (in.bad()) {
        error = "cannot read the script";
        return std::nullopt;
    }
    // Cut to the bytes that arrived; the buffer's one extra byte lets the next test notice a file
    // past the cap.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
        error = "the script grew past " + std::to_string(kMaxBytes) + " bytes while it was read";
        return std::nullopt;
    }
    size_t lineNo = 1;
    for (size_t start = 0; start < text.size(); ++lineNo) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The newline is not counted, so a line of 4096 bytes passes and one of 4097 fails.
        if (end - start > kMaxLineBytes) {
            error = "line " + std::to_string(lineNo) + " (" + engine::Printable(text.substr(start, 60)) +
                    "...) is longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return std::nullopt;
        }
        start = end + 1;
    }
    return text;
}
