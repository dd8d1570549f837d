// Renders the application icon's SVG to square PNGs for the hicolor theme, with the same
// rasteriser the game draws its pictures with, so the menu icon matches the game's art.
//
//   tarnwick_iconpng icon.svg SIZE out.png [SIZE out.png ...]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: tarnwick_iconpng icon.svg SIZE out.png [SIZE out.png ...]\n");
        return 2;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        int size = std::atoi(argv[i]);
        if (size < 8 || size > 2048) {
            std::fprintf(stderr, "tarnwick_iconpng: size '%s' is not between 8 and 2048\n", argv[i]);
            return 2;
        }
        SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
        if (!rw) {
            std::fprintf(stderr, "tarnwick_iconpng: cannot read '%s': %s\n", argv[1], SDL_GetError());
            return 1;
        }
        SDL_Surface* picture = IMG_LoadSizedSVG_RW(rw, size, size);
        SDL_RWclose(rw);
        if (!picture) {
            std::fprintf(stderr, "tarnwick_iconpng: cannot rasterise '%s': %s\n", argv[1], IMG_GetError());
            return 1;
        }
        int saved = IMG_SavePNG(picture, argv[i + 1]);
        SDL_FreeSurface(picture);
        if (saved != 0) {
            std::fprintf(stderr, "tarnwick_iconpng: cannot write '%s': %s\n", argv[i + 1], IMG_GetError());
            return 1;
        }
    }
    return 0;
}
