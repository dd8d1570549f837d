#include "engine/render/BandPainter.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

/// Fills and pictures without a clear pixel draw rectangles of their own.
bool Rectangle(bool fill, const pixels::RunTable* runs) {
    return fill || !runs;
}

/// Those that replace every pixel of theirs.
bool Hides(bool fill, bool blend, const BandPainter::Picture& p) {
    return fill ? !blend : !p.runs && p.tint.a == 255;
}

}  // namespace

void BandPainter::AddPicture(Picture picture, const Area& area) {
    if (area.left >= area.right || area.top >= area.bottom) return;
    Cover(area);
    Job job;
    job.area = area;
    job.picture = std::move(picture);
    jobs_.push_back(std::move(job));
}

void BandPainter::AddFill(uint32_t argb, bool blend, const Area& area) {
    if (area.left >= area.right || area.top >= area.bottom) return;
    // A plain fill over everything drawn so far (the clear and the camera's background) hides it.
    if (!blend && covered_.left >= area.left && covered_.right <= area.right && covered_.top >= area.top &&
        covered_.bottom <= area.bottom)
        jobs_.clear();
    Cover(area);
    Job job;
    job.area = area;
    job.color = argb;
    job.fill = true;
    job.blend = blend;
    jobs_.push_back(std::move(job));
}

void BandPainter::Cover(const Area& area) {
    if (jobs_.empty()) {
        covered_ = area;
        return;
    }
    covered_.left = std::min(covered_.left, area.left);
    covered_.top = std::min(covered_.top, area.top);
    covered_.right = std::max(covered_.right, area.right);
    covered_.bottom = std::max(covered_.bottom, area.bottom);
}

void BandPainter::Flush(uint32_t* target, size_t pitch, int height) {
    if (jobs_.empty()) return;
    const int bands = (height + kBandRows - 1) / kBandRows;
    // Each job's index into the bands it touches, in order (a counting sort by band).
    bandStart_.assign(static_cast<size_t>(bands) + 1, 0);
    for (const Job& j : jobs_)
        for (int b = j.area.top / kBandRows; b <= (j.area.bottom - 1) / kBandRows; ++b)
            ++bandStart_[static_cast<size_t>(b) + 1];
    for (int b = 0; b < bands; ++b)
        bandStart_[static_cast<size_t>(b) + 1] += bandStart_[static_cast<size_t>(b)];
    bandJobs_.resize(bandStart_.back());
    // And how many pixels each band's jobs draw, against the band's own.
    bandWork_.assign(static_cast<size_t>(bands), 0);
    bandHidden_.assign(static_cast<size_t>(bands), 0);
    next_.assign(bandStart_.begin(), bandStart_.end() - 1);
    for (uint32_t i = 0; i < jobs_.size(); ++i) {
        const Job& job = jobs_[i];
        const Area& a = job.area;
        const bool hides = Hides(job.fill, job.blend, job.picture);
        for (int b = a.top / kBandRows; b <= (a.bottom - 1) / kBandRows; ++b) {
            if (hides && next_[static_cast<size_t>(b)] > bandStart_[static_cast<size_t>(b)])
                bandHidden_[static_cast<size_t>(b)] = 1;
            bandJobs_[next_[static_cast<size_t>(b)]++] = i;
            const int rows = std::min(a.bottom, (b + 1) * kBandRows) - std::max(a.top, b * kBandRows);
            bandWork_[static_cast<size_t>(b)] += static_cast<int64_t>(rows) * (a.right - a.left);
        }
    }
    cover_.resize(kBandRows);
    for (int b = 0; b < bands; ++b) {
        const int top = b * kBandRows, bottom = std::min(top + kBandRows, height);
        const uint32_t from = bandStart_[static_cast<size_t>(b)], to = bandStart_[static_cast<size_t>(b) + 1];
        // Where the jobs draw each pixel only a few times over, finding what is covered costs
        // more than it saves: those bands are drawn job after job.
        // (A target's row may be a little longer than it is wide: near enough.)
        const int64_t bandPixels = static_cast<int64_t>(pitch) * (bottom - top);
        if (bandWork_[static_cast<size_t>(b)] < plannedOverdraw_ * bandPixels) {
            // The first job in a band of the game's view is the background, which the ground's
            // tiles hide nearly whole: what opaque rectangles hide is cheap to find.
            if (bandHidden_[static_cast<size_t>(b)]) {
                PaintUnhidden(from, to, top, bottom, target, pitch);
                continue;
            }
            for (uint32_t k = from; k < to; ++k) {
                const Job& job = jobs_[bandJobs_[k]];
                Paint(job, target, pitch, std::max(top, job.area.top), std::min(bottom, job.area.bottom));
            }
            continue;
        }
        for (auto& c : cover_) c.clear();
        strokes_.clear();
        // From the last job to the first: what each leaves to be seen, then drawn first to last.
        for (uint32_t k = to; k-- > from;) Plan(bandJobs_[k], top, bottom);
        for (auto s = strokes_.rbegin(); s != strokes_.rend(); ++s) Draw(*s, target, pitch);
    }
    jobs_.clear();
}

