#pragma once
// A seedable random source with the game's ranges: integers in [low, high), floats in [low, high].
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    /// Uniform integer in [low, high); returns low when high <= low.
    int Range(int low, int high) {
        if (high <= low) return low;
        std::uniform_int_distribution<int> d(low, high - 1);
        return d(engine_);
    }
    /// Uniform float in [low, high], both ends included.
    float Range(float low, float high) {
        if (high <= low) return low;
        std::uniform_real_distribution<double> d(0.0, 1.0);
        double t = d(engine_);
        float v = static_cast<float>(low + (high - low) * t);
        return v > high ? high : v;
    }
    /// Uniform integer in [low, high], both ends included.
    int RangeInclusive(int low, int high) { return Range(low, high + 1); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace engine
