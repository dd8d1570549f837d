/*
 * Draws bitmaps and filled rectangles frame by frame, either by queuing them in a band painter
 * that writes straight into a 32-bit surface or by handing them to SDL's renderer. Begin picks the
 * route by setting or clearing target_; Draw and Fill follow it, and Draw turns to SDL when the
 * direct route declines. Both routes end in the same pixels, so the painter's queue is flushed
 * before SDL draws and before pixels are read or presented, which keeps the painting order.
 * Textures and cut copies are cached by bitmap or by exact cut and size, stamped with the frame
 * number, and swept by End.
 */
#include "engine/render/SdlDrawDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/PngFile.h"

namespace engine {

namespace {

/// Mirrors a 32-bit surface in place: left to right, top to bottom, or both.
void FlipPixels(SDL_Surface* out, bool flipX, bool flipY) {
    if (!flipX && !flipY) return;
    SDL_LockSurface(out);
    auto* px = static_cast<Uint32*>(out->pixels);
    // The pitch counts bytes and may include padding after the last pixel, so rows are stepped by
    // it and not by the width.
    const int pitch = out->pitch / 4;
    if (flipX)
        for (int y = 0; y < out->h; ++y) std::reverse(px + y * pitch, px + y * pitch + out->w);
    // Half the rows are enough, as each swap settles two: at height 5, rows 0 and 4 swap, then 1
    // and 3, and row 2 stays. Walking all five would swap them back.
    if (flipY)
        for (int y = 0; y < out->h / 2; ++y)
            std::swap_ranges(px + y * pitch, px + y * pitch + out->w, px + (out->h - 1 - y) * pitch);
    SDL_UnlockSurface(out);
}

// Rounds to the nearest byte instead of cutting: 0.5 gives 127.5, which becomes 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f));
}

// The step to row y is made on a byte pointer because the pitch is in bytes; on a 32-bit pointer
// it would go four times too far.
const uint32_t* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

/// A float rectangle as SDL's software renderer fills it: each edge cut towards zero, at least a
/// pixel wide and high.
SDL_Rect FillRectOf(const PixelRect& r) {
    // The clamp comes before the cast because converting a float beyond int's range is undefined.
    // It also keeps x + w within int later on: at most 2,000,000,000. A width of 0.4 is cut to 0
    // and then raised to 1.
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e9f, 1e9f)); };
    return SDL_Rect{whole(r.x), whole(r.y), std::max(whole(r.w), 1), std::max(whole(r.h), 1)};
}
}  // namespace

namespace {

constexpr Uint32 kAccelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;

/// SDL's software renderer by its index, so that SDL_RENDER_DRIVER does not choose another.
SDL_Renderer* MakeSoftwareRenderer(SDL_Window* window) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0)
            return SDL_CreateRenderer(window, i, SDL_RENDERER_SOFTWARE);
    }
    // Reached when no listed driver is named "software"; -1 lets SDL pick one that supports the
    // flag.
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

/// The first accelerated renderer that can be made, whatever SDL_RENDER_DRIVER says.
SDL_Renderer* MakeAcceleratedRenderer(SDL_Window* window) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) continue;
        // A listed driver can still fail for this window, so a failure moves on to the next one in
        // SDL's order.
        if (SDL_Renderer* r = SDL_CreateRenderer(window, i, kAccelerated)) return r;
    }
    return nullptr;
}

