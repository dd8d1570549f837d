#pragma once
// Draws onto a 32-bit target kept until the frame's pixels are wanted, then done band by band: all
// the draws that touch a band of a few rows, in the order they came, before the next band. With
// every sprite in view each pixel is drawn over a dozen times or more; band by band those pixels
// stay in the processor's cache between the draws instead of going out to memory for each one.
// And in a band drawn over many times the draws are first gone through from the last to the
// first, row by row, to find what each leaves to be seen: a pixel an opaque pixel of a later draw
// covers is not drawn (with every sprite in view nine in ten pixels drawn were covered so). A band
// drawn over fewer times is drawn job after job, but for the fills and the pictures without a
// clear pixel (the camera's background, the ground's tiles): they are left out where a later one
// of those hides them. The result is the same as drawing each one at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/PixelRows.h"

namespace engine {

class BandPainter {
  public:
    /// The part of the target a draw covers (already clipped): columns left to right - 1, rows
    /// top to bottom - 1.
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    /// A picture's pixels, the picture's top-left pixel landing at (x, y) of the target.
    struct Picture {
        const uint32_t* pixels = nullptr;
        size_t pitch = 0;                        // pixels from one row to the next
        const pixels::RunTable* runs = nullptr;  // nullptr: every pixel opaque
        int x = 0, y = 0;
        pixels::Tint tint;
        std::shared_ptr<const void> keep;  // holds the pixels until they are drawn
    };

    void AddPicture(Picture picture, const Area& area);
    /// `argb` over the area by its alpha when `blend`, else in place of what is there.
    void AddFill(uint32_t argb, bool blend, const Area& area);
    bool Pending() const { return !jobs_.empty(); }
    /// Draws everything added onto `target` (`pitch` pixels a row, `height` rows) and forgets it.
    void Flush(uint32_t* target, size_t pitch, int height);
    /// Forgets what was added without drawing it.
    void Discard() { jobs_.clear(); }

    /// Rows in a band: 16 rows of a 1280-pixel target are 80 KB.
    static constexpr int kBandRows = 16;

    /// A band whose jobs draw fewer pixels than this many times its own is drawn job after job,
    /// looking only for the fills and pictures hidden by later opaque rectangles (tests choose 0
    /// or a huge number to have one way only).
    static constexpr int kPlannedOverdraw = 5;
    explicit BandPainter(int plannedOverdraw = kPlannedOverdraw) : plannedOverdraw_(plannedOverdraw) {}

    /// Columns start to end - 1 of a row.
    struct Span {
        int start = 0, end = 0;
    };

  private:
    struct Job {
        Area area;
        Picture picture;
        uint32_t color = 0;
        bool fill = false, blend = false;
    };
    /// A part of a row that a job leaves to be seen, and how it is drawn.
    struct Stroke {
        enum Kind : uint8_t { kFill, kBlendFill, kCopy, kBlend, kTinted };
        uint32_t job;
        int y, start, end;
        Kind kind;
    };
    /// The same for rows y to bottom - 1 alike; whole: the job's rows as Paint draws them.
    struct Piece {
        Stroke stroke;
        int bottom;
        bool whole;
    };
    /// Widens `covered_` to take in `area` (before the job is added).
    void Cover(const Area& area);
    /// The strokes of a job in the band's rows top to bottom - 1 that no later job covers (the
    /// later ones are planned first); what the job covers is added to cover_.
    void Plan(uint32_t job, int top, int bottom);
    /// Draws the band's jobs from..to - 1 (of bandJobs_) in order, leaving out what later opaque
    /// rectangles hide of the fills and opaque pictures, and the pictures they hide whole.
    void PaintUnhidden(uint32_t from, uint32_t to, int top, int bottom, uint32_t* target, size_t pitch);
    void Draw(const Stroke& stroke, uint32_t* target, size_t pitch) const;
    void Draw(const Piece& piece, uint32_t* target, size_t pitch) const;
    /// Draws a job's rows top to bottom - 1 whole.
    void Paint(const Job& job, uint32_t* target, size_t pitch, int top, int bottom) const;

    int plannedOverdraw_;
    std::vector<Job> jobs_;
    Area covered_;                     // what the jobs cover together (a box around them)
    std::vector<uint32_t> bandStart_;  // for each band, where its jobs start in bandJobs_
    std::vector<uint32_t> bandJobs_;   // job indices, band after band, each band's in order
    std::vector<uint32_t> next_;
    std::vector<int64_t> bandWork_;         // for each band, the pixels its jobs draw
    std::vector<uint8_t> bandHidden_;       // for each band: an opaque rectangle follows a job
    std::vector<int> edges_;                // rows where the band's opaque rectangles begin or end
    std::vector<std::vector<Span>> cover_;  // for each row of the band: what later jobs cover
    std::vector<Stroke> strokes_;           // the band's strokes, last job's first
    std::vector<Piece> pieces_;             // the same, for PaintUnhidden
};

}  // namespace engine