namespace {

/// Calls `seen(start, end)` for each part of a..e - 1 outside the spans of `cover` (sorted, apart,
/// not touching), left to right; then adds a..e - 1 to `cover` when `hides`.
template <class Seen>
void Uncovered(std::vector<BandPainter::Span>& cover, int a, int e, bool hides, Seen seen) {
    using Span = BandPainter::Span;
    auto it =
        std::lower_bound(cover.begin(), cover.end(), a, [](const Span& s, int x) { return s.end <= x; });
    int x = a;
    for (auto c = it; c != cover.end() && c->start < e; ++c) {
        if (c->start > x) seen(x, c->start);
        x = std::max(x, c->end);
    }
    if (x < e) seen(x, e);
    if (!hides) return;
    // The spans a..e - 1 overlaps or touches become one.
    auto first =
        std::lower_bound(cover.begin(), cover.end(), a, [](const Span& s, int v) { return s.end < v; });
    auto last = first;
    while (last != cover.end() && last->start <= e) ++last;
    if (first == last) {
        cover.insert(first, Span{a, e});
        return;
    }
    first->start = std::min(first->start, a);
    first->end = std::max((last - 1)->end, e);
    cover.erase(first + 1, last);
}

/// Whether the spans of `cover` cover a..e - 1 whole.
bool Covered(const std::vector<BandPainter::Span>& cover, int a, int e) {
    using Span = BandPainter::Span;
    auto it =
        std::lower_bound(cover.begin(), cover.end(), a, [](const Span& s, int x) { return s.end <= x; });
    return it != cover.end() && it->start <= a && it->end >= e;
}

}  // namespace

