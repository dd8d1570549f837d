/*
 * Throws particles while playing, moves and ages them each tick, and draws them as tinted squares
 * or pictures. Play resets the emission clock and throws the burst; Tick then turns elapsed time
 * into a debt of particles, which Emit pays one at a time. Stop leaves particles in flight unless
 * told to clear them, whereas deactivation drops them too.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/PictureCache.h"

namespace engine {

float ParticleEmitter::Next() {
    // The seed is read at the first draw, so setting it later has no effect, and a second Play
    // carries the sequence on.
    if (rng_ == 0) rng_ = seed ? seed : 1;  // xorshift never leaves 0
    // xorshift64*: small, fast and the same on every machine.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Bits 40 to 63 of the product make a 24-bit number, which a float holds exactly, so the
    // quotient stays below 1.
    return static_cast<float>(((rng_ * 0x2545F4914F6CDD1Dull) >> 40) & 0xFFFFFF) / 16777216.f;
}

void ParticleEmitter::Activated() {
    if (playOnActivate) Play();
}

void ParticleEmitter::Deactivated() {
    playing_ = false;
    particles_.clear();
}

void ParticleEmitter::Play() {
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    for (int i = 0; i < burst; ++i) Emit();
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    p.position = transform().Position2D();
    const float angle = (direction + (Next() - 0.5f) * spread) * 3.14159265f / 180.f;
    const float v = Lerp(speed.x, speed.y, Next());
    p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
    // The floor keeps the division by `life` in Draw away from zero.
    p.life = std::max(0.05f, lifetime * (0.8f + 0.4f * Next()));
    particles_.push_back(p);
}

void ParticleEmitter::Tick(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    playTime_ += dt;
    if (duration > 0 && playTime_ >= duration) {
        playing_ = false;
        return;
    }
    // At rate 12 a tick of 0.125 s adds 1.5: one particle is thrown and 0.5 waits for the next
    // tick. The debt is paid even when Emit refuses because the emitter is full, so no backlog
    // builds up.
    emitDebt_ += rate * dt;
    while (emitDebt_ >= 1) {
        emitDebt_ -= 1;
        Emit();
    }
}

void ParticleEmitter::Draw(const WorldView& view) {
    BitmapPtr b;
    for (const Particle& p : particles_) {
        const float u = Clamp01(p.age / p.life);
        const float s = Lerp(startSize, endSize, u);
        if (s <= 0) continue;
        const Color c{Lerp(startColor.r, endColor.r, u), Lerp(startColor.g, endColor.g, u),
                      Lerp(startColor.b, endColor.b, u), Lerp(startColor.a, endColor.a, u)};
        const Vec2 min = p.position - Vec2{s * 0.5f, s * 0.5f};
        const Vec2 max = p.position + Vec2{s * 0.5f, s * 0.5f};
        if (!view.Overlaps(min, max)) continue;
        const Vec2 tl = view.ToDevice({min.x, max.y});
        const PixelRect dst{tl.x, tl.y, s * view.ppu, s * view.ppu};
        if (sprite.Empty()) {
            view.device->Fill(dst, c);
            continue;
        }
        if (!b) b = view.pictures->Get(sprite.ref, startSize * view.ppu, startSize * view.ppu);
        if (!b) return;
        DrawQuad q;
        q.src = {0, 0, static_cast<float>(b->Width()), static_cast<float>(b->Height())};
        q.dst = dst;
        q.tint = c;
        view.device->Draw(*b, q);
    }
}

void PlayParticles(SceneObject& root) {
    for (ParticleEmitter* emitter : root.GetComponentsInChildren<ParticleEmitter>()) emitter->Play();
}

}  // namespace engine
