#include "engine/render/BandPainter.h"

#include <algorithm>
#include <cstring>

namespace engine {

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
    next_.assign(bandStart_.begin(), bandStart_.end() - 1);
    for (uint32_t i = 0; i < jobs_.size(); ++i) {
        const Area& a = jobs_[i].area;
        for (int b = a.top / kBandRows; b <= (a.bottom - 1) / kBandRows; ++b)
            bandJobs_[next_[static_cast<size_t>(b)]++] = i;
    }
    for (int b = 0; b < bands; ++b) {
        const int top = b * kBandRows, bottom = std::min(top + kBandRows, height);
        for (uint32_t k = bandStart_[static_cast<size_t>(b)]; k < bandStart_[static_cast<size_t>(b) + 1];
             ++k) {
            const Job& job = jobs_[bandJobs_[k]];
            Paint(job, target, pitch, std::max(top, job.area.top), std::min(bottom, job.area.bottom));
        }
    }
    jobs_.clear();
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

}  // namespace engine
