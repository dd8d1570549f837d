#pragma once
// Walks its object along a preset path of waypoints at a steady speed, with an optional wait at
// each waypoint, once, round and round or back and forth. It reports on three streams: when the
// object starts moving (after standing still), when it stops (at a waypoint it waits at, or at the
// end of a path walked once) and each time a new waypoint becomes the target. Pause and Resume
// freeze and continue it wherever it is; the owner of the object plays its own animations from
// the reports.
//
// Waypoints are either objects (their world positions, read when walking starts) or fixed points.
// The object is moved through its transform; a collider on it follows.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subject.h"

namespace engine {

class PathFollower : public Component {
  public:
    enum class LoopType {
        Once,      ///< first to last waypoint, then it stays
        Loop,      ///< after the last waypoint on to the first again
        PingPong,  ///< first to last and back, for ever
    };

    /// Starts walking from where the object stands: toward the first waypoint, or past it when the
    /// object already stands there. Reports a movement start and the first target.
    void Play();
    /// Stops walking for good (no report); Play starts over.
    void Stop();
    /// Freezes the walk (and a wait at a waypoint) where it is.
    void Pause();
    /// Continues a paused walk.
    void Resume();

    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    /// True while the object stands at a waypoint: waiting there, or at the end of a path walked
    /// once. False while it walks (paused or not) and before Play.
    bool IsWaiting() const { return playing_ && (waiting_ || finished_); }
    /// The waypoints in use: the objects' positions at Play, else `points`.
    const std::vector<Vec2>& Path() const { return path_; }

    /// Movement starts; the value is the waypoint now targeted.
    rx::Observable<int> OnMoveStart() const { return moveStart_.AsObservable(); }
    /// Movement ends; the value is the waypoint reached.
    rx::Observable<int> OnMoveEnd() const { return moveEnd_.AsObservable(); }
    /// A new waypoint is targeted; the value is its index.
    rx::Observable<int> OnWaypointChange() const { return waypointChange_.AsObservable(); }

    // Editor values.
    std::vector<Ref<SceneObject>> waypoints;  ///< when set, these objects' positions are the path
    std::vector<Vec2> points;                 ///< the path in world units when no objects are given
    float speed = 1.f;                        ///< units per second
    float waitTime = 0.f;                     ///< seconds at each waypoint; 0 walks straight on
    LoopType loopType = LoopType::PingPong;
    bool playOnStart = false;  ///< Play on the first frame (otherwise the owner calls Play)

  protected:
    void FirstFrame() override;
    void Tick(float dt) override;

  private:
    /// The waypoint after `index` in the walking direction; -1 when a path walked once is done.
    int NextIndex(int index);
    void StartSegment(int index, bool reportStart);
    /// At waypoint `target_`: waits, finishes, or turns to the next one. False when it stopped.
    bool Arrive();
    void PlaceAt(Vec2 p);

    std::vector<Vec2> path_;
    int target_ = -1;
    int direction_ = 1;
    bool playing_ = false;
    bool paused_ = false;
    bool waiting_ = false;
    bool finished_ = false;
    float waitLeft_ = 0.f;
    rx::Subject<int> moveStart_, moveEnd_, waypointChange_;
};

}  // namespace engine
