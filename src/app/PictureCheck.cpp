#include "app/PictureCheck.h"

#include <algorithm>
#include <cstdint>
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

/// The largest side of a picture, in pixels (the loading screen's backdrop, the largest, is
/// 1920), and the largest picture file: past them a picture would take the memory of many.
constexpr float kMaxPicturePixels = 8192;
constexpr uintmax_t kMaxPictureBytes = 16u << 20;

std::string SizeFault(float width, float height) {
    if (width >= 1 && height >= 1 && width <= kMaxPicturePixels && height <= kMaxPicturePixels) return {};
    return "its size " + std::to_string(static_cast<long long>(width)) + " x " +
           std::to_string(static_cast<long long>(height)) + " is not 1 to " +
           std::to_string(static_cast<int>(kMaxPicturePixels)) + " pixels a side";
}

/// Why an SVG text cannot be drawn as it is meant to, or empty.
std::string SvgFault(const std::string& text) {
    if (text.find("<svg") == std::string::npos) return "no <svg> element";
    // An entity that expands into entities grows without end ("a billion laughs"); the pictures
    // of this game declare none.
    if (text.find("<!ENTITY") != std::string::npos || text.find("<!DOCTYPE") != std::string::npos)
        return "it declares a document type or entities, which a picture of this game never needs";
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string::npos || text[last] != '>' ||
        (text.rfind("</svg>") == std::string::npos && text.compare(last - 1, 2, "/>") != 0))
        return "the file ends before its <svg> element does (cut off?)";
    engine::Vec2 size;
    if (!engine::ParseSvgSize(text, size)) return "no size (width and height, or a viewBox)";
    return SizeFault(size.x, size.y);
}

/// Why a PNG file's header forbids drawing it, or empty (the rasteriser judges the rest).
std::string PngFault(const std::string& head) {
    if (head.size() < 24 || head.compare(12, 4, "IHDR") != 0) return {};
    const auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(head[at])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(head[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(head[at + 2])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(head[at + 3]));
    };
    return SizeFault(static_cast<float>(u32(16)), static_cast<float>(u32(20)));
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
        std::string fault;
        if (const uintmax_t bytes = fs::file_size(p, ec); !ec && bytes > kMaxPictureBytes)
            fault = "the file holds " + std::to_string(bytes) + " bytes, more than " +
                    std::to_string(kMaxPictureBytes) + " a picture may";
        else
            fault = ext == ".svg" ? SvgFault(ReadAll(p)) : PngFault(ReadAll(p).substr(0, 24));
        // Drawn small once: what the rasteriser refuses is broken too.
        if (fault.empty() && !cache.Get(p.string(), 16, 16)) fault = "cannot be drawn";
        if (!fault.empty()) problems.push_back("picture " + shown + ": broken: " + fault);
    }
}
