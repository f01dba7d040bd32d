// The waypoint path mover: carries its object from waypoint to waypoint of a WaypointPath at `speed` units
// per second of game time, turning its heading toward the way it goes, standing for a waypoint's
// WaypointWait, and looping or standing at the end. While it walks it plays `walkClip` on the object's
// Animation, while it stands `idleClip`.
//
//   { "type": "PathMover", "enabled": false,
//     "fields": { "path": "tankRoute", "speed": 3, "walkClip": "walk", "idleClip": "idle" } }
//
// Enabling the component starts it (or carries on where it was), disabling it freezes it, and destroying it
// mid-path leaves the object where it is. `speed` may be changed at any time; 0 makes it stand. Stop() and
// Resume() (also reached by name) stand it and let it go on, independently of the enabled switch.
//
// Game rules ride on a derived mover (registered under its own type name; describe() starts with
// d.inherit<PathMover>()). The hooks below are called from the mover's own frame step only, so a disabled or
// removed mover runs none of them. `currentPoint` counts the waypoints reached: it is the index in
// `waypoints` of the one being headed for, goes up by one on each arrival, wraps to 0 on a loop and, after
// the last waypoint of a path that ends, equals waypoints.size().
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/kit/WaypointPath.h"

namespace vellorin {

class PathMover : public Component {
public:
    static void describe(Describe<PathMover>& d);

    // Scene-set.
    Ref<WaypointPath> path;  // the route; a different path assigned at run time is started from its first waypoint
    float speed = 2.0f;      // units per second; 0 stands still; must be finite and not negative
    bool loop = false;       // after the last waypoint head for the first again; otherwise stand at the last
    bool faceTravel = true;  // turn the heading (only the rotation about the vertical) toward the way it goes
    float turnSpeed = 0.0f;  // degrees per second for that turn; 0 faces the new way at once
    std::string walkClip;    // clip played while walking; empty for none
    std::string idleClip;    // clip played on standing: a waiting waypoint, the end, Stop(), speed 0
    float clipFade = 0.2f;   // cross-fade seconds between the two clips; 0 switches at once

    // Run-time state, read by game rules.
    std::vector<Ref<GameObject>> waypoints; // the path's waypoints in order, taken when the path is started
    int currentPoint = 0;                   // see the banner

    void Stop();   // stand where it is (the idle clip plays) until Resume()
    void Resume();
    // Starts `newPath` from its first waypoint, even when it is the path already walked.
    void SetPath(WaypointPath* newPath);

    bool isWalking() const { return pose_ == Pose::Walking; }
    bool isWaiting() const { return waitLeft_ > 0.0f; }
    bool isStopped() const { return stopped_; }
    bool reachedEnd() const { return !loop && currentPoint >= static_cast<int>(waypoints.size()); }
    // The waypoint being headed for; null past the end or when it no longer exists.
    GameObject* currentWaypoint() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Arrived at waypoints[index]; `currentPoint` already names the next one. Stop() here halts on the spot.
    virtual void onWaypointReached(int index) { (void)index; }
    // Began to stand (waiting, at the end, stopped, speed 0, nothing to walk to); `idleClip`, if set, has just
    // been started.
    virtual void onStand() {}
    // Every frame, after this frame's travel and clip change.
    virtual void onFrame() {}

private:
    enum class Pose { Unknown, Walking, Standing };
    enum Problem : unsigned {
        NoPath = 1u << 0,
        EmptyPath = 1u << 1,
        BadSpeed = 1u << 2,
        BadTurn = 1u << 3,
        BadFade = 1u << 4,
        NoAnimation = 1u << 5,
        NoWalkClip = 1u << 6,
        NoIdleClip = 1u << 7,
    };

    void adoptPath();
    void travel(float seconds);
    void arrive();
    void advanceIndex();
    GameObject* nextWaypoint();
    bool speedUsable();
    bool wantsToWalk();
    void updatePose();
    void playClip(const std::string& name, const char* field, Problem missing);
    void face(const glm::vec3& direction, float seconds);
    void report(Problem problem, const char* field, const std::string& text);

    Ref<WaypointPath> adopted_;
    bool adoptedOnce_ = false;
    float waitLeft_ = 0.0f;
    bool stopped_ = false;
    Pose pose_ = Pose::Unknown;
    ReportedProblems reported_;
    std::vector<bool> missingReported_;
};

} // namespace vellorin
