// Slow-motion timing, the close-up, and switching the scene's cameras off and back on.
#include "sniper/myActionCam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "core/SceneVocabulary.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FlyingBullet.h"
#include "engine/render/Camera.h"
#include "sniper/smoothlookAtCS.h"

namespace vellorin {
namespace {

std::string shortNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The feet of the figure the aimed part belongs to (where its root, tagged "EnemyRoot", stands), or below
// a part of no such figure, where feet would be under a head.
glm::vec3 feetOf(GameObject& aimed) {
    for (const Transform* t = &aimed.transform(); t; t = t->parent())
        if (t->gameObject().compareTag(tags::EnemyRoot)) return t->position();
    return aimed.transform().position() - glm::vec3(0.0f, aimed.compareTag(tags::EnemyHead) ? 1.6f : 0.0f, 0.0f);
}

// How high above the feet the camera looks at a figure that stands, and at the body it leaves on the ground.
constexpr float standingMiddle = 0.85f, lyingBody = 0.25f;

// Removed at the end of this frame, itself or with something it hangs below.
bool goingAway(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().destroyPending()) return true;
    return false;
}

} // namespace

void myActionCam::describe(Describe<myActionCam>& d) {
    d.field<&myActionCam::enemy>("enemy")
     .field<&myActionCam::distance>("distance")
     .field<&myActionCam::once>("once")
     .field<&myActionCam::startBool>("startBool")
     .op<&myActionCam::setEnemy>("setEnemy")
     .op<&myActionCam::CameraActive>("CameraActive")
     .op<&myActionCam::bulletShow>("bulletShow")
     .op<&myActionCam::timescaleFunc>("timescaleFunc")
     .op<&myActionCam::timescaleFunc1>("timescaleFunc1")
     .op<&myActionCam::timescaleFunc2>("timescaleFunc2")
     .op<&myActionCam::setTimeBack>("setTimeBack")
     .op<&myActionCam::normalGamePlay>("normalGamePlay")
     .op<&myActionCam::CameraRestore>("CameraRestore");
}

void myActionCam::Start() {
    startBool = false;
    once = false;
    CameraActive();
    distance = startDistance;
    setTime(0.01f, 0.001f);
    invoke("bulletShow", 0.01f);
    invoke("timescaleFunc", 0.01f);
}

void myActionCam::Update() {
    if (startBool) transform().translate(transform().forward() * (showSpeed * world().time().deltaTime));
    refreshDistance();
    if (!once && distance <= closeUpDistance) closeUp();
    if (once && !enemy && victimFeet_) watchTheBody();
    if (bodyView_) backOff();
}

// The close-up stops a few units from the head, too near to hold a body that falls full length towards the
// camera; so the camera also draws back along the way it came and rises, to look down on the whole body.
void myActionCam::watchTheBody() {
    const glm::vec3 body = *victimFeet_ + glm::vec3(0.0f, lyingBody, 0.0f);
    if (auto* lookAt = getComponent<smoothlookAtCS>()) lookAt->watch(body);
    glm::vec3 away = transform().position() - *victimFeet_;
    away.y = 0.0f;
    const float length = glm::length(away);
    if (std::isfinite(length) && length > 1e-3f)
        bodyView_ = *victimFeet_ + away / length * bodyViewBack + glm::vec3(0.0f, bodyViewHeight, 0.0f);
    victimFeet_.reset();
}

void myActionCam::backOff() {
    const float share = std::clamp(world().time().unscaledDeltaTime * backOffRate, 0.0f, 1.0f);
    const glm::vec3 at = transform().position();
    transform().setPosition(at + (*bodyView_ - at) * share);
}

// A target that is gone leaves the last distance measured.
void myActionCam::refreshDistance() {
    if (!enemy) return;
    const float now = glm::distance(transform().position(), enemy->transform().position());
    if (std::isfinite(now)) distance = now;
}

void myActionCam::closeUp() {
    if (auto* animation = getComponent<Animation>()) animation->setEnabled(false);
    // The camera stays where it is and watches; the bullet flies on without it.
    transform().detach();
    if (auto* lookAt = getComponent<smoothlookAtCS>(); lookAt && enemy) {
        victimFeet_ = feetOf(*enemy);
        lookAt->watch(*victimFeet_ + glm::vec3(0.0f, standingMiddle, 0.0f));
    }
    timescaleFunc1();
    once = true;
}

