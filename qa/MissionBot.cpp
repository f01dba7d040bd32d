#include "qa/MissionBot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SceneVocabulary.h"
#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/Gun.h"
#include "engine/kit/GunHanddle.h"
#include "engine/kit/PlayerMotor.h"
#include "engine/kit/TouchArea.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Slider.h"
#include "frontend/GamePlayHelp.h"
#include "qa/MissionWatch.h"
#include "sniper/BinocAnimSkipBtn.h"

namespace vellorin {
namespace {

constexpr double never = -1e9;

// Where on a head to try aiming, in head radii across and up the view, nearest the middle first.
constexpr std::array<glm::vec2, 9> headOffsets{{{0.0f, 0.0f},
                                                {-0.3f, 0.0f},
                                                {0.0f, -0.3f},
                                                {-0.3f, -0.3f},
                                                {0.3f, 0.0f},
                                                {-0.6f, 0.0f},
                                                {-0.6f, -0.3f},
                                                {-0.3f, -0.6f},
                                                {-0.6f, -0.6f}}};

glm::vec2 centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// Where a canvas element sits on the screen (origin bottom left), if it is shown.
std::optional<Rect> onScreen(const GameObject& object, const World& world) {
    if (!object.activeInHierarchy()) return std::nullopt;
    return layoutElement(object, world.screen());
}

// A touch area's rectangle in touch coordinates (origin bottom left).
Rect touchRect(const TouchArea& area, const World& world) {
    const Rect r = area.guiRect();
    return {r.x, static_cast<float>(world.screen().height) - r.y - r.height, r.width, r.height};
}

// Yaw and pitch (degrees, positive pitch looks down) that look from `eye` at `point`.
glm::vec2 lookAngles(const glm::vec3& eye, const glm::vec3& point) {
    const glm::vec3 to = point - eye;
    return {glm::degrees(std::atan2(to.x, to.z)), glm::degrees(std::atan2(-to.y, std::hypot(to.x, to.z)))};
}

bool usable(const Component* c) { return c && c->isActiveAndEnabled(); }

} // namespace

MissionBot& MissionBot::install(World& world, BotMode mode, std::uint64_t seed) {
    if (auto* existing = world.service<MissionBot>()) return *existing;
    return world.addService(std::make_unique<MissionBot>(world, mode, seed));
}

MissionBot::MissionBot(World& world, BotMode mode, std::uint64_t seed)
    : world_(world), input_(Input::of(world)), watch_(MissionWatch::of(world)), sight_(world), threats_(world),
      mode_(mode), random_(seed ^ 0x9e3779b97f4a7c15ULL) {
    lastTap_.fill(never);
    input_.addHook(*this);
}

MissionBot::~MissionBot() { input_.removeHook(*this); }

void MissionBot::sceneLoaded(World&) {
    liftTaps(input_);
    liftAim(input_);
    target_ = {};
    startFieldOfView_.reset();
    lastTap_.fill(never);
    escapeSeenAt_ = -1.0;
}

void MissionBot::beforeSample(World&, Input& input) {
    liftTaps(input);
    if (mode_ == BotMode::Watch) return;
    if (watch_.inMission() && !watch_.decided() && carryOnAfterEscape(input)) return;
    if (!watch_.inMission() || watch_.decided() || GameController::isGameOver || GameController::isMissionComplete) {
        liftAim(input);
        return;
    }
    play(input);
}

void MissionBot::play(Input& input) {
    if (skipIntro(input) || followHelp(input) || GameController::isPause || mode_ == BotMode::Idle) {
        liftAim(input);
        return;
    }
    const GameController& controller = *watch_.controller();
    if (mode_ != BotMode::Careless) useKit(input, controller);
    aimAndFire(input, controller);
}

// The binocular intro's skip button, tapped as soon as it shows.
bool MissionBot::skipIntro(Input& input) {
    for (const auto& object : world_.objects()) {
        if (!object->activeInHierarchy() || !usable(object->getComponent<BinocAnimSkipBtn>())) continue;
        if (auto rect = onScreen(*object, world_)) {
            tap(input, Skip, centre(*rect));
            return true;
        }
    }
    return false;
}

// The first-play help freezes the game at each step until its control is touched: touch it.
bool MissionBot::followHelp(Input& input) {
    const GamePlayHelp* help = world_.findObjectOfType<GamePlayHelp>();
    if (!usable(help)) return false;
    const Rect* target = nullptr;
    switch (help->openStep()) {
    case GamePlayHelp::Step::SideMove: target = &help->rightRect; break;
    case GamePlayHelp::Step::Zoom: target = &help->zoomRect; break;
    case GamePlayHelp::Step::Aim: target = &help->AimRect; break;
    case GamePlayHelp::Step::Fire: target = &help->fireRect; break;
    case GamePlayHelp::Step::None: return false;
    }
    tap(input, Help, centre(*target));
    return true;
}

// The escape helicopter's view waits for a touch before the defeat menu: watch it fly off, then carry on.
bool MissionBot::carryOnAfterEscape(Input& input) {
    GameObject* button = threats_.escapeContinue();
    if (!button) return false;
    liftAim(input);
    const double now = world_.time().time;
    if (escapeSeenAt_ < 0.0) escapeSeenAt_ = now;
    if (now - escapeSeenAt_ < settings.watchEscape) return true;
    if (auto rect = onScreen(*button, world_)) tap(input, CarryOn, centre(*rect));
    return true;
}

void MissionBot::useKit(Input& input, const GameController& controller) {
    if (!controller.healthIncreaserBtn || !controller.healthBar) return;
    const float low = mode_ == BotMode::Human ? settings.lateHealth : settings.lowHealth;
    if (controller.healthBar->transform().localScale().x >= low) return;
    if (!world_.hasPrefs() || world_.prefs().getInt(prefkeys::TotalHealthKits, 0) <= 0) return;
    if (auto rect = onScreen(*controller.healthIncreaserBtn, world_)) tap(input, Kit, centre(*rect));
}

void MissionBot::aimAndFire(Input& input, const GameController& controller) {
    FPSInputController* controls = controller.controlsScript.get();
    PlayerMotor* motor = controls ? controls->motor.get() : nullptr;
    GunHanddle* holder = controls ? controls->gunHanddle.get() : nullptr;
    Gun* gun = holder ? holder->current() : nullptr;
    Camera* camera = gun ? gun->playerCamera() : nullptr;
    // Slow motion is the bullet camera's view: the player's own view comes back when it ends.
    if (!usable(controls) || !controls->aimArea || !controls->fireArea || !motor || !camera ||
        world_.time().timeScale < 0.999f) {
        liftAim(input);
        return;
    }
    if (!startFieldOfView_) startFieldOfView_ = camera->fieldOfView;
    const glm::vec3 eye = camera->transform().position();
    if (!chooseTarget(eye)) {
        liftAim(input);
        return;
    }
    if (zoomFor(input, target_.distance)) return;

    if (mode_ == BotMode::Human) {
        aimLikeAPerson(input, eye, *camera, *gun, *motor, *controls->fireArea, *controls->aimArea);
        return;
    }
    if (target_.head) {
        if (auto safe = headPoint(eye, *camera, *gun)) target_.point = *safe;
        else bodyInstead(eye);
    }
    const glm::vec3 point = aimPoint(eye, *gun);
    const glm::vec2 drag = dragToward(eye, point, *camera, *motor);

    const double now = world_.time().time;
    if (!onTarget(eye, camera->transform().forward(), point)) {
        steadySince_ = -1.0;
        moveAim(input, *controls->aimArea, drag);
        return;
    }
    if (steadySince_ < 0.0) steadySince_ = now;
    if (now - steadySince_ >= steadyFor_ && gunReady(*gun, *motor)) {
        tap(input, ControlCount, centre(touchRect(*controls->fireArea, world_)));
        steadySince_ = -1.0;
        steadyFor_ = random_.range(settings.shortestSteady, settings.longestSteady);
        return;
    }
    if (glm::length(drag) > 0.01f) moveAim(input, *controls->aimArea, drag);
}

// The finger's drag that turns the view toward `point`, at most maxDragPixels a frame.
glm::vec2 MissionBot::dragToward(const glm::vec3& eye, const glm::vec3& point, const Camera& camera,
                                 const PlayerMotor& motor) const {
    const glm::vec2 want = lookAngles(eye, point);
    const glm::vec2 error{std::remainder(want.x - motor.yaw(), 360.0f), want.y - motor.viewPitch()};
    const float sensitivity =
        motor.lookSensitivity * std::clamp(camera.fieldOfView / *startFieldOfView_, 0.01f, 1.0f);
    glm::vec2 drag{error.x / sensitivity, -error.y / sensitivity};
    if (glm::length(drag) > settings.maxDragPixels) drag *= settings.maxDragPixels / glm::length(drag);
    return drag;
}

// A person does not know the rifle's barrel offset or the bullet's exact flight: after the reaction time the
// crosshair swings onto the target (led by eye) and settles somewhat off it, and the shot goes when it has
// settled, hit or miss. Each shot gets a fresh error.
void MissionBot::aimLikeAPerson(Input& input, const glm::vec3& eye, const Camera& camera, const Gun& gun,
                                const PlayerMotor& motor, TouchArea& fireArea, TouchArea& aimArea) {
    const double now = world_.time().time;
    if (human_.reacting(now)) return;
    const Transform& view = const_cast<Camera&>(camera).transform();
    if (freshShot_) {
        human_.nextShot(now, target_.distance, glm::length(velocity_), view.right(), view.up(), random_);
        freshShot_ = false;
    }
    const glm::vec3 point = aimPoint(eye, gun) + human_.offset(now);
    const glm::vec2 drag = dragToward(eye, point, camera, motor);
    const glm::vec3 to = glm::normalize(point - eye);
    const float off = glm::degrees(std::acos(std::clamp(glm::dot(to, view.forward()), -1.0f, 1.0f)));
    if (human_.settled(now) && off < settings.humanSteadyDegrees && gunReady(gun, motor)) {
        tap(input, ControlCount, centre(touchRect(fireArea, world_)));
        freshShot_ = true;
        return;
    }
    if (glm::length(drag) > 0.01f) moveAim(input, aimArea, drag);
}

// Keeps the target while it stays in sight, unless a guard dog comes into it; otherwise picks one of the
// visible ones at random, heads first (bodies only when careless), then helicopters, dogs and the prison lock.
bool MissionBot::chooseTarget(const glm::vec3& eye) {
    if (takeUrgent(eye)) return true;
    GameObject* part = target_.part.get();
    // A guard dog on the loose kills at the end of its run: whatever else is in the sight waits for it.
    if (!(part && part->compareTag(tags::Dog)) && pick(sight_.visible(eye, tags::Dog))) return true;
    if (part && part->activeInHierarchy()) {
        const glm::vec3 c = Sight::centreOf(*part);
        if (sight_.reaches(eye, *part, c)) {
            // The soldier's root walks (or rides) smoothly; his head bobs with the animation.
            const glm::vec3 walker = Sight::soldierOf(*part).position();
            const double now = world_.time().time;
            if (now > lastSeen_) velocity_ += ((walker - lastCentre_) / static_cast<float>(now - lastSeen_) - velocity_) * 0.3f;
            lastCentre_ = walker, lastSeen_ = now;
            target_.point = c;
            target_.distance = glm::distance(eye, c);
            return true;
        }
    }
    std::vector<SightTarget> seen;
    if (mode_ != BotMode::Careless) seen = sight_.visible(eye, tags::EnemyHead);
    if (seen.empty()) seen = sight_.visible(eye, tags::Enemy);
    if (seen.empty()) seen = sight_.visible(eye, tags::HeliRocket);
    if (seen.empty()) seen = sight_.visible(eye, tags::Dog);
    // The prison lock is shot only once no guard is left: a lock broken earlier wins nothing.
    if (seen.empty() && world_.countWithTag(tags::EnemyRoot) == 0) seen = sight_.visible(eye, tags::Lock);
    if (!pick(seen)) {
        target_ = {};
        return false;
    }
    return true;
}

// A threat (Threats) comes before whatever else is in the sights: the most urgent one in sight is taken, and
// kept by the usual tracking while it stays the most urgent.
bool MissionBot::takeUrgent(const glm::vec3& eye) {
    GameObject* part = target_.part.get();
    for (GameObject* root : threats_.urgent()) {
        if (part && part->activeInHierarchy() && &part->transform().root() == &root->transform()) return false;
        for (const char* tag : {tags::EnemyHead, tags::Enemy, tags::HeliRocket}) {
            if (mode_ == BotMode::Careless && tag == tags::EnemyHead) continue;
            const std::vector<SightTarget> seen = sight_.visibleUnder(eye, *root, tag);
            if (seen.empty()) continue;
            take(seen.front());
            return true;
        }
    }
    return false;
}

// One of the targets in sight, at random; false when there is none.
bool MissionBot::pick(const std::vector<SightTarget>& seen) {
    if (seen.empty()) return false;
    take(seen[static_cast<std::size_t>(random_.range(0, static_cast<int>(seen.size())))]);
    return true;
}

void MissionBot::take(const SightTarget& seen) {
    target_ = seen;
    lastCentre_ = Sight::soldierOf(*target_.part).position();
    lastSeen_ = world_.time().time;
    velocity_ = glm::vec3(0.0f);
    steadySince_ = -1.0;
    steadyFor_ = random_.range(settings.shortestSteady, settings.longestSteady);
    if (mode_ == BotMode::Human) human_.noticed(lastSeen_, random_);
    freshShot_ = true;
}

// A walking soldier is met where he will be when the bullet gets there; the shot itself leaves a frame after
// the aim is judged.
glm::vec3 MissionBot::aimPoint(const glm::vec3& eye, const Gun& gun) {
    if (glm::length(velocity_) < settings.leadFromSpeed) return target_.point;
    const float flight = glm::distance(eye, target_.point) / bulletSpeed(gun) + world_.time().deltaTime;
    return target_.point + velocity_ * flight;
}

// How fast the rifle's ordinary bullet flies, as its template says.
float MissionBot::bulletSpeed(const Gun& gun) {
    if (gun.DiffBullets.empty() || !gun.DiffBullets[0]) return settings.assumedBulletSpeed;
    const std::string& name = gun.DiffBullets[0].name;
    if (auto known = bulletSpeeds_.find(name); known != bulletSpeeds_.end()) return known->second;
    float speed = settings.assumedBulletSpeed;
    try {
        for (const auto& c : SceneManager::of(world_).templates().document(name).at("root").at("components"))
            if (c.value("type", "") == "FlyingBullet" && c.contains("fields"))
                speed = c["fields"].value("Speed", speed);
    } catch (const std::exception&) {
        // An unreadable template: the bot guesses, and the loader has said what is wrong with it.
    }
    if (!(speed > 0.0f)) speed = settings.assumedBulletSpeed;
    return bulletSpeeds_[name] = speed;
}

// Half the head shots leave from the barrel, parallel to the sight line and a hand's width below it. A player
// who knows the rifle aims at the part of the head that keeps that line on the same soldier, so either bullet
// strikes him.
std::optional<glm::vec3> MissionBot::headPoint(const glm::vec3& eye, const Camera& camera, const Gun& gun) {
    const glm::vec3 centre = target_.point;
    GameObject* head = target_.part.get();
    if (!head || !gun.bulletPos) return centre;
    const SphereCollider* sphere = head->getComponent<SphereCollider>();
    const float r = sphere ? sphere->radius * head->transform().lossyScale().x : 0.1f;
    const glm::vec3 barrel = gun.bulletPos->transform().position() - eye;
    const Transform& soldier = Sight::soldierOf(*head);
    const Transform& view = const_cast<Camera&>(camera).transform();
    for (const glm::vec2 step : headOffsets) {
        const glm::vec3 p = centre + (view.right() * step.x + view.up() * step.y) * r;
        if (!sight_.reaches(eye, *head, p)) continue;
        GameObject* struck = sight_.struck(eye + barrel, glm::normalize(p - eye));
        if (struck && &Sight::soldierOf(*struck) == &soldier) return p;
    }
    return std::nullopt;
}

// When the barrel's line cannot meet the soldier (a wall or the parapet in the way), his body is the surer
// shot: only head shots leave from the barrel.
void MissionBot::bodyInstead(const glm::vec3& eye) {
    const Transform& soldier = Sight::soldierOf(*target_.part);
    for (const SightTarget& body : sight_.visible(eye, tags::Enemy)) {
        if (&Sight::soldierOf(*body.part) != &soldier) continue;
        target_ = body;
        return;
    }
}

// Far targets are shot through the scope: one tap on the zoom slider, part way up.
bool MissionBot::zoomFor(Input& input, float distance) {
    if (distance < settings.zoomFromDistance) return false;
    GameObject* object = world_.find(objects::Slider);
    const Slider* slider = object ? object->getComponent<Slider>() : nullptr;
    if (!usable(slider) || !slider->interactable || slider->value() > slider->minValue) return false;
    const auto rect = onScreen(*object, world_);
    if (!rect) return false;
    const float t = settings.zoomShare;
    glm::vec2 at = centre(*rect);
    switch (slider->direction) {
    case Slider::Direction::LeftToRight: at.x = rect->x + t * rect->width; break;
    case Slider::Direction::RightToLeft: at.x = rect->x + (1.0f - t) * rect->width; break;
    case Slider::Direction::BottomToTop: at.y = rect->y + t * rect->height; break;
    case Slider::Direction::TopToBottom: at.y = rect->y + (1.0f - t) * rect->height; break;
    }
    if (world_.time().realtimeSinceStartup - lastTap_[Zoom] < settings.tapGap) return false;
    tap(input, Zoom, at);
    return true;
}

bool MissionBot::gunReady(const Gun& gun, const PlayerMotor& motor) const {
    if (gun.cycling() || world_.time().time < gun.lastFireTime() + gun.fireInterval) return false;
    if (gun.chamber < 1 && gun.clip < 1) return false;
    return motor.pendingKick() <= 0.0f && motor.recoil() < 0.01f;
}

// Unled, the rifle's own test decides: the camera's ray strikes the target first. Led, the aim must pass within
// a few centimetres of the lead point.
bool MissionBot::onTarget(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& point) const {
    if (point == target_.point) return sight_.struck(eye, forward) == target_.part.get();
    const glm::vec3 to = glm::normalize(point - eye);
    const float off = glm::degrees(std::acos(std::clamp(glm::dot(to, forward), -1.0f, 1.0f)));
    const bool machine = target_.part && target_.part->compareTag(tags::HeliRocket);
    const float tolerance = machine ? settings.machineLeadTolerance : settings.leadTolerance;
    return off < glm::degrees(std::atan2(tolerance, glm::distance(eye, point)));
}

// Down now, up at the top of the next frame. The fire area has its own finger so the aim finger stays put.
void MissionBot::tap(Input& input, Control control, glm::vec2 point) {
    const double now = world_.time().realtimeSinceStartup;
    if (control == ControlCount) {
        input.touchDown(FireFinger, point);
        firedAt_ = point;
        return;
    }
    if (tappedAt_ || now - lastTap_[control] < settings.tapGap) return;
    lastTap_[control] = now;
    input.touchDown(TapFinger, point);
    tappedAt_ = point;
}

void MissionBot::liftTaps(Input& input) {
    if (tappedAt_) input.touchUp(TapFinger, *tappedAt_);
    if (firedAt_) input.touchUp(FireFinger, *firedAt_);
    tappedAt_.reset();
    firedAt_.reset();
}

// The aim finger goes down in the middle of the aim area and drags from there; near the area's edge it lifts
// and comes down in the middle again, as a thumb would.
void MissionBot::moveAim(Input& input, TouchArea& area, glm::vec2 drag) {
    const Rect r = touchRect(area, world_);
    if (!aimDown_) {
        aimAt_ = centre(r);
        input.touchDown(AimFinger, aimAt_);
        aimDown_ = true;
        return;
    }
    const glm::vec2 next = aimAt_ + drag;
    const Rect inner{r.x + r.width * 0.1f, r.y + r.height * 0.1f, r.width * 0.8f, r.height * 0.8f};
    if (!inner.Contains(next)) {
        liftAim(input);
        return;
    }
    input.touchMove(AimFinger, next);
    aimAt_ = next;
}

void MissionBot::liftAim(Input& input) {
    if (!aimDown_) return;
    input.touchUp(AimFinger, aimAt_);
    aimDown_ = false;
}

} // namespace vellorin
