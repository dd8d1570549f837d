#pragma once
// A surface written as a PNG file, with every failure of the write reported: SDL_image's own
// file writer ignores a failed flush or close, so a full disk left a cut picture and a success.
#include <string>

struct SDL_Surface;

namespace engine {

/// Encodes `surface` in memory, then writes, flushes and closes `path`, checking each step;
/// false with a reason naming the path when any of them fails.
bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace engine
