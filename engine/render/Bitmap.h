#pragma once
// Pixels made once (a rasterised picture or a run of text) and drawn by any device. Devices turn
// a bitmap into their own texture the first time they draw it and keep it while the bitmap lives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Bitmap : public std::enable_shared_from_this<Bitmap> {
  public:
    /// Takes ownership of `surface` (32-bit pixels with alpha).
    explicit Bitmap(SDL_Surface* surface);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    size_t Bytes() const { return static_cast<size_t>(width_) * height_ * 4; }
    SDL_Surface* Surface() const { return surface_; }
    /// Every pixel fully opaque (ground tiles): drawn without blending.
    bool Opaque() const;
    /// The smallest rectangle (from the top-left) holding every pixel that is not fully
    /// transparent: what a text's picture actually covers. False when nothing shows.
    bool InkRect(int& x, int& y, int& width, int& height) const;

  private:
    SDL_Surface* surface_;
    int width_ = 0, height_ = 0;
    mutable int opaque_ = -1;  // not yet looked at
};

using BitmapPtr = std::shared_ptr<Bitmap>;

/// RGBA pixels of a picture file (PNG, or SVG at its natural size), row by row from the top; for
/// tests and tools that check screenshots. False when the file cannot be read.
bool ReadPixels(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgba);

}  // namespace engine
