/*
 * Finds pictures by reference, rasterises them at stepped sizes and shares the bitmaps between
 * draws. A reference first becomes a Source, which is remembered even when broken so that its
 * error is logged once. The source's index and the stepped size then form the key for both
 * finished bitmaps and prefetched work. Get answers from the held bitmaps, else takes over a
 * prefetched result or rasterises on the spot, and trims when the budget is exceeded. NextFrame
 * advances the clock by which Trim decides what may go.
 */
#include "engine/render/PictureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/SvgBands.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Just the text is lowered before comparing, so the suffix must be given in lower case; "A.SVG"
// then matches ".svg".
bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// The value of attribute `name` inside the tag text, or empty.
std::string Attribute(const std::string& tag, const char* name) {
    size_t pos = 0;
    const std::string key = name;
    while ((pos = tag.find(key, pos)) != std::string::npos) {
        // The name must open the text or follow white space, so a search for "width" passes over
        // the one inside "stroke-width".
        bool startOk = pos == 0 || std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        size_t p = pos + key.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (startOk && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char q = tag[p];
                size_t end = tag.find(q, p + 1);
                if (end != std::string::npos) return tag.substr(p + 1, end - p - 1);
            }
        }
        pos += key.size();
    }
    return "";
}

// A length in pixels ("256", "256px"); other units are not lengths we can use.
bool PixelLength(const std::string& v, float& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // Whatever the number parser left over is the unit: "12em" leaves "em" and is refused.
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(f > 0) || !(unit.empty() || unit == "px")) return false;
    out = f;
    return true;
}

// Takes over the surface: it is either returned as it is or freed after conversion, so callers
// must go on with the result alone. When the conversion fails the input is gone too and the result
// is null.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

/// An SVG document rasterised `size` pixels along its longer side; nullptr when it cannot be.
SDL_Surface* RasteriseSvg(const std::string& data, bool byWidth, int size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    // The side passed as 0 follows from the picture's aspect. The stream reads `data` in place, so
    // the text must outlive this call.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, byWidth ? size : 0, byWidth ? 0 : size);
    SDL_RWclose(rw);
    return ToArgb(s);
}

}  // namespace

bool ParseSvgSize(const std::string& svg, Vec2& size) {
    size_t start = svg.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = svg.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = svg.substr(start + 4, end - start - 4);
    float w = 0, h = 0;
    bool hasW = PixelLength(Attribute(tag, "width"), w);
    bool hasH = PixelLength(Attribute(tag, "height"), h);
    float vw = 0, vh = 0;
    std::string vb = Attribute(tag, "viewBox");
    bool hasVb = false;
    if (!vb.empty()) {
        // View box numbers may be parted by commas or spaces; with commas turned into spaces,
        // "0,0,64 32" reads as four numbers.
        for (char& c : vb)
            if (c == ',') c = ' ';
        std::istringstream in(vb);
        float x, y;
        hasVb = static_cast<bool>(in >> x >> y >> vw >> vh) && vw > 0 && vh > 0;
    }
    if (hasW && hasH) {
        size = {w, h};
        return true;
    }
    // Width 100 with a view box of 200 x 50 gives 100 x 25.
    if (hasVb) {
        // One given side with a view box keeps the box's aspect.
        if (hasW)
            size = {w, w * vh / vw};
        else if (hasH)
            size = {h * vw / vh, h};
        else
            size = {vw, vh};
        return true;
    }
    return false;
}

PictureCache::PictureCache(std::string contentRoot) : root_(std::move(contentRoot)) {}

PictureCache::~PictureCache() {
    // Waits for each rasterisation that no Get collected, then frees its surface, which nothing
    // else owns.
    for (auto& [key, pending] : prefetched_)
        if (SDL_Surface* s = pending.get()) SDL_FreeSurface(s);
}

