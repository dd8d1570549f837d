#include "engine/render/SdlDrawDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <vector>

namespace engine {

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }
}  // namespace

std::unique_ptr<SdlDrawDevice> SdlDrawDevice::ForWindow(SDL_Window* window, std::string& error) {
    std::unique_ptr<SdlDrawDevice> d(new SdlDrawDevice());
    d->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!d->renderer_) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    d->window_ = true;
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    d->RefreshSize();
    return d;
}

std::unique_ptr<SdlDrawDevice> SdlDrawDevice::Offscreen(int width, int height, std::string& error) {
    std::unique_ptr<SdlDrawDevice> d(new SdlDrawDevice());
    if (width <= 0 || height <= 0) {
        error = "an off-screen surface needs a positive size";
        return nullptr;
    }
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
    d->width_ = width;
    d->height_ = height;
    return d;
}

SdlDrawDevice::~SdlDrawDevice() {
    for (auto& [k, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlDrawDevice::Width() const { return width_; }
int SdlDrawDevice::Height() const { return height_; }

void SdlDrawDevice::RefreshSize() {
    if (window_ && renderer_) SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

std::string SdlDrawDevice::RendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "";
}

void SdlDrawDevice::Begin(Color clear) {
    ++frame_;
    if (window_) RefreshSize();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(renderer_);
}

void SdlDrawDevice::SetClip(const PixelRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(std::lround(clip->x)), static_cast<int>(std::lround(clip->y)),
               static_cast<int>(std::lround(clip->w)), static_cast<int>(std::lround(clip->h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

SdlDrawDevice::Texture* SdlDrawDevice::TextureFor(const Bitmap& bitmap) {
    auto it = textures_.find(&bitmap);
    if (it != textures_.end()) {
        // The same address may now hold a new bitmap: the old one's texture goes.
        if (!it->second.owner.expired()) return &it->second;
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, bitmap.Surface());
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    Texture t;
    t.owner = bitmap.weak_from_this();
    t.texture = tex;
    return &textures_.emplace(&bitmap, t).first->second;
}

void SdlDrawDevice::Draw(const Bitmap& bitmap, const DrawQuad& q) {
    if (q.dst.w == 0 || q.dst.h == 0 || q.tint.a <= 0) return;
    Texture* t = TextureFor(bitmap);
    if (!t) return;
    t->lastFrame = frame_;
    const uint32_t tint = (uint32_t(ToByte(q.tint.r)) << 24) | (uint32_t(ToByte(q.tint.g)) << 16) |
                          (uint32_t(ToByte(q.tint.b)) << 8) | ToByte(q.tint.a);
    if (tint != t->tint) {
        SDL_SetTextureColorMod(t->texture, tint >> 24, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF);
        SDL_SetTextureAlphaMod(t->texture, tint & 0xFF);
        t->tint = tint;
    }
    SDL_Rect src{static_cast<int>(q.src.x), static_cast<int>(q.src.y), static_cast<int>(std::ceil(q.src.w)),
                 static_cast<int>(std::ceil(q.src.h))};
    SDL_FRect dst{q.dst.x, q.dst.y, q.dst.w, q.dst.h};
    if (q.angle == 0 && !q.flipX && !q.flipY) {
        SDL_RenderCopyF(renderer_, t->texture, &src, &dst);
        return;
    }
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_FPoint c{q.center.x, q.center.y};
    SDL_RenderCopyExF(renderer_, t->texture, &src, &dst, q.angle, &c, static_cast<SDL_RendererFlip>(flip));
}

void SdlDrawDevice::Fill(const PixelRect& dst, Color c) {
    if (c.a <= 0) return;
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlDrawDevice::End() {
    if (window_) {
        if (!capturePath_.empty()) {
            captureError_.clear();
            WritePixels(capturePath_, captureError_);
            capturePath_.clear();
        }
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
    if (frame_ % 120 == 0) Sweep();
}

void SdlDrawDevice::Sweep() {
    // Textures of bitmaps that are gone, or that nothing drew for a while, are freed.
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
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = std::string("cannot make a surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        error = "cannot write the screenshot '" + path + "': " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

uint32_t SdlDrawDevice::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    SDL_RenderFlush(renderer_);
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
    const uint32_t argb = row[x];
    return (argb << 8) | (argb >> 24);
}

bool SdlDrawDevice::SavePng(const std::string& path, std::string& error) {
    if (window_) {
        capturePath_ = path;
        return true;
    }
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        error = "cannot write the screenshot '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
