#pragma once
// DrawDevice on SDL_Renderer: either a window's renderer or a software renderer drawing into an
// off-screen surface (no display needed).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/BandPainter.h"
#include "engine/render/DrawDevice.h"
#include "engine/render/PixelRows.h"
#include "engine/render/RendererChoice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

class SdlDrawDevice : public DrawDevice {
  public:
    /// A renderer for `window` as `plan` says (an accelerated one with vsync; software where that
    /// cannot be made, or runs on a processor rasteriser when the plan says to look); nullptr
    /// with a reason when SDL cannot make one.
    static std::unique_ptr<SdlDrawDevice> ForWindow(SDL_Window* window, const RendererPlan& plan,
                                                    std::string& error);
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
    /// Cut and scaled copies held by a software renderer (as textures or as surfaces).
    size_t VariantCount() const { return variants_.size() + surfaces_.size(); }
    /// Pictures and fills handed to SDL's renderer in the last frame, not drawn by the direct
    /// paths (tests and the benchmark watch it).
    int SdlDrawsLastFrame() const { return sdlDrawsLastFrame_; }
    /// The renderer's name ("opengl", "software", ...).
    std::string RendererName() const;
    /// Why a window has that renderer ("asked for with --renderer software", ...).
    const std::string& RendererReason() const { return rendererReason_; }
    /// For a window: re-reads the output size after a resize.
    void RefreshSize();
    /// Off: every draw goes through SDL's renderer, none through the direct paths below (tests
    /// hold the direct paths to SDL's pixels). Takes effect at the next Begin.
    void SetDirectDrawing(bool on) { direct_ = on; }

  private:
    SdlDrawDevice() = default;
    struct Texture {
        std::weak_ptr<const Bitmap> owner;
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
        uint32_t tint = 0xFFFFFFFF;
        bool opaque = false;
        bool blending = true;
    };
    // A part of a bitmap cut, scaled and mirrored once to the size it is drawn at: a software
    // renderer then copies it pixel for pixel, which is many times faster than scaling each frame.
    struct VariantKey {
        const Bitmap* bitmap;
        int sx, sy, sw, sh, dw, dh;
        bool flipX, flipY;
        bool operator==(const VariantKey&) const = default;
    };
    struct VariantHash {
        size_t operator()(const VariantKey& k) const;
    };
    Texture* TextureFor(const Bitmap& bitmap);
    Texture* VariantFor(const Bitmap& bitmap, const VariantKey& key);
    /// Puts the tint and the blending the draw needs on the texture.
    void Prepare(Texture& t, Color tint);
    /// The cut copy of `key` kept as a surface (nullptr for a whole bitmap drawn 1:1, which is
    /// its own copy), made on first use; nullptr with `ok` false when it cannot be made.
    struct Surface;
    Surface* CutCopy(const Bitmap& source, const VariantKey& key, bool& ok);
    /// Software: draws a picture straight into the target surface, 1:1, through the band painter:
    /// opaque pictures copied row by row, the others as runs per row (clear runs skipped, opaque
    /// runs copied, only the rest blended), tinted ones blended as SDL blends them. False when it
    /// cannot.
    bool DrawDirect(const Bitmap& source, const SDL_Rect& dst, const VariantKey& key, pixels::Tint tint);
    /// Draws what the band painter holds (after what SDL holds): before SDL draws, and before the
    /// pixels are read or shown.
    void FlushDirect() const;
    /// The part of the target surface that `dst` may touch (the surface and the clip).
    bool ClipToTarget(const SDL_Rect& dst, int& left, int& top, int& right, int& bottom) const;
    void Sweep();
    bool WritePixels(const std::string& path, std::string& error);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen only
    SDL_Window* windowHandle_ = nullptr;
    // Where a software renderer's pixels are: the off-screen surface or the window's, for the
    // direct copies (each frame from Begin; nullptr when its format is not 32-bit RGB).
    SDL_Surface* target_ = nullptr;
    // Direct draws and fills waiting for the target, drawn band by band.
    mutable BandPainter painter_;
    bool direct_ = true;
    bool window_ = false;
    bool software_ = false;
    std::string rendererReason_;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    int sdlDraws_ = 0, sdlDrawsLastFrame_ = 0;
    std::unordered_map<const Bitmap*, Texture> textures_;
    std::unordered_map<VariantKey, Texture, VariantHash> variants_;
    // Cut copies kept as surfaces for the direct copy paths.
    struct Surface {
        std::weak_ptr<const Bitmap> owner;
        SDL_Surface* surface = nullptr;  // nullptr: the bitmap's own surface
        uint64_t lastFrame = 0;
        pixels::RunTable runs;  // for blending, made at the first blended draw
    };
    std::unordered_map<VariantKey, Surface, VariantHash> surfaces_;
    bool hasClip_ = false;
    int clip_[4] = {0, 0, 0, 0};
    std::string capturePath_;
    std::string captureError_;
};

}  // namespace engine