int PictureCache::QuantiseSize(float px) {
    // The negated comparison sends NaN to the smallest size as well.
    if (!(px > 8)) return 8;
    // The upper limit also keeps the size within the 16 bits that the bitmap key has for it.
    if (px >= 4096) return 4096;
    // Eight steps per doubling: a bitmap is never more than 9 % larger than it is drawn.
    double k = std::ceil(std::log2(static_cast<double>(px)) * 8.0 - 1e-6);
    int q = static_cast<int>(std::ceil(std::pow(2.0, k / 8.0) - 1e-6));
    return std::max(q, static_cast<int>(std::ceil(px - 1e-4f)));
}

std::string PictureCache::Resolve(const std::string& ref) {
    if (ref.empty()) return "";
    std::error_code ec;
    std::vector<fs::path> candidates;
    fs::path p(ref);
    // A reference with an extension is tried as given, then under the content folder. One without
    // is tried as .svg in both folders before .png, so an SVG wins over a PNG of the same name.
    if (p.has_extension()) {
        candidates.push_back(p);
        if (!root_.empty() && p.is_relative()) candidates.push_back(fs::path(root_) / p);
    } else if (!root_.empty()) {
        for (const char* ext : {".svg", ".png"}) {
            candidates.push_back(fs::path(root_) / "sprites" / (ref + ext));
            candidates.push_back(fs::path(root_) / (ref + ext));
        }
    }
    for (auto& c : candidates)
        if (fs::is_regular_file(c, ec)) return c.string();
    return "";
}

PictureCache::Source* PictureCache::SourceFor(const std::string& ref) {
    auto it = sources_.find(ref);
    if (it != sources_.end()) return it->second.broken ? nullptr : &it->second;
    // The returned pointer stays valid while other sources are added, because an unordered_map
    // does not move its elements and none is erased here.
    Source& src = sources_[ref];
    // Taken after the insertion, so indices start at 1 and stay unique as long as sources are not
    // erased.
    src.index = sources_.size();
    src.path = Resolve(ref);
    if (src.path.empty()) {
        src.broken = true;
        Log::Error(
            "missing picture '" + ref + "'" +
            (root_.empty() ? std::string() : " (looked under " + root_ + "/sprites for .svg and .png)"));
        return nullptr;
    }
    src.svg = EndsWith(src.path, ".svg");
    if (src.svg) {
        if (!ReadFile(src.path, src.data)) {
            src.broken = true;
            Log::Error("cannot read picture '" + ref + "' at " + src.path);
            return nullptr;
        }
        if (!ParseSvgSize(src.data, src.natural)) {
            // Our pictures declare their size. Measuring one that does not would mean rasterising
            // it at 1:1, and SDL_image leaks the parsed document of an SVG it cannot size.
            src.broken = true;
            Log::Error("broken picture '" + ref + "' at " + src.path +
                       ": the SVG declares no size (width and height, or a viewBox)");
            return nullptr;
        }
    } else {
        // The size of a PNG is known only by reading it, so the bitmap is kept at once under size
        // 0, the key KeyFor gives for it, and the first Get need not read the file again.
        BitmapPtr b = Rasterise(src, 0);
        if (!b) {
            src.broken = true;
            Log::Error("broken picture '" + ref + "' at " + src.path + ": " + IMG_GetError());
            return nullptr;
        }
        src.natural = {static_cast<float>(b->Width()), static_cast<float>(b->Height())};
        bitmaps_[src.index << 16] = Entry{b, frame_};
        bytes_ += b->Bytes();
    }
    return &src;
}

Vec2 PictureCache::NaturalSize(const std::string& ref) {
    Source* s = SourceFor(ref);
    return s ? s->natural : Vec2{};
}

BitmapPtr PictureCache::Rasterise(Source& src, int size) {
    ++rasterisations_;
    SDL_Surface* s = nullptr;
    if (src.svg) {
        const uint64_t key = (src.index << 16) | static_cast<uint64_t>(size);
        auto pending = prefetched_.find(key);
        if (pending != prefetched_.end()) {
            // Blocks until the thread is done if it is still at work. The entry is then erased,
            // since a future yields its result once.
            s = pending->second.get();
            prefetched_.erase(pending);
        } else {
            s = RasteriseSvg(src.data, src.natural.x >= src.natural.y, size);
        }
    } else {
        s = ToArgb(IMG_Load(src.path.c_str()));
    }
    if (!s) return nullptr;
    return std::make_shared<Bitmap>(s);
}

