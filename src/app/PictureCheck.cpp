#include "app/PictureCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Math.h"
#include "engine/render/PictureCache.h"

namespace fs = std::filesystem;

namespace {

/// Strings of the form "<set>/<name>" whose set is a folder under sprites/ are picture references
/// (sprite fields, animation frames, tile keys, palettes): other strings such as widget paths
/// start with something else.
void GatherRefs(const engine::Json& j, const std::set<std::string>& sets, const std::string& file,
                std::map<std::string, std::string>& refs) {
    if (j.is_object() || j.is_array()) {
        for (const auto& v : j) GatherRefs(v, sets, file, refs);
        return;
    }
    if (!j.is_string()) return;
    const std::string& s = j.get_ref<const std::string&>();
    const size_t slash = s.find('/');
    if (slash == std::string::npos || !sets.count(s.substr(0, slash))) return;
    refs.try_emplace(s, file);
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Why an SVG text cannot be drawn as it is meant to, or empty.
std::string SvgFault(const std::string& text) {
    if (text.find("<svg") == std::string::npos) return "no <svg> element";
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string::npos || text[last] != '>' ||
        (text.rfind("</svg>") == std::string::npos && text.compare(last - 1, 2, "/>") != 0))
        return "the file ends before its <svg> element does (cut off?)";
    engine::Vec2 size;
    if (!engine::ParseSvgSize(text, size)) return "no size (width and height, or a viewBox)";
    return {};
}

}  // namespace

void CheckPictures(const std::string& contentDir, const std::vector<PictureSource>& sources,
                   std::vector<std::string>& problems) {
    const fs::path sprites = fs::path(contentDir) / "sprites";
    std::set<std::string> sets;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(sprites, ec))
        if (e.is_directory(ec)) sets.insert(e.path().filename().string());

    engine::PictureCache cache(contentDir);
    std::map<std::string, std::string> refs;  // reference -> the first file naming it
    for (const PictureSource& s : sources) GatherRefs(s.tree, sets, s.file, refs);
    for (const auto& [ref, file] : refs)
        if (cache.Resolve(ref).empty())
            problems.push_back(file + ": names picture '" + ref + "', which is missing (no sprites/" + ref +
                               ".svg or .png)");

    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(sprites, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::string ext = p.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext != ".svg" && ext != ".png") continue;
        const std::string shown = fs::relative(p, contentDir, ec).string();
        std::string fault = ext == ".svg" ? SvgFault(ReadAll(p)) : std::string();
        // Drawn small once: what the rasteriser refuses is broken too.
        if (fault.empty() && !cache.Get(p.string(), 16, 16)) fault = "cannot be drawn";
        if (!fault.empty()) problems.push_back("picture " + shown + ": broken: " + fault);
    }
}
