#pragma once
// Pictures by reference, rasterised once per size.
//
// A reference is a file path (absolute, or relative to the content folder) or a key
// "<Set>/<Name>" that names content/sprites/<Set>/<Name>.svg (or .png). SVG pictures are
// rasterised at the size they are drawn, with the size rounded up to one of a few steps per
// doubling, so a zoom only rasterises when it crosses a step; PNG pictures are read once and scaled
// when drawn. Bitmaps are kept while they are in use and the least recently used go when the
// cache holds more than its budget. A missing or broken picture logs one error and draws nothing.
#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

struct SDL_Surface;

namespace engine {

class PictureCache {
  public:
    explicit PictureCache(std::string contentRoot = "");
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// The file a reference names; empty when there is none.
    std::string Resolve(const std::string& ref);
    /// Size in pixels at 1:1 (the SVG's width and height or view box, or the PNG's size);
    /// (0, 0) when the picture is missing.
    Vec2 NaturalSize(const std::string& ref);
    /// The picture rasterised to cover about `pixelWidth` x `pixelHeight` (the aspect of the
    /// picture is kept); nullptr when it is missing or broken.
    BitmapPtr Get(const std::string& ref, float pixelWidth, float pixelHeight);

    /// Starts rasterising an SVG picture for that size on a thread of its own, so that the Get of
    /// the same size finds it done (or waits only for the rest): for what the first frame shows,
    /// while the rest of the start-up runs. Nothing for a picture already held or on its way.
    void Prefetch(const std::string& ref, float pixelWidth, float pixelHeight);

    /// The pixel size actually rasterised for a wanted size: at least `px`, on a fixed ladder.
    static int QuantiseSize(float px);

    /// Rasterisations (SVG renders and PNG reads) since the start: a steady scene adds none.
    int64_t Rasterisations() const { return rasterisations_; }
    int64_t Hits() const { return hits_; }
    size_t BytesHeld() const { return bytes_; }
    /// Memory the bitmaps may use before the least recently used are dropped.
    void SetBudget(size_t bytes) { budget_ = bytes; }
    /// Marks the start of a drawn frame; bitmaps drawn in the current frame are never dropped.
    void NextFrame();

  private:
    struct Source {
        uint64_t index = 0;
        std::string path;
        bool svg = false;
        bool broken = false;
        std::string data;  // SVG text, read once
        Vec2 natural;
    };
    struct Entry {
        BitmapPtr bitmap;
        uint64_t lastUse = 0;
    };
    Source* SourceFor(const std::string& ref);
    /// The bitmap key of a source at the size a draw of `pixelWidth` x `pixelHeight` wants.
    static uint64_t KeyFor(const Source& src, float pixelWidth, float pixelHeight);
    BitmapPtr Rasterise(Source& src, int size);
    void Trim();

    std::string root_;
    std::unordered_map<std::string, Source> sources_;                     // by reference
    std::unordered_map<uint64_t, Entry> bitmaps_;                         // by source index and size
    std::unordered_map<uint64_t, std::future<SDL_Surface*>> prefetched_;  // on their way, by key
    uint64_t frame_ = 1;
    int64_t rasterisations_ = 0;
    int64_t hits_ = 0;
    size_t bytes_ = 0;
    size_t budget_ = size_t(384) << 20;
};

/// Reads the size an SVG document declares (width/height, else its view box); false when none.
bool ParseSvgSize(const std::string& svgText, Vec2& size);

}  // namespace engine
