/*
 * Finds the content folder from the binary's location: the path from ExecutablePath() feeds
 * ContentCandidates(), whose list FindContentDir() tests in order.
 */
#include "app/ContentLocation.h"

#include <filesystem>

namespace fs = std::filesystem;

std::vector<std::string> ContentCandidates(const std::string& executable, const std::string& dataDir,
                                           const std::string& fallback) {
    fs::path dir = fs::path(executable).parent_path();
    std::vector<std::string> out;
    // Worked out on the text alone, without touching the disk: /opt/game/bin/tarnwick with
    // "share/tarnwick" gives /opt/game/share/tarnwick.
    if (!dataDir.empty()) out.push_back((dir / ".." / dataDir).lexically_normal().string());
    out.push_back((dir / ".." / "content").lexically_normal().string());
    out.push_back((dir / "content").lexically_normal().string());
    if (!fallback.empty()) out.push_back(fallback);
    return out;
}

std::string FindContentDir(const std::vector<std::string>& candidates) {
    std::error_code ec;
    for (const std::string& c : candidates)
        if (fs::is_regular_file(fs::path(c) / "settings.json", ec))
            return fs::weakly_canonical(c, ec).string();
    return {};
}

std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, the path is built from argv0 and the working folder, with a
    // null argv0 taken as empty.
    if (!ec && !self.empty()) return self.string();
    return fs::absolute(fs::path(argv0 ? argv0 : ""), ec).string();
}