void BandPainter::Plan(uint32_t index, int top, int bottom) {
    const Job& job = jobs_[index];
    const int left = job.area.left, right = job.area.right;
    const int yFrom = std::max(top, job.area.top), yTo = std::min(bottom, job.area.bottom);
    auto stroke = [this, index](Stroke::Kind kind, int y) {
        return [this, kind, index, y](int start, int end) {
            strokes_.push_back({index, y, start, end, kind});
        };
    };
    if (job.fill) {
        const Stroke::Kind kind = job.blend ? Stroke::kBlendFill : Stroke::kFill;
        for (int y = yFrom; y < yTo; ++y) {
            auto& cover = cover_[static_cast<size_t>(y - top)];
            if (!Covered(cover, left, right)) Uncovered(cover, left, right, !job.blend, stroke(kind, y));
        }
        return;
    }
    const Picture& p = job.picture;
    const bool plain = p.tint.Plain(), solid = p.tint.a == 255;
    const Stroke::Kind whole = plain ? Stroke::kCopy : Stroke::kTinted;
    if (!p.runs) {
        for (int y = yFrom; y < yTo; ++y) {
            auto& cover = cover_[static_cast<size_t>(y - top)];
            if (!Covered(cover, left, right)) Uncovered(cover, left, right, solid, stroke(whole, y));
        }
        return;
    }
    const pixels::Run* runs = p.runs->runs.data();
    const uint32_t* rows = p.runs->rows.data();
    for (int y = yFrom; y < yTo; ++y) {
        auto& cover = cover_[static_cast<size_t>(y - top)];
        const uint32_t firstRun = rows[y - p.y], endRun = rows[y - p.y + 1];
        if (firstRun == endRun) continue;
        // Most rows of most pictures are covered whole: one look, not one for each run.
        const int rowStart = std::max(left, p.x + static_cast<int>(runs[firstRun].start));
        const int rowEnd =
            std::min(right, p.x + static_cast<int>(runs[endRun - 1].start + runs[endRun - 1].length));
        if (rowStart >= rowEnd || Covered(cover, rowStart, rowEnd)) continue;
        for (uint32_t r = firstRun; r < endRun; ++r) {
            const int a = std::max(p.x + static_cast<int>(runs[r].start), left);
            const int e = std::min(p.x + static_cast<int>(runs[r].start + runs[r].length), right);
            if (e <= a) {
                if (a >= right) break;
                continue;
            }
            if (runs[r].opaque) {
                Uncovered(cover, a, e, solid, stroke(whole, y));
                continue;
            }
            // A blended run, widened to whole steps of eight pixels where that is exact: into the
            // picture's clear or opaque pixels around it (see kShortestRun; a faded picture's
            // opaque pixels blend over what is there, so not into those) and into pixels a later
            // draw hides, never into another seen part of the run.
            static_assert(pixels::kShortestRun >= 7);
            const bool opaqueBefore = r > firstRun && runs[r - 1].start + runs[r - 1].length == runs[r].start;
            const bool opaqueAfter = r + 1 < endRun && runs[r].start + runs[r].length == runs[r + 1].start;
            const int before = opaqueBefore && !solid ? a : std::max(left, a - 7);
            const int after = opaqueAfter && !solid ? e : std::min(right, e + 7);
            const size_t first = strokes_.size();
            Uncovered(cover, a, e, false, stroke(plain ? Stroke::kBlend : Stroke::kTinted, y));
            for (size_t i = first; i < strokes_.size(); ++i) {
                Stroke& s = strokes_[i];
                const int lo = i == first ? before : strokes_[i - 1].end;
                const int hi = i + 1 == strokes_.size() ? after : strokes_[i + 1].start;
                const int steps = (s.end - s.start + 7) & ~7;
                s.end = std::min(s.start + steps, hi);
                s.start = std::max(lo, s.end - steps);
            }
        }
    }
}

