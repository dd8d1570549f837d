#pragma once
// A picture to draw: a reference the picture cache resolves (a file path, or "<Set>/<Name>" for
// content/sprites/<Set>/<Name>.svg). An empty sprite draws nothing.
#include <string>

namespace engine {

struct Sprite {
    std::string ref;

    Sprite() = default;
    Sprite(std::string r) : ref(std::move(r)) {}
    Sprite(const char* r) : ref(r ? r : "") {}
    bool Empty() const { return ref.empty(); }
    explicit operator bool() const { return !ref.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
