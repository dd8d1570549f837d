#pragma once
// A short animation: sprite frames at a frame rate, and small curves of scale, offset, alpha and
// rotation (keys linearly interpolated). Scale multiplies the object's rest scale (keeping a
// mirror the game set), offset is added to its rest position (its anchored position for a
// widget), alpha multiplies the colour of its sprite or image. Animate a visual child rather
// than an object the game moves.
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class SceneObject;

struct CurveKey {
    float time = 0;
    float x = 0, y = 0;
};

struct AnimClip {
    std::string name;
    std::vector<Sprite> frames;
    float fps = 10;
    bool loop = true;
    /// Seconds; 0: the frames' length or the last curve key, whichever is later.
    float length = 0;
    std::vector<CurveKey> scale, offset, alpha, rotation;

    float Duration() const;
    /// The frame shown at `t` seconds (-1 without frames).
    int FrameAt(float t) const;
};

/// A widget's picture and colour as a clip animates them (Image implements it), named here so
/// that a clip needs nothing of engine/ui. A sprite renderer, when the object has one, comes first.
class ClipPicture {
  public:
    virtual ~ClipPicture() = default;
    virtual Sprite& ClipSprite() = 0;
    virtual Color& ClipColor() = 0;
};

/// A widget's anchored position, which an offset curve moves instead of the transform's local
/// position (RectTransform implements it).
class ClipAnchor {
  public:
    virtual ~ClipAnchor() = default;
    virtual Vec2& ClipAnchoredPosition() = 0;
};

/// The values an animation starts from, taken once from its object.
struct ClipPose {
    Vec3 scale{1, 1, 1};
    Vec3 position;
    Vec2 anchoredPosition;
    float rotation = 0;
    float alpha = 1;
};
ClipPose CapturePose(SceneObject& target);
/// Puts the object into the clip's state at `t` seconds (already wrapped or clamped by the caller).
void ApplyClip(const AnimClip& clip, float t, SceneObject& target, const ClipPose& rest);

/// Reads a clip from {"name", "frames": [...], "fps", "loop", "length", "scale": [[t, x, y]...],
/// "offset": [[t, x, y]...], "alpha": [[t, a]...], "rotation": [[t, degrees]...]}; false with a
/// reason on a malformed entry.
bool ReadClip(const Json& data, AnimClip& out, std::string& error);

}  // namespace engine
