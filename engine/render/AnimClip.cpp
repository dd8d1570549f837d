/*
 * Reads clips from JSON and poses an object at a given moment of a clip. ReadClip fills a clip and
 * leaves its curves sorted by time, which Sample needs to find the two keys around a moment.
 * CapturePose must run before the first ApplyClip, because ApplyClip works its results out from
 * that rest pose rather than from the last frame's values, so repeated calls do not add up. A
 * curve without keys leaves its property untouched.
 */
#include "engine/render/AnimClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Needs at least one key, sorted by time; outside the keys' range the nearest end key holds. Keys
// of 1 at 0 s and 3 at 2 s give, at 0.5 s, u = 0.25 and so 1.5.
CurveKey Sample(const std::vector<CurveKey>& keys, float t) {
    if (keys.size() == 1 || t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const CurveKey& a = keys[i - 1];
            const CurveKey& b = keys[i];
            const float span = b.time - a.time;
            const float u = span > 0 ? (t - a.time) / span : 1;
            return {t, Lerp(a.x, b.x, u), Lerp(a.y, b.y, u)};
        }
    }
    return keys.back();
}

bool ReadKeys(const Json& data, const char* name, int values, std::vector<CurveKey>& out,
              std::string& error) {
    auto it = data.find(name);
    // A missing curve is no error: `out` keeps the keys it had.
    if (it == data.end()) return true;
    if (!it->is_array()) {
        error = std::string("'") + name + "' must be a list of keys";
        return false;
    }
    out.clear();
    for (const Json& k : *it) {
        if (!k.is_array() || static_cast<int>(k.size()) != values + 1) {
            error =
                std::string("a key of '") + name + "' must be [time" + (values == 2 ? ", x, y]" : ", value]");
            return false;
        }
        for (const Json& v : k)
            if (!v.is_number()) {
                error = std::string("a key of '") + name + "' holds something that is not a number";
                return false;
            }
        CurveKey key{k[0].get<float>(), k[1].get<float>(), values == 2 ? k[2].get<float>() : 0.f};
        out.push_back(key);
    }
    // Stable, so keys sharing a time keep their written order and make a step from the earlier
    // value to the later.
    std::stable_sort(out.begin(), out.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    return true;
}

}  // namespace

float AnimClip::Duration() const {
    float d = length;
    if (d <= 0) {
        if (!frames.empty() && fps > 0) d = frames.size() / fps;
        for (auto* keys : {&scale, &offset, &alpha, &rotation})
            if (!keys->empty()) d = std::max(d, keys->back().time);
    }
    return d;
}

int AnimClip::FrameAt(float t) const {
    if (frames.empty()) return -1;
    if (fps <= 0) return 0;
    // The small addition keeps a product rounded just below a whole number from showing the
    // previous frame.
    int i = static_cast<int>(std::floor(t * fps + 1e-4f));
    const int n = static_cast<int>(frames.size());
    // The second modulo brings negative times into range: with 4 frames, -1 becomes 3. Without
    // looping, the end frames hold.
    return loop ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
}

ClipPose CapturePose(SceneObject& target) {
    ClipPose p;
    p.scale = target.transform().LocalScale();
    p.position = target.transform().LocalPosition();
    p.rotation = target.transform().LocalRotation();
    if (auto* anchor = target.GetComponent<ClipAnchor>()) p.anchoredPosition = anchor->ClipAnchoredPosition();
    // Same precedence as in ApplyClip, so the alpha captured belongs to the component later
    // written; with neither, it stays 1.
    if (auto* sr = target.GetComponent<SpriteRenderer>())
        p.alpha = sr->color.a;
    else if (auto* picture = target.GetComponent<ClipPicture>())
        p.alpha = picture->ClipColor().a;
    return p;
}

void ApplyClip(const AnimClip& clip, float t, SceneObject& target, const ClipPose& rest) {
    Transform& tr = target.transform();
    const int frame = clip.FrameAt(t);
    if (frame >= 0) {
        if (auto* sr = target.GetComponent<SpriteRenderer>())
            sr->sprite = clip.frames[frame];
        else if (auto* picture = target.GetComponent<ClipPicture>())
            picture->ClipSprite() = clip.frames[frame];
    }
    if (!clip.scale.empty()) {
        CurveKey k = Sample(clip.scale, t);
        // Only the sign of x and the z come from the current scale: rest 2, curve 1.5 and a
        // mirrored object give -3.
        const Vec3 now = tr.LocalScale();
        // A mirror set by the game (negative x) survives the animation.
        const float sx = std::fabs(rest.scale.x) * k.x * (now.x < 0 ? -1.f : 1.f);
        tr.SetLocalScale({sx, rest.scale.y * k.y, now.z});
    }
    if (!clip.offset.empty()) {
        CurveKey k = Sample(clip.offset, t);
        if (auto* anchor = target.GetComponent<ClipAnchor>())
            anchor->ClipAnchoredPosition() = rest.anchoredPosition + Vec2{k.x, k.y};
        else
            tr.SetLocalPosition(rest.position + Vec3{k.x, k.y, 0});
    }
    if (!clip.rotation.empty()) tr.SetLocalRotation(rest.rotation + Sample(clip.rotation, t).x);
    if (!clip.alpha.empty()) {
        const float a = Clamp01(rest.alpha * Sample(clip.alpha, t).x);
        if (auto* sr = target.GetComponent<SpriteRenderer>())
            sr->color.a = a;
        else if (auto* picture = target.GetComponent<ClipPicture>())
            picture->ClipColor().a = a;
    }
}

// Absent fields keep their values in `out`. A failure may leave `out` partly changed, so don't use
// it after false.
bool ReadClip(const Json& data, AnimClip& out, std::string& error) {
    if (!data.is_object()) {
        error = "a clip must be an object";
        return false;
    }
    try {
        // Read first, so that the error below can name the clip.
        if (auto it = data.find("name"); it != data.end()) out.name = it->get<std::string>();
        if (auto it = data.find("frames"); it != data.end()) {
            out.frames.clear();
            for (const Json& f : *it) out.frames.emplace_back(f.get<std::string>());
        }
        if (auto it = data.find("fps"); it != data.end()) out.fps = it->get<float>();
        if (auto it = data.find("loop"); it != data.end()) out.loop = it->get<bool>();
        if (auto it = data.find("length"); it != data.end()) out.length = it->get<float>();
    } catch (const Json::exception& e) {
        error = std::string("clip '") + out.name + "': " + e.what();
        return false;
    }
    return ReadKeys(data, "scale", 2, out.scale, error) && ReadKeys(data, "offset", 2, out.offset, error) &&
           ReadKeys(data, "alpha", 1, out.alpha, error) && ReadKeys(data, "rotation", 1, out.rotation, error);
}

}  // namespace engine
