// Flight, ray casts over each frame's stretch, receivers, pushes and impact effects of the kit's bullet.
#include "engine/kit/FlyingBullet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/HitReceiver.h"
#include "engine/kit/KitSpawn.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vellorin {
namespace {

// The search stops at a tagged object and does not look below it; children without the tag are
// searched deeper. The duplicate check matters because collectCameras fills the same list twice,
// in Awake and again when the bullet ends.
void collectTagged(const Transform& under, const char* tag, std::vector<Ref<GameObject>>& found) {
    for (Transform* child : under.children()) {
        GameObject& object = child->gameObject();
        if (!object.compareTag(tag)) collectTagged(*child, tag, found);
        else if (std::find(found.begin(), found.end(), &object) == found.end()) found.emplace_back(&object);
    }
}

} // namespace

void FlyingBullet::describe(Describe<FlyingBullet>& d) {
    d.field<&FlyingBullet::Speed>("Speed")
     .field<&FlyingBullet::Damage>("Damage")
     .field<&FlyingBullet::HitForce>("HitForce")
     .field<&FlyingBullet::LifeTime>("LifeTime")
     .field<&FlyingBullet::PassThrough>("PassThrough")
     .field<&FlyingBullet::ParticleHit>("ParticleHit")
     .field<&FlyingBullet::SnowHit>("SnowHit")
     .field<&FlyingBullet::WoodHit>("WoodHit")
     .field<&FlyingBullet::ConcreteHit>("ConcreteHit")
     .field<&FlyingBullet::RedRockHit>("RedRockHit")
     .field<&FlyingBullet::MetalHit>("MetalHit");
}

void FlyingBullet::Awake() { collectCameras(); }

glm::vec3 FlyingBullet::direction() const { return transform().forward(); }

void FlyingBullet::Update() {
    if (ended_) return;
    if (!usable()) {
        end(transform().position());
        return;
    }
    const float dt = world().time().deltaTime;
    const glm::vec3 from = transform().position();
    // At 300 units per second a frame of 0.02 s gives a stretch of 6 units. A zero stretch skips
    // both the cast and the move, yet the frame still counts towards the flight time.
    const float stretch = Speed * dt;
    if (stretch > 0.0f) {
        // Hits are taken in the order raycastAll returns them; the one that ends the bullet leaves
        // those after it untouched.
        for (const RaycastHit& hit : PhysicsWorld::of(world()).raycastAll(Ray{from, direction()}, stretch)) {
            if (!strike(hit)) continue;
            end(hit.point);
            return;
        }
        transform().setPosition(from + direction() * stretch);
    }
    flown_ += dt;
    if (flown_ >= LifeTime) end(transform().position());
}

// NaN and infinity are refused, since flown_ would never reach such a LifeTime. A LifeTime of zero
// or less passes, and the bullet then ends after its first stretch.
bool FlyingBullet::usable() const {
    const char* bad = nullptr;
    if (!(std::isfinite(Speed) && Speed >= 0.0f)) bad = "Speed";
    else if (!std::isfinite(LifeTime)) bad = "LifeTime";
    if (!bad) return true;
    Log::error("FlyingBullet on \"" + gameObject().name() + "\": field " + bad +
               " is not a usable value; the bullet is removed");
    return false;
}

bool FlyingBullet::strike(const RaycastHit& hit) {
    if (!hit.collider || !hit.gameObject || ownCollider(hit)) return false;
    // struck_ lasts the whole flight, so a collider met again by a later frame's ray neither calls
    // its receiver twice nor uses up another pass.
    if (std::find(struck_.begin(), struck_.end(), hit.collider) != struck_.end()) return false;
    struck_.emplace_back(hit.collider);
    HitReceiver* receiver = hit.gameObject->getComponentInParent<HitReceiver>();
    // Set before OnHit, so a receiver that asks the bullet for its last tag gets the one of this
    // hit.
    lastHitTag_ = (receiver ? receiver->gameObject() : *hit.gameObject).tag();
    if (receiver) receiver->OnHit(hit, *this);
    push(hit);
    impactEffect(hit, receiver);
    if (!receiver) return true;
    // The count is compared before it grows. With PassThrough 1 the first receiver gives 0 >= 1
    // and the bullet flies on; the second gives 1 >= 1 and ends it.
    return passed_++ >= PassThrough;
}

bool FlyingBullet::ownCollider(const RaycastHit& hit) const {
    // Reads hit.gameObject unchecked, so strike must test it for null first.
    const Transform& struck = hit.gameObject->transform();
    return &struck == &transform() || struck.isChildOf(transform());
}

void FlyingBullet::push(const RaycastHit& hit) const {
    Rigidbody* body = hit.rigidbody.get();
    if (!body || body->isKinematic) return;
    body->AddForce(direction() * static_cast<float>(HitForce), ForceMode::Impulse);
}

void FlyingBullet::impactEffect(const RaycastHit& hit, const HitReceiver* receiver) const {
    // A receiver whose ParticleHit is unset leaves no effect at all; the surface's tag is not
    // tried in its place.
    const TemplateRef* effect = receiver ? &receiver->ParticleHit : surfaceEffect(hit.gameObject->tag());
    if (!effect || !*effect) return;
    const glm::quat colliderRotation = hit.collider->transform().rotation();
    spawnTemplate(world(), *effect, hit.point, turnedToFace(colliderRotation, hit.normal), impactLifeSeconds);
}

const TemplateRef* FlyingBullet::surfaceEffect(const std::string& tag) const {
    if (!ParticleHit) return nullptr;
    // Member pointers let one static table serve all bullets, while the template returned is still
    // this bullet's own field.
    static const std::pair<const char*, TemplateRef FlyingBullet::*> byTag[] = {
        {"Snow", &FlyingBullet::SnowHit},         {"Wood", &FlyingBullet::WoodHit},
        {"Concrete", &FlyingBullet::ConcreteHit}, {"RedRock", &FlyingBullet::RedRockHit},
        {"Metal", &FlyingBullet::MetalHit},       {"DirtAndDust", &FlyingBullet::ParticleHit},
    };
    for (const auto& [name, field] : byTag)
        if (tag == name) return &(this->*field);
    return nullptr;
}

void FlyingBullet::end(const glm::vec3& where) {
    ended_ = true;
    // Cameras are detached before the move, or they would be carried along to the end point, and
    // before the destroy, while they still hang below the bullet.
    releaseCameras();
    transform().setPosition(where);
    gameObject().destroy();
}

// A camera may have left the bullet before its end (to watch the target from close by), so the ones it
// carried from the start are remembered.
void FlyingBullet::collectCameras() { collectTagged(transform(), bulletCameraTag, cameras_); }

void FlyingBullet::releaseCameras() {
    // Collected again to catch cameras attached since Awake.
    collectCameras();
    for (const Ref<GameObject>& camera : cameras_) {
        if (!camera) continue;
        if (camera->transform().isChildOf(transform())) camera->transform().detach();
        // A bullet that struck nothing has an empty tag here, so its cameras are told to restore
        // as well.
        if (lastHitTag_ != "EnemyHead") camera->sendMessage("CameraRestore");
    }
}

} // namespace vellorin
