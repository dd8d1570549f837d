#pragma once
// DrawDevice on SDL_Renderer: either a window's renderer or a software renderer drawing into an
// off-screen surface (no display needed).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/DrawDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlDrawDevice : public DrawDevice {
public:
    /// A renderer for `window` (accelerated with vsync when possible, else software); nullptr
    /// with a reason when SDL cannot make one.
    static std::unique_ptr<SdlDrawDevice> ForWindow(SDL_Window* window, std::string& error);
    /// A software renderer on a `width` x `height` surface of its own.
    static std::unique_ptr<SdlDrawDevice> Offscreen(int width, int height, std::string& error);
    ~SdlDrawDevice() override;

    int Width() const override;
    int Height() const override;
    void Begin(Color clear) override;
    void SetClip(const PixelRect* clip) override;
    void Draw(const Bitmap& bitmap, const DrawQuad& quad) override;
    void Fill(const PixelRect& dst, Color color) override;
    /// Presents a window's frame; first writes the screenshot asked for by SavePng, if any.
    void End() override;
    /// Off-screen: writes the surface now. Window: the frame is captured at the next End (a
    /// window's pixels can only be read before they are presented); the result is then in
    /// LastCaptureError().
    bool SavePng(const std::string& path, std::string& error) override;
    bool WindowCapturePending() const { return !capturePath_.empty(); }
    const std::string& LastCaptureError() const { return captureError_; }

    /// Off-screen only: the pixel at (x, y) from the top-left as 0xRRGGBBAA (0 outside or for
    /// a window).
    uint32_t PixelAt(int x, int y) const;
    /// Textures held for bitmaps (tests and the benchmark watch it).
    size_t TextureCount() const { return textures_.size(); }
    /// The renderer's name ("opengl", "software", ...).
    std::string RendererName() const;
    /// For a window: re-reads the output size after a resize.
    void RefreshSize();

private:
    SdlDrawDevice() = default;
    struct Texture {
        std::weak_ptr<const Bitmap> owner;
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
        uint32_t tint = 0xFFFFFFFF;
    };
    Texture* TextureFor(const Bitmap& bitmap);
    void Sweep();
    bool WritePixels(const std::string& path, std::string& error);

    SDL_Renderer* renderer_ = nullptr;
    struct SDL_Surface* surface_ = nullptr;  // off-screen only
    bool window_ = false;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<const Bitmap*, Texture> textures_;
    std::string capturePath_;
    std::string captureError_;
};

}  // namespace engine
