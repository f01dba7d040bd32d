// The camera riding in the cinematic bullet. It slows the game right down while the shot is set up, lets
// the bullet fly at a pace that grows with the distance to the target, leaves the bullet just short of the
// target to watch the kill in a brief deeper slow motion, then parks at normal speed for three seconds and
// hands the view back. Every other camera is switched off meanwhile and given back its state at the end.
//
// Timeline on the game clock (time scale, physics step):
//   start            0.01, 0.001 s
//   +0.01 s          flight: 0.1 + 0.1 × d / 50, 0.001 + 0.002 × d / 50 s   (d: distance to the target)
//   within 5.18      close-up: 0.07, 0.005 s; the camera leaves the bullet
//   +0.03 s          1, 0.015 s
//   +1 s             physics step 0.02 s
//   +2 s             restore
// The bullet itself may restore earlier (it ended without a head hit), and so may the safety delay of
// CameraAfterHitObject.
//
// The cameras are remembered one by one, so a camera made or removed meanwhile changes nothing for the others:
// each remembered camera still there gets its own state back, a new one is left as it is. A shot fired while an
// earlier bullet camera still watches its kill brings a second bullet camera: it remembers the player's cameras
// as they were before the first one switched them off. Whichever of the two ends first leaves the view to the
// other, handing it what it remembers (the older memory wins), and only ends itself (removed, time scale and
// physics step back to normal); the last one to end gives every camera back.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Camera;

class myActionCam : public Component {
public:
    static void describe(Describe<myActionCam>& d);

    static constexpr float startDistance = 20.0f;
    static constexpr float closeUpDistance = 5.18f;
    static constexpr float showSpeed = 100.0f; // units per game second of the manual forward move
    // Where the camera backs off to while it watches the body: this far out from where the victim stood and
    // this high, so a figure lying full length either way stays in the picture.
    static constexpr float bodyViewBack = 5.5f, bodyViewHeight = 3.2f;
    static constexpr float backOffRate = 2.0f; // share of the way per real second

    Ref<GameObject> enemy;  // what the shot was aimed at; the rifle hands it over
    float distance = startDistance;
    bool once = false;      // the close-up has started
    bool startBool = false; // the manual forward move is on

    // Every camera found when the bullet camera started, with its state and its listener's state before any
    // bullet camera switched them off (false for a camera without a listener).
    std::vector<Ref<Camera>> cams;
    std::vector<bool> cameraEnabledTemp, audiolistenerEnabledTemp;

    void Start() override;
    void Update() override;

    void setEnemy(Ref<GameObject> aimed) { enemy = aimed; }
    void CameraActive();
    void bulletShow();
    void timescaleFunc();
    void timescaleFunc1();
    void timescaleFunc2();
    void setTimeBack();
    void normalGamePlay();
    void CameraRestore();

private:
    void refreshDistance();
    void closeUp();
    void setTime(float timeScale, float physicsStep);

    bool recorded_ = false; // CameraActive has taken the cameras' states
    // The other bullet cameras that remember cameras and are not on their way out, oldest first.
    std::vector<myActionCam*> otherRecords() const;
    bool remembers(const Camera& camera) const;
    bool goesWithMe(const Camera& camera) const;
    void remember(Camera& camera, bool cameraOn, bool listenerOn);
    // What this one remembers of the cameras that outlive it, for `to` where it remembers nothing of them.
    void handOver(myActionCam& to) const;
    void giveBack() const;
    // Where the victim stood: once the figure is gone its body lies there, and the camera watches it.
    std::optional<glm::vec3> victimFeet_;
    // Where the camera moves to while it watches the body.
    std::optional<glm::vec3> bodyView_;
    void watchTheBody();
    void backOff();
};

} // namespace vellorin
