/*
 * Wraps an SDL surface, which is freed together with the wrapper, and answers questions about its
 * transparency by scanning the alpha bits. Both scans hold the surface lock while they read and
 * step from row to row by the pitch in bytes. A separate loader decodes an image file into a plain
 * pixel vector and keeps no surface.
 */
#include "engine/render/Bitmap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

namespace engine {

Bitmap::Bitmap(SDL_Surface* surface) : surface_(surface) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Bitmap::~Bitmap() {
    if (surface_) SDL_FreeSurface(surface_);
}

bool Bitmap::InkRect(int& x, int& y, int& width, int& height) const {
    // Without an alpha mask there is nothing to test, so the answer is false and the four outputs
    // stay untouched, as when every pixel is transparent.
    if (!surface_ || surface_->format->BytesPerPixel != 4 || !surface_->format->Amask) return false;
    const Uint32 amask = surface_->format->Amask;
    int left = width_, right = -1, top = height_, bottom = -1;
    SDL_LockSurface(surface_);
    for (int row = 0; row < height_; ++row) {
        const auto* pixels = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                             row * surface_->pitch);
        for (int col = 0; col < width_; ++col)
            if (pixels[col] & amask) {
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    }
    SDL_UnlockSurface(surface_);
    if (right < 0) return false;
    x = left;
    y = top;
    // Both edges are inclusive, hence the + 1: ink in columns 3 to 7 gives a width of 5.
    width = right - left + 1;
    height = bottom - top + 1;
    return true;
}

bool Bitmap::Opaque() const {
    // The first answer is kept (0 no, 1 yes), so pixels changed after it are not noticed.
    if (opaque_ >= 0) return opaque_ == 1;
    opaque_ = 0;
    if (!surface_ || surface_->format->BytesPerPixel != 4 || !surface_->format->Amask) {
        // A surface without an alpha channel counts as opaque; a missing one does not.
        opaque_ = surface_ && !surface_->format->Amask ? 1 : 0;
        return opaque_ == 1;
    }
    const Uint32 amask = surface_->format->Amask;
    SDL_LockSurface(surface_);
    bool all = true;
    for (int y = 0; y < height_ && all; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                          y * surface_->pitch);
        for (int x = 0; x < width_; ++x)
            if ((row[x] & amask) != amask) {
                all = false;
                break;
            }
    }
    SDL_UnlockSurface(surface_);
    opaque_ = all ? 1 : 0;
    return all;
}

bool ReadPixels(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgba) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // In this packed format red is the top byte of each value and alpha the lowest.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    width = s->w;
    height = s->h;
    rgba.resize(static_cast<size_t>(width) * height);
    SDL_LockSurface(s);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        // Copied row by row because the pitch may be wider than the pixels.
        std::copy(row, row + width, rgba.begin() + static_cast<size_t>(y) * width);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace engine