void myActionCam::CameraActive() {
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    // A bullet camera still watching an earlier kill has switched the player's cameras off already: what they
    // were before it is what this one must give back.
    for (myActionCam* earlier : otherRecords()) earlier->handOver(*this);
    const std::vector<Camera*> found = Camera::allCameras(world());
    for (Camera* camera : found) {
        const auto* listener = camera->getComponent<AudioListener>();
        if (!remembers(*camera)) remember(*camera, camera->enabled(), listener && listener->enabled());
    }
    recorded_ = true;
    for (Camera* camera : found) {
        const GameObject& object = camera->gameObject();
        if (!object.compareTag(tags::MyActionCam) && !object.compareTag(tags::MyActionCamBlur))
            camera->setEnabled(false);
        if (auto* listener = camera->getComponent<AudioListener>()) listener->setEnabled(false);
    }
}

std::vector<myActionCam*> myActionCam::otherRecords() const {
    std::vector<myActionCam*> found;
    for (GameObject* object : world().findAllWithTag(tags::MyActionCam)) {
        auto* other = object->getComponent<myActionCam>();
        if (!other || other == this || !other->recorded_ || goingAway(*object)) continue;
        found.push_back(other);
    }
    return found;
}

bool myActionCam::remembers(const Camera& camera) const {
    return std::any_of(cams.begin(), cams.end(), [&](const Ref<Camera>& c) { return c == &camera; });
}

// Its own camera and the blur camera below it are removed with it.
bool myActionCam::goesWithMe(const Camera& camera) const {
    const Transform& at = camera.transform();
    return &at == &transform() || at.isChildOf(transform());
}

void myActionCam::remember(Camera& camera, bool cameraOn, bool listenerOn) {
    cams.emplace_back(&camera);
    cameraEnabledTemp.push_back(cameraOn);
    audiolistenerEnabledTemp.push_back(listenerOn);
}

// Where `to` remembers a camera already, that memory came from the older of the two or from before either
// switched the camera off, so it stands.
void myActionCam::handOver(myActionCam& to) const {
    for (std::size_t i = 0; i < cams.size(); ++i) {
        Camera* camera = cams[i].get();
        if (camera && !goesWithMe(*camera) && !to.remembers(*camera))
            to.remember(*camera, cameraEnabledTemp[i], audiolistenerEnabledTemp[i]);
    }
}

void myActionCam::giveBack() const {
    for (std::size_t i = 0; i < cams.size(); ++i) {
        Camera* camera = cams[i].get();
        if (!camera || goesWithMe(*camera)) continue;
        camera->setEnabled(cameraEnabledTemp[i]);
        if (auto* listener = camera->getComponent<AudioListener>()) listener->setEnabled(audiolistenerEnabledTemp[i]);
    }
}

void myActionCam::bulletShow() { startBool = true; }

void myActionCam::timescaleFunc() {
    GameObject& rig = transform().root().gameObject();
    if (auto* bullet = rig.getComponent<FlyingBullet>()) bullet->setEnabled(true);
    else
        Log::error("myActionCam on \"" + gameObject().name() + "\": its root \"" + rig.name() +
                   "\" has no FlyingBullet; nothing flies");
    refreshDistance();
    const float d = distance;
    Log::debug("Distance from target: " + shortNumber(d));
    startBool = false;
    setTime(d / 50.0f * 0.1f + 0.1f, d / 50.0f * 0.002f + 0.001f);
}

void myActionCam::timescaleFunc1() {
    setTime(0.07f, 0.005f);
    invoke("timescaleFunc2", 0.03f);
}

void myActionCam::timescaleFunc2() {
    Log::debug("timescaleFunc2");
    setTime(1.0f, 0.015f);
    invoke("setTimeBack", 1.0f);
}

void myActionCam::setTimeBack() {
    world().time().fixedDeltaTime = 0.02f;
    invoke("normalGamePlay", 2.0f);
}

void myActionCam::normalGamePlay() { CameraRestore(); }

void myActionCam::CameraRestore() {
    // The first restore removes the camera; a second request in the same frame has nothing left to do.
    if (gameObject().destroyPending()) return;
    if (recorded_) {
        // Another bullet camera still has the view: the player's cameras stay off under it, and it gives them
        // back when it ends.
        const std::vector<myActionCam*> others = otherRecords();
        if (others.empty()) giveBack();
        for (myActionCam* other : others) handOver(*other);
    }
    gameObject().destroy();
    setTime(1.0f, 0.02f);
}

void myActionCam::setTime(float timeScale, float physicsStep) {
    Time& time = world().time();
    time.timeScale = timeScale;
    time.fixedDeltaTime = physicsStep;
}

} // namespace vellorin
