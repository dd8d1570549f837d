#pragma once
// A simple particle effect: sprites (or soft squares) thrown from the object's position at a
// rate, with a random speed in a cone, gravity, and size and colour eased from start to end over
// their life. Particles live in world space. Its random numbers are its own, so an effect never
// changes the game's random sequence.
#include <cstdint>
#include <vector>

#include "engine/render/RenderItem.h"
#include "engine/render/Sprite.h"

namespace engine {

class SceneObject;

class ParticleEmitter : public RenderItem {
  public:
    Sprite sprite;           ///< empty: a filled square
    float rate = 12;         ///< particles per second while playing
    int burst = 0;           ///< particles thrown at once on Play
    float lifetime = 0.6f;   ///< seconds
    Vec2 speed{0.5f, 1.5f};  ///< world units per second, random between the two
    float direction = 90;    ///< degrees, counter-clockwise from +x
    float spread = 60;       ///< cone width in degrees
    Vec2 gravity{0, -1.5f};
    float startSize = 0.18f, endSize = 0.05f;  ///< world units
    Color startColor{1, 1, 1, 0.9f};
    Color endColor{1, 1, 1, 0};
    int maxParticles = 64;
    bool playOnActivate = false;
    /// Seconds of emission per Play; 0: until Stop.
    float duration = 0;
    /// Start of its random sequence: emitters thrown together need different seeds, or their
    /// particles fly the same paths and hide each other.
    uint64_t seed = 0x9E3779B97F4A7C15ull;

    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
    };

    void Play();
    /// Stops emitting; particles in flight finish unless `clear`.
    void Stop(bool clear = false);
    bool IsPlaying() const { return playing_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    void Draw(const WorldView& view) override;

  protected:
    void Activated() override;
    void Deactivated() override;
    void Tick(float dt) override;

  private:
    float Next();  // uniform in [0, 1)
    void Emit();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    uint64_t rng_ = 0;
};

/// Plays every active emitter at or below `root`: one call throws a whole effect.
void PlayParticles(SceneObject& root);

}  // namespace engine
