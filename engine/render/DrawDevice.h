#pragma once
// The surface the renderer draws on. Two backends share one implementation on SDL_Renderer: a
// window's renderer, and a software renderer on an off-screen surface (headless screenshots);
// tests can record the calls instead.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace engine {

/// A rectangle in device pixels, top-left origin, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct DrawQuad {
    PixelRect src;    ///< part of the bitmap, in its pixels
    PixelRect dst;    ///< where it lands
    Color tint;       ///< multiplies colour and alpha
    float angle = 0;  ///< degrees clockwise on screen, about `center`
    Vec2 center;      ///< rotation centre relative to dst's top-left
    bool flipX = false, flipY = false;
};

class DrawDevice {
  public:
    virtual ~DrawDevice() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Starts a frame cleared to `clear`.
    virtual void Begin(Color clear) = 0;
    /// Limits drawing to `clip` (device pixels); nullptr draws everywhere.
    virtual void SetClip(const PixelRect* clip) = 0;
    virtual void Draw(const Bitmap& bitmap, const DrawQuad& quad) = 0;
    virtual void Fill(const PixelRect& dst, Color color) = 0;
    /// Ends the frame (a window presents it).
    virtual void End() = 0;
    /// Writes the current pixels as PNG; false with a reason when it cannot.
    virtual bool SavePng(const std::string& path, std::string& error) {
        error = "this device keeps no pixels";
        return false;
    }
};

}  // namespace engine