/// The OpenGL renderer string of the renderer just made (its context is the current one), or "".
std::string OpenGlRendererString(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Six letters are compared, so "opengles" and "opengles2" match as well as "opengl".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    // The text is copied into a string here, which lets ForWindow still quote it after destroying
    // the renderer it came from.
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

// Makes the renderer the plan names, swaps it for the software one if OpenGL turns out to run on
// the processor, and falls back to software if there is still none. The error is set only when
// that fails too; rendererReason_ records the path taken.
std::unique_ptr<SdlDrawDevice> SdlDrawDevice::ForWindow(SDL_Window* window, const RendererPlan& plan,
                                                        std::string& error) {
    std::unique_ptr<SdlDrawDevice> d(new SdlDrawDevice());
    d->rendererReason_ = plan.reason;
    switch (plan.kind) {
        case RendererPlan::Kind::Software:
            d->renderer_ = MakeSoftwareRenderer(window);
            break;
        case RendererPlan::Kind::Accelerated:
            d->renderer_ = MakeAcceleratedRenderer(window);
            // SDL keeps only its latest error, so after several failed drivers the text tells of
            // the last one.
            if (!d->renderer_)
                d->rendererReason_ +=
                    "; no accelerated renderer could be made: " + std::string(SDL_GetError());
            break;
        case RendererPlan::Kind::SdlChoice:
            d->renderer_ = SDL_CreateRenderer(window, -1, kAccelerated);
            break;
    }
    if (d->renderer_ && plan.checkRasteriser) {
        // Loading OpenGL to find it on the processor costs the first frame tens of milliseconds;
        // the plan asks only where a graphics device is there.
        const std::string gl = OpenGlRendererString(d->renderer_);
        if (NamesProcessorRasteriser(gl)) {
            // SDL allows one renderer per window, so the first must go before the software one is
            // made.
            SDL_DestroyRenderer(d->renderer_);
            d->renderer_ = MakeSoftwareRenderer(window);
            d->rendererReason_ = "OpenGL runs on " + gl + ", a processor rasteriser";
        } else if (!gl.empty()) {
            d->rendererReason_ = "OpenGL on " + gl;
        }
    }
    // This also catches a replacement that failed just above, leaving renderer_ null.
    if (!d->renderer_) {
        d->renderer_ = MakeSoftwareRenderer(window);
        d->rendererReason_ += "; the software renderer, as no other could be made";
    }
    if (!d->renderer_) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    d->window_ = true;
    d->windowHandle_ = window;
    SDL_RendererInfo info;
    // Asked of the renderer itself and not taken from the plan, since the fallbacks above may have
    // changed the kind. Draw and Begin choose their routes by this flag.
    d->software_ = SDL_GetRendererInfo(d->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Blending is the resting state for fills; Fill leaves it for an opaque colour and puts it
    // back.
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    // Comes after window_ and renderer_ are set, because RefreshSize does nothing without both.
    d->RefreshSize();
    return d;
}

std::unique_ptr<SdlDrawDevice> SdlDrawDevice::Offscreen(int width, int height, std::string& error) {
    std::unique_ptr<SdlDrawDevice> d(new SdlDrawDevice());
    if (width <= 0 || height <= 0) {
        error = "an off-screen surface needs a positive size";
        return nullptr;
    }
    // PixelAt and the direct paths read and write this surface as 32-bit ARGB words, so the format
    // must stay as it is.
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d->surface_) {
        error = std::string("cannot make an off-screen surface: ") + SDL_GetError();
        return nullptr;
    }
    d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    if (!d->renderer_) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    d->software_ = true;
    // RefreshSize skips off-screen devices, so the size set here holds for the device's life.
    d->width_ = width;
    d->height_ = height;
    return d;
}

// The order matters: destroying a renderer also frees its textures, so they go first, and the
// software renderer draws into surface_, so the surface goes last. The window stays with the
// caller.
SdlDrawDevice::~SdlDrawDevice() {
    for (auto& [k, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : variants_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    // A null surface marks an entry that uses the bitmap's own pixels, which are not this device's
    // to free.
    for (auto& [k, sf] : surfaces_)
        if (sf.surface) SDL_FreeSurface(sf.surface);
    textures_.clear();
    variants_.clear();
    surfaces_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlDrawDevice::Width() const {
    return width_;
}
int SdlDrawDevice::Height() const {
    return height_;
}

void SdlDrawDevice::RefreshSize() {
    // The renderer's output is measured in pixels, which can differ from the window's size on a
    // high-density display.
    if (window_ && renderer_) SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

std::string SdlDrawDevice::RendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "";
}

void SdlDrawDevice::Begin(Color clear) {
    // Counting starts at 1 for the first frame; cache entries take this number when drawn, and
    // Sweep measures their age by it.
    ++frame_;
    painter_.Discard();  // a frame begun without the last one ended: it is cleared anyway
    sdlDraws_ = 0;
    if (window_) RefreshSize();
    // The software renderer draws into the window's surface, the same one SDL hands out here.
    target_ = window_ ? (software_ ? SDL_GetWindowSurface(windowHandle_) : nullptr) : surface_;
    // The direct paths write words with red in bits 16 to 23, which both of these formats have.
    // The size must agree as well, since ClipToTarget clips to width_ and height_ and a smaller
    // surface would be overrun.
    if (target_ && ((target_->format->format != SDL_PIXELFORMAT_ARGB8888 &&
                     target_->format->format != SDL_PIXELFORMAT_RGB888) ||
                    target_->w != width_ || target_->h != height_))
        target_ = nullptr;
    // direct_ is read only here, so one frame never changes route halfway.
    if (!direct_) target_ = nullptr;
    hasClip_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (target_) {
        // The clear is queued as the first fill, unblended, so later draws land on top of it in
        // order.
        painter_.AddFill(
            SDL_MapRGBA(target_->format, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a)),
            false, {0, 0, width_, height_});
        return;
    }
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(renderer_);
}

// Work is queued only while target_ is set, so a pending queue implies a surface to write to. It
// is const, with painter_ mutable, so that PixelAt can call it.
void SdlDrawDevice::FlushDirect() const {
    if (!painter_.Pending()) return;
    SDL_RenderFlush(renderer_);  // what went to SDL earlier lands first
    painter_.Flush(static_cast<uint32_t*>(target_->pixels), static_cast<size_t>(target_->pitch) / 4,
                   target_->h);
}

// The rounded clip is kept twice, in SDL and in clip_, so that both routes cut at the same pixels.
// No flush is needed on a change: queued items already carry their own clipped bounds.
void SdlDrawDevice::SetClip(const PixelRect* clip) {
    if (!clip) {
        hasClip_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(std::lround(clip->x)), static_cast<int>(std::lround(clip->y)),
               static_cast<int>(std::lround(clip->w)), static_cast<int>(std::lround(clip->h))};
    hasClip_ = true;
    clip_[0] = r.x;
    clip_[1] = r.y;
    clip_[2] = r.w;
    clip_[3] = r.h;
    SDL_RenderSetClipRect(renderer_, &r);
}

// Hashes the same fields that equality compares. The flips share one number (X gives 1, Y gives 2,
// both 3), and multiplying before each step makes the order count, so 10 x 20 and 20 x 10 do not
// simply cancel out.
size_t SdlDrawDevice::VariantHash::operator()(const VariantKey& k) const {
    size_t h = std::hash<const void*>()(k.bitmap);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, (k.flipX ? 1 : 0) | (k.flipY ? 2 : 0)})
        h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

namespace {
// The blending set here, with the white, full-alpha modulation of a new texture, matches the
// defaults in Texture. Prepare compares against those defaults and would skip a needed change if
// they differed.
SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}
}  // namespace

SdlDrawDevice::Texture* SdlDrawDevice::TextureFor(const Bitmap& bitmap) {
    auto it = textures_.find(&bitmap);
    if (it != textures_.end()) {
        // The same address may now hold a new bitmap: the old one's texture goes.
        if (!it->second.owner.expired()) return &it->second;
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    SDL_Texture* tex = MakeTexture(renderer_, bitmap.Surface());
    if (!tex) return nullptr;
    Texture t;
    // A bitmap that no shared_ptr owns gives an empty weak_ptr, which counts as expired, so its
    // texture is made again at every draw.
    t.owner = bitmap.weak_from_this();
    t.texture = tex;
    t.opaque = bitmap.Opaque();
    // Entries of an unordered_map stay in place when others are added, so the pointer holds until
    // this entry is erased.
    return &textures_.emplace(&bitmap, t).first->second;
}

SdlDrawDevice::Texture* SdlDrawDevice::VariantFor(const Bitmap& bitmap, const VariantKey& key) {
    auto it = variants_.find(key);
    if (it != variants_.end()) {
        if (!it->second.owner.expired()) return &it->second;
        SDL_DestroyTexture(it->second.texture);
        variants_.erase(it);
    }
    SDL_Surface* src = bitmap.Surface();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, key.dw, key.dh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_Rect from{key.sx, key.sy, key.sw, key.sh};
    // SDL_SoftStretchLinear needs both surfaces in one 32-bit format; other sources go through
    // SDL_BlitScaled, which converts.
    if (src->format->format == SDL_PIXELFORMAT_ARGB8888) {
        if (key.sw == key.dw && key.sh == key.dh) {
            // Blending is switched off to copy colour and alpha unchanged. With it on, a red of
            // 255 at alpha 128 would land on the empty copy as 128 and be darkened again when
            // drawn. The surface is the bitmap's, so its mode is put back.
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(src, &from, out, nullptr);
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        } else {
            SDL_SoftStretchLinear(src, &from, out, nullptr);
        }
    } else {
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(src, &from, out, nullptr);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    }
    // Mirroring works on the finished copy and leaves the bitmap's own pixels alone.
    FlipPixels(out, key.flipX, key.flipY);
    SDL_Texture* tex = MakeTexture(renderer_, out);
    // The texture has its own copy of the pixels, so the surface is freed whether or not the
    // texture was made.
    SDL_FreeSurface(out);
    if (!tex) return nullptr;
    Texture t;
    t.owner = bitmap.weak_from_this();
    t.texture = tex;
    t.opaque = bitmap.Opaque();
    return &variants_.emplace(key, t).first->second;
}

// Remembers the tint and blend mode last set, so SDL is called only on a change. The tint packs
// into one word to compare at once: red 255, green 128, blue 0, alpha 255 is 0xFF8000FF.
void SdlDrawDevice::Prepare(Texture& t, Color tintColor) {
    t.lastFrame = frame_;
    const uint32_t tint = (uint32_t(ToByte(tintColor.r)) << 24) | (uint32_t(ToByte(tintColor.g)) << 16) |
                          (uint32_t(ToByte(tintColor.b)) << 8) | ToByte(tintColor.a);
    if (tint != t.tint) {
        SDL_SetTextureColorMod(t.texture, tint >> 24, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF);
        SDL_SetTextureAlphaMod(t.texture, tint & 0xFF);
        t.tint = tint;
    }
    // Opaque pictures drawn at full alpha are copied, not blended.
    const bool blend = !(t.opaque && (tint & 0xFF) == 0xFF);
    if (blend != t.blending) {
        SDL_SetTextureBlendMode(t.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        t.blending = blend;
    }
}

// Takes one of three ways: queued for the band painter, copied 1:1 by SDL from a texture already
// cut to size, or scaled and turned by SDL from the whole bitmap's texture. The last serves
// accelerated renderers and any rotated picture.
void SdlDrawDevice::Draw(const Bitmap& bitmap, const DrawQuad& q) {
    if (q.dst.w == 0 || q.dst.h == 0 || q.tint.a <= 0) return;
    if (software_ && q.angle == 0) {
        // Both edges are rounded and the size is their difference, so pictures sharing an edge
        // meet without a gap: x 10.4 and w 5.4 give edges 10 and 16, width 6, and a neighbour at
        // 15.8 starts at 16.
        const int x0 = static_cast<int>(std::lround(q.dst.x)), y0 = static_cast<int>(std::lround(q.dst.y));
        const int dw = static_cast<int>(std::lround(q.dst.x + q.dst.w)) - x0;
        const int dh = static_cast<int>(std::lround(q.dst.y + q.dst.h)) - y0;
        if (dw <= 0 || dh <= 0) return;
        // Pictures wholly outside are dropped before a copy is cut for them.
        if (x0 >= width_ || y0 >= height_ || x0 + dw <= 0 || y0 + dh <= 0) return;
        VariantKey key{&bitmap,
                       static_cast<int>(std::floor(q.src.x)),
                       static_cast<int>(std::floor(q.src.y)),
                       static_cast<int>(std::lround(q.src.w)),
                       static_cast<int>(std::lround(q.src.h)),
                       dw,
                       dh,
                       q.flipX,
                       q.flipY};
        if (key.sw <= 0 || key.sh <= 0) return;
        const bool whole =
            key.sx == 0 && key.sy == 0 && key.sw == bitmap.Width() && key.sh == bitmap.Height();
        const SDL_Rect target{x0, y0, dw, dh};
        const pixels::Tint tint{ToByte(q.tint.r), ToByte(q.tint.g), ToByte(q.tint.b), ToByte(q.tint.a)};
        // When this returns false nothing has been queued, so the SDL route below does not draw
        // the picture twice.
        if (target_ && DrawDirect(bitmap, target, key, tint)) return;
        // What is queued so far lies beneath this picture and must land first.
        FlushDirect();
        // A whole, unmirrored picture at its natural size uses the bitmap's own texture, which
        // Sweep keeps far longer than a variant.
        Texture* t = whole && dw == bitmap.Width() && dh == bitmap.Height() && !q.flipX && !q.flipY
                         ? TextureFor(bitmap)
                         : VariantFor(bitmap, key);
        if (!t) return;
        Prepare(*t, q.tint);
        ++sdlDraws_;
        const SDL_Rect dst{x0, y0, dw, dh};
        SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
        return;
    }
    FlushDirect();
    Texture* t = TextureFor(bitmap);
    if (!t) return;
    Prepare(*t, q.tint);
    ++sdlDraws_;
    // The source size is rounded up so that a partly covered pixel is not lost: 7.2 becomes 8.
    const SDL_Rect src{static_cast<int>(q.src.x), static_cast<int>(q.src.y),
                       static_cast<int>(std::ceil(q.src.w)), static_cast<int>(std::ceil(q.src.h))};
    const SDL_FRect dst{q.dst.x, q.dst.y, q.dst.w, q.dst.h};
    if (q.angle == 0 && !q.flipX && !q.flipY) {
        SDL_RenderCopyF(renderer_, t->texture, &src, &dst);
        return;
    }
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL takes this point relative to the top-left of dst and turns clockwise in degrees.
    const SDL_FPoint c{q.center.x, q.center.y};
    SDL_RenderCopyExF(renderer_, t->texture, &src, &dst, q.angle, &c, static_cast<SDL_RendererFlip>(flip));
}

// Finds or makes the entry for a key. A whole bitmap drawn 1:1 gets an entry too, with a null
// surface, because the runs and the frame stamp are kept there. Failures are not cached, so they
// are tried again at the next draw.
SdlDrawDevice::Surface* SdlDrawDevice::CutCopy(const Bitmap& bitmap, const VariantKey& key, bool& ok) {
    ok = true;
    auto it = surfaces_.find(key);
    if (it != surfaces_.end() && it->second.owner.expired()) {
        SDL_FreeSurface(it->second.surface);
        surfaces_.erase(it);
        it = surfaces_.end();
    }
    if (it == surfaces_.end()) {
        const bool whole = key.sx == 0 && key.sy == 0 && key.sw == bitmap.Width() &&
                           key.sh == bitmap.Height() && key.dw == bitmap.Width() &&
                           key.dh == bitmap.Height() && !key.flipX && !key.flipY;
        SDL_Surface* out = nullptr;
        SDL_Surface* in = bitmap.Surface();
        // The direct paths read pixels as ARGB words, so a bitmap in another format is left to
        // SDL.
        if (in->format->format != SDL_PIXELFORMAT_ARGB8888) {
            ok = false;
            return nullptr;
        }
        if (!whole) {
            out = SDL_CreateRGBSurfaceWithFormat(0, key.dw, key.dh, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!out) {
                ok = false;
                return nullptr;
            }
            SDL_Rect from{key.sx, key.sy, key.sw, key.sh};
            if (key.sw == key.dw && key.sh == key.dh) {
                SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(in, &from, out, nullptr);
                SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_BLEND);
            } else if (SDL_SoftStretchLinear(in, &from, out, nullptr) != 0) {
                // No entry owns the new surface yet, so it is freed here; once stored in the map,
                // it is freed by Sweep, the destructor or the expiry check above.
                SDL_FreeSurface(out);
                ok = false;
                return nullptr;
            }
            FlipPixels(out, key.flipX, key.flipY);
        }
        Surface entry;
        entry.owner = bitmap.weak_from_this();
        entry.surface = out;
        it = surfaces_.emplace(key, std::move(entry)).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
}

// Right and bottom are exclusive. With dst x -5 and w 20, and a clip from 4 with width 8, left is
// 4 and right is min(15, 12) = 12. False means nothing is visible, including when the edges only
// touch.
bool SdlDrawDevice::ClipToTarget(const SDL_Rect& dst, int& left, int& top, int& right, int& bottom) const {
    int cl = 0, ct = 0, cr = width_, cb = height_;
    if (hasClip_) {
        cl = std::max(cl, clip_[0]);
        ct = std::max(ct, clip_[1]);
        cr = std::min(cr, clip_[0] + clip_[2]);
        cb = std::min(cb, clip_[1] + clip_[3]);
    }
    left = std::max(dst.x, cl);
    top = std::max(dst.y, ct);
    right = std::min(dst.x + dst.w, cr);
    bottom = std::min(dst.y + dst.h, cb);
    return left < right && top < bottom;
}

bool SdlDrawDevice::DrawDirect(const Bitmap& bitmap, const SDL_Rect& dst, const VariantKey& key,
                               pixels::Tint tint) {
    bool ok = true;
    Surface* copy = CutCopy(bitmap, key, ok);
    if (!ok || !copy) return false;
    const SDL_Surface* src = copy->surface ? copy->surface : bitmap.Surface();
    const bool opaque = bitmap.Opaque();
    // The runs describe the whole copy, not the clipped part, so one table serves later draws
    // under other clips and tints.
    if (!opaque && copy->runs.Empty())
        pixels::BuildRuns(Row(src, 0), static_cast<size_t>(src->pitch) / 4, src->w, src->h, copy->runs);
    int left, top, right, bottom;
    // A picture clipped away counts as drawn; returning false would send it to SDL.
    if (!ClipToTarget(dst, left, top, right, bottom)) return true;
    BandPainter::Picture p;
    p.pixels = Row(src, 0);
    p.pitch = static_cast<size_t>(src->pitch) / 4;
    // This points into the cache entry, which stays put as others are added. Sweep, which may
    // erase it, runs only after End has flushed the queue.
    p.runs = opaque ? nullptr : &copy->runs;
    p.x = dst.x;
    p.y = dst.y;
    p.tint = tint;
    // The bitmap (and so its cut copies) lives until the pixels are drawn; one nobody shares is
    // drawn at once.
    p.keep = bitmap.weak_from_this().lock();
    // Read before the move below, which empties p.keep. Without an owner to hold, the pixels may
    // vanish after this call, hence the immediate flush.
    const bool held = p.keep != nullptr;
    painter_.AddPicture(std::move(p), {left, top, right, bottom});
    if (!held) FlushDirect();
    return true;
}

void SdlDrawDevice::Fill(const PixelRect& dst, Color c) {
    if (c.a <= 0) return;
    if (target_) {
        const Uint8 r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b), a = ToByte(c.a);
        int left, top, right, bottom;
        // Alpha can round to 0 although c.a is above 0: 0.001 gives 0.255, so 0.
        if (a == 0 || !ClipToTarget(FillRectOf(dst), left, top, right, bottom)) return;
        // An opaque fill is stored in the target's own format and overwrites. A blended one is
        // passed as ARGB, so red at half alpha is 0x80FF0000.
        if (a == 255)
            painter_.AddFill(SDL_MapRGBA(target_->format, r, g, b, a), false, {left, top, right, bottom});
        else
            painter_.AddFill(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b, true,
                             {left, top, right, bottom});
        return;
    }
    FlushDirect();
    ++sdlDraws_;
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    // An opaque fill replaces the pixels: far cheaper than blending on a software renderer.
    const bool opaque = ToByte(c.a) == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderFillRectF(renderer_, &r);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlDrawDevice::End() {
    FlushDirect();
    sdlDrawsLastFrame_ = sdlDraws_;
    if (window_) {
        // The path is cleared whether or not writing succeeds, so a failed capture is not
        // repeated; an empty captureError_ afterwards means it worked.
        if (!capturePath_.empty()) {
            captureError_.clear();
            WritePixels(capturePath_, captureError_);
            capturePath_.clear();
        }
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
    // Must follow the flush, as queued pictures point at surfaces and runs that this may free.
    Sweep();
}

void SdlDrawDevice::Sweep() {
    // Cut copies not drawn in the last frames go at once: a zoom or a filling bar makes new ones
    // every frame, and they must not pile up. Textures of whole bitmaps stay while drawn now and then.
    constexpr uint64_t kCopyFrames = 2;
    for (auto it = surfaces_.begin(); it != surfaces_.end();) {
        // At frame 10, a copy last drawn in frame 8 stays (2 is not above 2) and one from frame 7
        // goes. An entry whose bitmap has died goes whatever its age.
        if (it->second.owner.expired() || frame_ - it->second.lastFrame > kCopyFrames) {
            SDL_FreeSurface(it->second.surface);
            it = surfaces_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = variants_.begin(); it != variants_.end();) {
        if (it->second.owner.expired() || frame_ - it->second.lastFrame > kCopyFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = variants_.erase(it);
        } else {
            ++it;
        }
    }
    // Whole textures are looked at every 30th frame only, so an unused one goes 601 to 630 frames
    // after its last draw.
    if (frame_ % 30 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired() || frame_ - it->second.lastFrame > 600) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlDrawDevice::WritePixels(const std::string& path, std::string& error) {
    FlushDirect();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = std::string("cannot make a surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    // A null rectangle reads the whole output, converted to the format of the surface that
    // receives it.
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    if (ok) ok = WritePngFile(shot, path, error);
    SDL_FreeSurface(shot);
    return ok;
}

uint32_t SdlDrawDevice::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // SDL batches its commands, so its share is flushed as well before the surface is read.
    SDL_RenderFlush(renderer_);
    FlushDirect();
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                        y * surface_->pitch);
    const uint32_t argb = row[x];
    // Turns ARGB into RGBA by moving alpha from the top byte to the bottom: 0xFF112233 becomes
    // 0x112233FF.
    return (argb << 8) | (argb >> 24);
}

bool SdlDrawDevice::SavePng(const std::string& path, std::string& error) {
    if (window_) {
        // True here says only that the request is noted; a second call before End replaces the
        // path.
        capturePath_ = path;
        return true;
    }
    SDL_RenderFlush(renderer_);
    FlushDirect();
    return WritePngFile(surface_, path, error);
}

}  // namespace engine
