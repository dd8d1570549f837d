// Contact sheet of SVG pictures, rasterised by SDL2_image exactly as the game loads them, so the
// artist sees what the player will see.
//
//   tarnwick_svgsheet [options] -o sheet.png a.svg b.svg ...
//     -o FILE     output PNG (required)
//     --cols N    pictures per row (default 8)
//     --gap N     pixels between cells and around the sheet (default 16)
//     --scale F   rasterise at F times the picture's own size (default 1; 2 for a close look)
//     --tile N    repeat each picture N x N without gaps, to check that ground tiles are seamless
//     --bg RRGGBB background colour (default light cream F3EFE6)
//     --dark      darker background (7A8B8F), to judge white art such as clouds and foam
//
// Each cell is as large as the largest picture; pictures sit centred on the cell's bottom line,
// where standing objects have their pivot.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string out;
    int cols = 8;
    int gap = 16;
    float scale = 1.0f;
    int tile = 1;
    Uint32 bg = 0xF3EFE6;
    std::vector<std::string> files;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: tarnwick_svgsheet [--cols N] [--gap N] [--scale F] [--tile N] [--bg RRGGBB] "
                 "[--dark] -o out.png file.svg...\n");
    return 2;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char*& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "-o") {
            if (!next(v)) return false;
            o.out = v;
        } else if (a == "--cols") {
            if (!next(v)) return false;
            o.cols = std::max(1, std::atoi(v));
        } else if (a == "--gap") {
            if (!next(v)) return false;
            o.gap = std::max(0, std::atoi(v));
        } else if (a == "--scale") {
            if (!next(v)) return false;
            o.scale = static_cast<float>(std::atof(v));
            if (o.scale <= 0.0f) return false;
        } else if (a == "--tile") {
            if (!next(v)) return false;
            o.tile = std::clamp(std::atoi(v), 1, 16);
        } else if (a == "--bg") {
            if (!next(v)) return false;
            o.bg = static_cast<Uint32>(std::strtoul(v, nullptr, 16));
        } else if (a == "--dark") {
            o.bg = 0x7A8B8F;
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else {
            o.files.push_back(a);
        }
    }
    return !o.out.empty() && !o.files.empty();
}

// Loads one picture the way the game does; a scale other than 1 uses the sized SVG loader so the
// vector art is rasterised sharp rather than stretched.
SDL_Surface* Load(const std::string& path, float scale) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s || scale == 1.0f) return s;
    int w = std::max(1, static_cast<int>(s->w * scale + 0.5f));
    int h = std::max(1, static_cast<int>(s->h * scale + 0.5f));
    SDL_FreeSurface(s);
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);  // leaves the stream open
    SDL_RWclose(rw);
    return sized;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return Usage();
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);

    std::vector<SDL_Surface*> pics;
    int cellW = 1, cellH = 1, failed = 0;
    for (const auto& f : o.files) {
        SDL_Surface* s = Load(f, o.scale);
        if (!s) {
            std::fprintf(stderr, "cannot load %s: %s\n", f.c_str(), IMG_GetError());
            ++failed;
            continue;
        }
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) continue;
        SDL_SetSurfaceBlendMode(c, SDL_BLENDMODE_BLEND);
        cellW = std::max(cellW, c->w * o.tile);
        cellH = std::max(cellH, c->h * o.tile);
        pics.push_back(c);
    }
    if (pics.empty()) return 1;

    const int n = static_cast<int>(pics.size());
    const int cols = std::min(o.cols, n);
    const int rows = (n + cols - 1) / cols;
    const int W = o.gap + cols * (cellW + o.gap);
    const int H = o.gap + rows * (cellH + o.gap);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr,
                 SDL_MapRGBA(sheet->format, (o.bg >> 16) & 0xFF, (o.bg >> 8) & 0xFF, o.bg & 0xFF, 255));
    // A faint cell outline shows where each picture's box lies.
    const Uint32 line = SDL_MapRGBA(sheet->format, 0xD6, 0xCF, 0xC0, 255);

    for (int i = 0; i < n; ++i) {
        const int cx = o.gap + (i % cols) * (cellW + o.gap);
        const int cy = o.gap + (i / cols) * (cellH + o.gap);
        SDL_Rect frame{cx - 1, cy - 1, cellW + 2, cellH + 2};
        SDL_FillRect(sheet, &frame, line);
        SDL_Rect inner{cx, cy, cellW, cellH};
        SDL_FillRect(sheet, &inner,
                     SDL_MapRGBA(sheet->format, (o.bg >> 16) & 0xFF, (o.bg >> 8) & 0xFF, o.bg & 0xFF, 255));
        SDL_Surface* p = pics[i];
        const int bw = p->w * o.tile, bh = p->h * o.tile;
        const int ox = cx + (cellW - bw) / 2;
        const int oy = cy + (cellH - bh);
        for (int ty = 0; ty < o.tile; ++ty)
            for (int tx = 0; tx < o.tile; ++tx) {
                SDL_Rect dst{ox + tx * p->w, oy + ty * p->h, p->w, p->h};
                SDL_BlitSurface(p, nullptr, sheet, &dst);
            }
    }

    int rc = 0;
    if (IMG_SavePNG(sheet, o.out.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", o.out.c_str(), IMG_GetError());
        rc = 1;
    } else {
        std::printf("%s: %d pictures, %dx%d\n", o.out.c_str(), n, W, H);
    }
    for (auto* p : pics) SDL_FreeSurface(p);
    SDL_FreeSurface(sheet);
    IMG_Quit();
    SDL_Quit();
    return rc != 0 ? rc : (failed ? 1 : 0);
}
