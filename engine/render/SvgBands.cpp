#include "engine/render/SvgBands.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

namespace engine {

namespace {

SDL_Surface* RasteriseWide(const std::string& svg, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    return s;
}

/// Where the attribute `name` of the tag text stands: from the blank before it to past its closing
/// quote; false when the tag has none.
bool FindAttribute(const std::string& tag, const std::string& name, size_t& from, size_t& to,
                   std::string& value) {
    for (size_t pos = tag.find(name); pos != std::string::npos; pos = tag.find(name, pos + 1)) {
        if (pos == 0 || !std::isspace(static_cast<unsigned char>(tag[pos - 1]))) continue;
        size_t p = pos + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const size_t end = tag.find(tag[p], p + 1);
        if (end == std::string::npos) return false;
        from = pos - 1;
        to = end + 1;
        value = tag.substr(p + 1, end - p - 1);
        return true;
    }
    return false;
}

/// A length in pixels ("256", "256px") of the root tag's attribute `name`; 0 when it has none or
/// another unit.
float PixelAttribute(const std::string& tag, const char* name) {
    size_t from = 0, to = 0;
    std::string value;
    if (!FindAttribute(tag, name, from, to, value)) return 0;
    char* end = nullptr;
    const float f = std::strtof(value.c_str(), &end);
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }),
               unit.end());
    return f > 0 && (unit.empty() || unit == "px") ? f : -1;
}

/// Whether the root tag can be framed on a band: its view box (or its size when it has none) has
/// the shape of its size, and its size is `natural` as the rasteriser reads it (a missing width or
/// height is the view box's).
bool Frameable(const std::string& tag, Vec2 natural, float box[4]) {
    size_t from = 0, to = 0;
    std::string value;
    const float w = PixelAttribute(tag, "width"), h = PixelAttribute(tag, "height");
    if (w < 0 || h < 0) return false;
    if (FindAttribute(tag, "viewBox", from, to, value)) {
        std::replace(value.begin(), value.end(), ',', ' ');
        std::istringstream in(value);
        if (!(in >> box[0] >> box[1] >> box[2] >> box[3]) || !(box[2] > 0) || !(box[3] > 0)) return false;
    } else {
        if (w == 0 || h == 0) return false;
        box[0] = box[1] = 0;
        box[2] = w;
        box[3] = h;
    }
    const float readW = w > 0 ? w : box[2], readH = h > 0 ? h : box[3];
    auto near = [](float a, float b) {
        return std::fabs(a - b) <= 1e-4f * std::max(std::fabs(a), std::fabs(b));
    };
    return near(readW, natural.x) && near(readH, natural.y) && near(box[2] / box[3], readW / readH);
}

std::string Without(std::string tag, const char* name) {
    size_t from = 0, to = 0;
    std::string value;
    while (FindAttribute(tag, name, from, to, value)) tag.erase(from, to - from);
    return tag;
}

}  // namespace

int SvgBandsForThisMachine() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

SDL_Surface* RasteriseSvgInBands(const std::string& svg, Vec2 natural, int width, int bands) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? open : svg.find('>', open);
    float box[4];
    if (bands <= 1 || width <= 0 || close == std::string::npos || !(natural.x > 0) || !(natural.y > 0) ||
        !Frameable(svg.substr(open, close - open), natural, box))
        return RasteriseWide(svg, width);

    // The whole picture's height as one piece of that width gets it.
    const float scale = static_cast<float>(width) / natural.x;
    const int height = static_cast<int>(std::ceil(natural.y * scale));
    bands = std::min(bands, std::max(1, height / 16));
    std::string tag = svg.substr(open, close - open);
    if (!tag.empty() && tag.back() == '/') return RasteriseWide(svg, width);  // an empty document
    tag = Without(Without(Without(tag, "width"), "height"), "viewBox");
    const std::string before = svg.substr(0, open), after = svg.substr(close);
    const float unitsPerPixel = box[3] / natural.y / scale;

    // Each band one row taller where it can be, so rounding never leaves it a row short.
    auto band = [&](int k) -> SDL_Surface* {
        const int y0 = height * k / bands, y1 = std::min(height, height * (k + 1) / bands + 1);
        char frame[256];
        std::snprintf(frame, sizeof frame, " width=\"%.9g\" height=\"%.9g\" viewBox=\"%.9g %.9g %.9g %.9g\"",
                      natural.x, (y1 - y0) / scale, box[0], box[1] + y0 * unitsPerPixel, box[2],
                      (y1 - y0) * unitsPerPixel);
        return RasteriseWide(before + tag + frame + after, width);
    };
    std::vector<std::future<SDL_Surface*>> others;
    for (int k = 1; k < bands; ++k)
        others.push_back(std::async(std::launch::async | std::launch::deferred, band, k));
    std::vector<SDL_Surface*> pieces{band(0)};
    for (auto& f : others) pieces.push_back(f.get());

    SDL_Surface* whole =
        pieces[0] ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pieces[0]->format->format) : nullptr;
    bool ok = whole != nullptr;
    for (int k = 0; k < bands && ok; ++k) {
        const int y0 = height * k / bands, rows = height * (k + 1) / bands - y0;
        SDL_Surface* piece = pieces[k];
        ok = piece && piece->w == width && piece->h >= rows && piece->format->format == whole->format->format;
        for (int y = 0; ok && y < rows; ++y)
            std::memcpy(static_cast<char*>(whole->pixels) + static_cast<size_t>(y0 + y) * whole->pitch,
                        static_cast<const char*>(piece->pixels) + static_cast<size_t>(y) * piece->pitch,
                        static_cast<size_t>(width) * 4);
    }
    for (SDL_Surface* piece : pieces)
        if (piece) SDL_FreeSurface(piece);
    if (ok) return whole;
    if (whole) SDL_FreeSurface(whole);
    return RasteriseWide(svg, width);
}

}  // namespace engine