void BandPainter::PaintUnhidden(uint32_t from, uint32_t to, int top, int bottom, uint32_t* target,
                                size_t pitch) {
    // The band's rows fall into groups bounded by the rows where the hiding rectangles begin and
    // end: within a group, each row is hidden alike.
    edges_.assign({top, bottom});
    for (uint32_t k = from; k < to; ++k) {
        const Job& job = jobs_[bandJobs_[k]];
        if (!Hides(job.fill, job.blend, job.picture)) continue;
        if (job.area.top > top) edges_.push_back(job.area.top);
        if (job.area.bottom < bottom) edges_.push_back(job.area.bottom);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    const size_t groups = edges_.size() - 1;
    if (cover_.size() < groups) cover_.resize(groups);
    for (size_t g = 0; g < groups; ++g) cover_[g].clear();
    pieces_.clear();
    // From the last job to the first: what each leaves to be seen, then drawn first to last.
    for (uint32_t k = to; k-- > from;) {
        const uint32_t index = bandJobs_[k];
        const Job& job = jobs_[index];
        const int left = job.area.left, right = job.area.right;
        const int yFrom = std::max(top, job.area.top), yTo = std::min(bottom, job.area.bottom);
        size_t g =
            static_cast<size_t>(std::upper_bound(edges_.begin(), edges_.end(), yFrom) - edges_.begin()) - 1;
        if (!Rectangle(job.fill, job.picture.runs)) {
            // Drawn whole, on the rows of each group that does not hide it whole.
            for (; g < groups && edges_[g] < yTo; ++g) {
                if (Covered(cover_[g], left, right)) continue;
                const int y = std::max(yFrom, edges_[g]), end = std::min(yTo, edges_[g + 1]);
                if (!pieces_.empty() && pieces_.back().stroke.job == index && pieces_.back().bottom == y)
                    pieces_.back().bottom = end;
                else
                    pieces_.push_back({{index, y, left, right, Stroke::kCopy}, end, true});
            }
            continue;
        }
        const Stroke::Kind kind = job.fill ? (job.blend ? Stroke::kBlendFill : Stroke::kFill)
                                  : job.picture.tint.Plain() ? Stroke::kCopy
                                                             : Stroke::kTinted;
        const bool hides = Hides(job.fill, job.blend, job.picture);
        for (; g < groups && edges_[g] < yTo; ++g) {
            const int y = std::max(yFrom, edges_[g]), end = std::min(yTo, edges_[g + 1]);
            Uncovered(cover_[g], left, right, hides, [&](int start, int stop) {
                pieces_.push_back({{index, y, start, stop, kind}, end, false});
            });
        }
    }
    for (auto p = pieces_.rbegin(); p != pieces_.rend(); ++p) Draw(*p, target, pitch);
}

void BandPainter::Draw(const Piece& piece, uint32_t* target, size_t pitch) const {
    if (piece.whole) {
        Paint(jobs_[piece.stroke.job], target, pitch, piece.stroke.y, piece.bottom);
        return;
    }
    Stroke row = piece.stroke;
    for (; row.y < piece.bottom; ++row.y) Draw(row, target, pitch);
}

void BandPainter::Paint(const Job& job, uint32_t* target, size_t pitch, int top, int bottom) const {
    const int left = job.area.left, right = job.area.right;
    const int width = right - left;
    if (job.fill) {
        for (int y = top; y < bottom; ++y) {
            uint32_t* out = target + static_cast<size_t>(y) * pitch + left;
            if (job.blend)
                pixels::BlendColorRow(job.color, out, width);
            else
                pixels::FillRow(job.color, out, width);
        }
        return;
    }
    const Picture& p = job.picture;
    const int from = left - p.x, to = right - p.x;  // the columns of the picture shown
    if (p.runs && p.tint.Plain()) {
        pixels::RunRows rows;
        rows.in = p.pixels + static_cast<size_t>(top - p.y) * p.pitch;
        rows.inPitch = p.pitch;
        rows.out = target + static_cast<size_t>(top) * pitch + p.x;
        rows.outPitch = pitch;
        rows.table = p.runs;
        rows.firstRow = top - p.y;
        rows.rowCount = bottom - top;
        rows.from = from;
        rows.to = to;
        pixels::DrawRuns(rows);
        return;
    }
    for (int y = top; y < bottom; ++y) {
        const uint32_t* in = p.pixels + static_cast<size_t>(y - p.y) * p.pitch;
        uint32_t* out = target + static_cast<size_t>(y) * pitch + p.x;
        if (!p.runs) {
            if (p.tint.Plain())
                std::memcpy(out + from, in + from, static_cast<size_t>(width) * 4);
            else
                pixels::BlendTintedRow(in + from, out + from, width, p.tint);
            continue;
        }
        // Tinted: opaque pixels are blended too.
        const pixels::Run* run = p.runs->runs.data();
        const size_t row = static_cast<size_t>(y - p.y);
        for (uint32_t r = p.runs->rows[row], last = p.runs->rows[row + 1]; r < last; ++r) {
            const int a = std::max(static_cast<int>(run[r].start), from);
            const int b = std::min(static_cast<int>(run[r].start + run[r].length), to);
            if (a < b) pixels::BlendTintedRow(in + a, out + a, b - a, p.tint);
        }
    }
}

void BandPainter::Draw(const Stroke& s, uint32_t* target, size_t pitch) const {
    const Job& job = jobs_[s.job];
    uint32_t* out = target + static_cast<size_t>(s.y) * pitch + s.start;
    const int count = s.end - s.start;
    const Picture& p = job.picture;
    const uint32_t* in = p.pixels + static_cast<size_t>(s.y - p.y) * p.pitch + (s.start - p.x);
    switch (s.kind) {
        case Stroke::kFill:
            pixels::FillRow(job.color, out, count);
            break;
        case Stroke::kBlendFill:
            pixels::BlendColorRow(job.color, out, count);
            break;
        case Stroke::kCopy:
            std::memcpy(out, in, static_cast<size_t>(count) * 4);
            break;
        case Stroke::kBlend:
            pixels::BlendRow(in, out, count);
            break;
        case Stroke::kTinted:
            pixels::BlendTintedRow(in, out, count, p.tint);
            break;
    }
}

}  // namespace engine