uint64_t PictureCache::KeyFor(const Source& src, float pixelWidth, float pixelHeight) {
    int q = 0;
    if (src.svg) {
        float major = std::max(src.natural.x, src.natural.y);
        // The larger of the two scales covers the wanted box: a 200 x 100 picture drawn at 50 x 50
        // needs max(0.25, 0.5), so 100 pixels along its longer side, which becomes 108.
        float scale = std::max(pixelWidth / std::max(src.natural.x, 1e-3f),
                               pixelHeight / std::max(src.natural.y, 1e-3f));
        q = QuantiseSize(scale * major);
    }
    // The low 16 bits hold the size and the bits above them the source index. PNGs keep size 0, so
    // one bitmap serves every drawn size.
    return (src.index << 16) | static_cast<uint64_t>(q);
}

void PictureCache::Prefetch(const std::string& ref, float pixelWidth, float pixelHeight) {
    Source* src = SourceFor(ref);
    if (!src || !src->svg) return;
    const uint64_t key = KeyFor(*src, pixelWidth, pixelHeight);
    if (bitmaps_.count(key) || prefetched_.count(key)) return;
    const int size = static_cast<int>(key & 0xFFFF);
    // What is fetched ahead is large and wanted soon (the loading screen's backdrop): a picture as
    // wide as it is tall or wider is rasterised in bands at once.
    const bool byWidth = src->natural.x >= src->natural.y;
    // The thread works on its own copies of the text and size and touches no member of the cache,
    // so the maps need no lock.
    prefetched_.emplace(
        key, std::async(std::launch::async, [data = src->data, natural = src->natural, byWidth, size] {
            return byWidth ? ToArgb(RasteriseSvgInBands(data, natural, size, SvgBandsForThisMachine()))
                           : RasteriseSvg(data, false, size);
        }));
}

BitmapPtr PictureCache::Get(const std::string& ref, float pixelWidth, float pixelHeight) {
    Source* src = SourceFor(ref);
    if (!src) return nullptr;
    const uint64_t key = KeyFor(*src, pixelWidth, pixelHeight);
    const int q = static_cast<int>(key & 0xFFFF);
    auto it = bitmaps_.find(key);
    if (it != bitmaps_.end()) {
        ++hits_;
        it->second.lastUse = frame_;
        return it->second.bitmap;
    }
    BitmapPtr b = Rasterise(*src, q);
    if (!b) {
        // Marks the whole reference, not just this size: later calls return null without another
        // attempt or log line.
        src->broken = true;
        Log::Error("cannot rasterise picture '" + ref + "' at " + src->path + ": " + IMG_GetError());
        return nullptr;
    }
    bitmaps_[key] = Entry{b, frame_};
    bytes_ += b->Bytes();
    // The new bitmap carries the current frame as its last use, so Trim cannot drop it here.
    if (bytes_ > budget_) Trim();
    return b;
}

void PictureCache::NextFrame() {
    ++frame_;
}

void PictureCache::Trim() {
    std::vector<std::pair<uint64_t, uint64_t>> byAge;  // (last use, key)
    // Bitmaps used in the current frame are left out, so the cache may stay above its budget when
    // one frame needs that much.
    for (auto& [k, e] : bitmaps_)
        if (e.lastUse < frame_) byAge.emplace_back(e.lastUse, k);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [use, key] : byAge) {
        // Going down to three quarters (288 MiB of the default 384) leaves room, so that the next
        // new bitmap does not trim again.
        if (bytes_ <= budget_ / 4 * 3) break;
        auto it = bitmaps_.find(key);
        bytes_ -= it->second.bitmap->Bytes();
        bitmaps_.erase(it);
    }
}

}  // namespace engine
