/*
 * Runs a rifle's shot cycle and shows its sight. Start finds the rig, corrects the settings and
 * fills the clip; Shoot then tests cycle, interval and chamber, picks a bullet by what the aim ray
 * meets, creates the bullets and spends a round. A bolt or reload holds cycle_ until its delayed
 * finish call releases it, and no shot or reload starts meanwhile. Zooming drives the sight:
 * Update sets the field of view, LateUpdate narrows the camera's shown area and OnGUI draws the
 * picture. OnDisable gives the camera back its view and full area.
 */
#include "engine/kit/Gun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FlyingBullet.h"
#include "engine/kit/KitRules.h"
#include "engine/kit/PlayerMotor.h"
#include "engine/kit/SightHole.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/NightVision.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EnumNames.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UiSystem.h"

namespace vellorin {
namespace {

// Listed in the order of GunMode's enumerators and spelled as typeName() prints them; a new mode
// needs a change in all three places.
constexpr std::array<std::string_view, 2> modeNames{"boltAction", "semiAutomatic"};
constexpr float crosshairOpacity = 0.8f;
constexpr float unknownCrosshairPixels = 64.0f;

// Compared with the bullet template's name in fireBullets, so renaming the template without this
// constant would leave the bullet camera without its target.
constexpr std::string_view cinematicBulletName = "AS_Bullet_BlurAC 1";

// Depth first: a child's whole branch is searched before its next sibling. The starting object
// itself is not tested.
GameObject* taggedBelow(const Transform& under, const char* tag) {
    for (Transform* child : under.children()) {
        if (child->gameObject().compareTag(tag)) return &child->gameObject();
        if (GameObject* deeper = taggedBelow(*child, tag)) return deeper;
    }
    return nullptr;
}

// Each problem has its own bit, because reportOnce stays silent for a flag it has already seen;
// two problems sharing one would hide each other.
enum Report : unsigned {
    NoPrefs = 1u << 0,
    NoCamera = 1u << 1,
    NoHudCamera = 1u << 2,
    NoAudio = 1u << 3,
    NoAnimation = 1u << 4,
    NoBullet = 1u << 5,
    NoBarrel = 1u << 6,
    NoCrosshairSize = 1u << 7,
};

} // namespace

// The names given to finishBolt, finishReload and hideMuzzleFlash here are the strings passed to
// invoke, so both must change together.
void Gun::describe(Describe<Gun>& d) {
    d.field<&Gun::fireMode>("fireMode")
        .field<&Gun::fireInterval>("fireInterval")
        .field<&Gun::boltTime>("boltTime")
        .field<&Gun::reloadTime>("reloadTime")
        .field<&Gun::chamberSize>("chamberSize")
        .field<&Gun::chamber>("chamber")
        .field<&Gun::clip>("clip")
        .field<&Gun::bulletsPerShot>("bulletsPerShot")
        .field<&Gun::Spread>("Spread")
        .field<&Gun::recoil>("recoil")
        .field<&Gun::range>("range")
        .field<&Gun::Zooming>("Zooming")
        .field<&Gun::IndexZoom>("IndexZoom")
        .field<&Gun::zoomFieldOfViews>("zoomFieldOfViews")
        .field<&Gun::scopeTexture>("scopeTexture")
        .field<&Gun::crosshairTexture>("crosshairTexture")
        .field<&Gun::fireSound>("fireSound")
        .field<&Gun::boltSound>("boltSound")
        .field<&Gun::reloadSound>("reloadSound")
        .field<&Gun::emptySound>("emptySound")
        .field<&Gun::shootClip>("shootClip")
        .field<&Gun::boltClip>("boltClip")
        .field<&Gun::reloadClip>("reloadClip")
        .field<&Gun::minimumBulletsNeeded>("minimumBulletsNeeded")
        .field<&Gun::star>("star")
        .field<&Gun::rewardedText>("rewardedText")
        .field<&Gun::muzzleFlash>("muzzleFlash")
        .field<&Gun::DiffBullets>("DiffBullets")
        .field<&Gun::bulletPos>("bulletPos")
        .field<&Gun::bulletFirePosition>("bulletFirePosition")
        .field<&Gun::additionalcamera>("additionalcamera")
        .field<&Gun::playCanvas>("playCanvas")
        .op<&Gun::Shoot>("Shoot")
        .op<&Gun::Reload>("Reload")
        .op<&Gun::finishBolt>("finishBolt")
        .op<&Gun::finishReload>("finishReload")
        .op<&Gun::hideMuzzleFlash>("hideMuzzleFlash");
}

void Gun::reportOnce(unsigned flag, const std::string& message) {
    if (!reported_.first(flag)) return;
    Log::error("Gun on \"" + gameObject().name() + "\": " + message);
}

// ---- First run ----

void Gun::Start() {
    instance = Ref<Gun>(this);
    // The rig comes first: checkSettings replaces bad zoom entries with the normal field of view
    // read from the camera there.
    takeRig();
    checkSettings();
    applyMissionMinimum();
}

void Gun::takeRig() {
    motor_ = Ref<PlayerMotor>(gameObject().getComponentInParent<PlayerMotor>());
    audio_ = Ref<AudioSource>(gameObject().getComponentInParent<AudioSource>());
    camera_ = Ref<Camera>(gameObject().getComponentInParent<Camera>());
    if (!camera_)
        if (GameObject* fps = world().find("FPSCamera")) camera_ = Ref<Camera>(fps->getComponent<Camera>());
    // Read before Update has written any zoom, so this is the view that unzooming and OnDisable
    // return to. Without a camera it stays at 60.
    if (camera_) normalFieldOfView_ = camera_->fieldOfView;
    else reportOnce(NoCamera, "no player camera above it or on \"FPSCamera\"; it cannot aim or zoom");
    // An object named GUICamera takes precedence over the camera set in the scene.
    if (GameObject* hud = world().find("GUICamera")) additionalcamera = Ref<Camera>(hud->getComponent<Camera>());
}

// Bad values are replaced in place and logged directly rather than through reportOnce, so several
// bad fields each get their own message.
void Gun::checkSettings() {
    auto seconds = [this](float& value, const char* field) {
        if (std::isfinite(value) && value >= 0.0f) return;
        Log::error("Gun on \"" + gameObject().name() + "\": " + field +
                   " must be a finite number of seconds >= 0; using 0");
        value = 0.0f;
    };
    seconds(fireInterval, "fireInterval");
    seconds(boltTime, "boltTime");
    seconds(reloadTime, "reloadTime");
    auto atLeast = [this](int& value, int lo, const char* field) {
        if (value >= lo) return;
        Log::error("Gun on \"" + gameObject().name() + "\": " + field + " must be at least " + std::to_string(lo) +
                   "; using " + std::to_string(lo));
        value = lo;
    };
    // With a size of 0 the chamber would always count as full and Reload could never start.
    atLeast(chamberSize, 1, "chamberSize");
    atLeast(chamber, 0, "chamber");
    atLeast(bulletsPerShot, 0, "bulletsPerShot");
    // A negative Spread would turn the bounds of the random draw in fireBullets around: -1 would
    // ask for a range from 1 to 0.
    atLeast(Spread, 0, "Spread");
    // A bad entry is overwritten, not removed, so IndexZoom keeps pointing at the same steps.
    for (std::size_t i = 0; i < zoomFieldOfViews.size(); ++i) {
        float& fov = zoomFieldOfViews[i];
        if (std::isfinite(fov) && fov > 0.0f && fov < 180.0f) continue;
        Log::error("Gun on \"" + gameObject().name() + "\": zoomFieldOfViews entry " + std::to_string(i) +
                   " must be between 0 and 180 degrees; using the unzoomed view");
        fov = normalFieldOfView_;
    }
    if (!std::isfinite(recoil)) {
        Log::error("Gun on \"" + gameObject().name() + "\": recoil must be finite; using 0");
        recoil = 0.0f;
    }
}

void Gun::applyMissionMinimum() {
    const KitRules& rules = KitRules::current();
    // Without a key for the stored bullets the clip keeps its scene value.
    if (rules.bulletsKey.empty()) return;
    if (!world().hasPrefs()) {
        reportOnce(NoPrefs, "the world has no saved preferences; the mission's bullets are not counted");
        return;
    }
    Prefs& prefs = world().prefs();
    // The rules may give a minimum for this scene and equipped gun; when they give none, the
    // field's own value stands.
    if (rules.missionBullets && !rules.equippedGunKey.empty())
        if (auto minimum = rules.missionBullets(SceneManager::of(world()).activeSceneName(),
                                                prefs.getInt(rules.equippedGunKey)))
            minimumBulletsNeeded = *minimum;
    const int stored = prefs.getInt(rules.bulletsKey);
    // With a minimum of 10, a stored 12 becomes the clip and nothing is written. A stored 4 is
    // raised to 10 in both the preferences and the clip, and the notice is shown.
    if (stored >= minimumBulletsNeeded) {
        clip = stored;
        return;
    }
    prefs.setInt(rules.bulletsKey, minimumBulletsNeeded);
    clip = minimumBulletsNeeded;
    for (const Ref<GameObject>& notice : {star, rewardedText}) {
        if (!notice) continue;
        notice->setActive(true);
        notice->destroy(noticeSeconds);
    }
}

// ---- Firing ----

void Gun::Shoot() {
    if (!isActiveAndEnabled() || cycling()) return;
    const double now = world().time().time;
    // lastFireTime_ starts at -1e300, so the first shot always passes. With an interval of 0.5 a
    // shot at 10.0 refuses one at 10.4 and allows one at 10.5.
    if (now < lastFireTime_ + fireInterval) return;
    // An empty chamber never fires in the same call: it starts a reload or clicks, and
    // lastFireTime_ stays as it was.
    if (chamber < 1) {
        if (clip > 0) Reload();
        else playSound(emptySound);
        return;
    }

    if (motor_) motor_->Stun(recoil);
    playSound(fireSound);

    // This ray strikes nothing. It decides which bullet is chosen and what the bullet camera is
    // told; hits come from the bullet's own flight.
    Ref<GameObject> aimed;
    if (camera_) {
        const Ray aim{camera_->transform().position(), camera_->transform().forward()};
        if (auto hit = PhysicsWorld::of(world()).raycast(aim, range)) aimed = hit->gameObject;
    }
    const bool headAimed = aimed && aimed->compareTag("EnemyHead");
    // When no bullet is available the shot still plays its clip, restarts the interval and spends
    // a round.
    if (const TemplateRef* bullet = chooseBullet(headAimed)) fireBullets(*bullet, aimed);

    playClip(shootClip);
    lastFireTime_ = now;
    spendRound();
}

// Besides choosing the template this sets bulletFirePosition, which fireBullets reads, so it has
// to run first. The random draw is made only when a head is aimed at.
const TemplateRef* Gun::chooseBullet(bool headAimed) {
    // A head in the sights gets the slow-motion bullet half of the time.
    const bool cinematic = headAimed && world().random().range(0, 2) == 0;
    const std::size_t entry = cinematic ? 1 : 0;
    if (cinematic) {
        if (bulletPos) bulletFirePosition = bulletPos->transform().position();
        else {
            reportOnce(NoBarrel, "bulletPos is not set; the cinematic bullet leaves from the gun itself");
            bulletFirePosition = transform().position();
        }
        if (muzzleFlash) {
            muzzleFlash->setActive(true);
            invoke("hideMuzzleFlash", muzzleFlashSeconds);
        }
    } else if (camera_) {
        // The ordinary bullet starts in the middle of the screen on the near plane, on the line
        // the player aims along, not at the barrel.
        const auto& screen = world().screen();
        bulletFirePosition = camera_->ScreenToWorldPoint(
            {screen.width * 0.5f, screen.height * 0.5f, camera_->nearClipPlane});
    }
    // A missing cinematic entry is not replaced by the ordinary bullet.
    if (entry < DiffBullets.size() && DiffBullets[entry]) return &DiffBullets[entry];
    reportOnce(NoBullet, "DiffBullets entry " + std::to_string(entry) + " is not set; no bullet leaves");
    return nullptr;
}

void Gun::fireBullets(const TemplateRef& bullet, const Ref<GameObject>& aimed) {
    const glm::vec3 forward = camera_ ? camera_->transform().forward() : transform().forward();
    Random& random = world().random();
    TemplateLibrary& templates = SceneManager::of(world()).templates();
    for (int i = 0; i < bulletsPerShot; ++i) {
        GameObject* made = templates.instantiate(world(), bullet, bulletFirePosition, transform().rotation());
        if (!made) continue; // the library has said why
        // The upper bound is exclusive, hence the + 1: Spread 5 draws whole steps from -5 to 5.
        // Scaled by 0.001 against a forward of length 1, that is at most 0.005 on an axis, about
        // 0.3 degrees.
        const glm::vec3 offset{static_cast<float>(random.range(-Spread, Spread + 1)),
                               static_cast<float>(random.range(-Spread, Spread + 1)),
                               static_cast<float>(random.range(-Spread, Spread + 1))};
        // Replaces the gun's rotation given at creation. FlyingBullet flies along its forward
        // axis, so this line alone sets the shot's direction.
        made->transform().lookAt(bulletFirePosition + forward + offset * 0.001f);
        if (bullet.name == cinematicBulletName) aimBulletCamera(*made, aimed);
    }
}

// The camera riding in the cinematic bullet is told what the shot is aimed at, so that it can stop short of
// it. The camera of the bullet just made comes first: an older bullet camera still watching its own kill
// must not take over the new target.
void Gun::aimBulletCamera(GameObject& bullet, const Ref<GameObject>& aimed) {
    GameObject* camera = taggedBelow(bullet.transform(), bulletCameraTag);
    if (!camera) camera = world().findWithTag(bulletCameraTag);
    if (camera) camera->sendMessage("setEnemy", aimed);
}

void Gun::spendRound() {
    // No cycle starts in this mode, so only fireInterval limits the rate. With 5 loaded and 1 in
    // the clip, the first shot leaves 5 and 0, the next 4 and 0.
    if (fireMode == GunMode::SemiAutomatic) {
        // The shell flies out and the next round comes up from the clip.
        if (clip > 0) --clip;
        else --chamber;
        return;
    }
    // The stored count drops with each shot, but the clip only when a reload moves rounds over.
    // From 5 loaded, 20 in the clip and 20 stored, five shots store 15, and the reload that
    // follows brings the clip to 15 too.
    --chamber;
    cycle_ = Cycle::Bolt;
    invoke("finishBolt", boltTime);
    playSound(boltSound);
    playClip(boltClip);
    const std::string& key = KitRules::current().bulletsKey;
    if (!key.empty() && world().hasPrefs()) {
        Prefs& prefs = world().prefs();
        if (const int stored = prefs.getInt(key); stored >= 1) prefs.setInt(key, stored - 1);
    }
}

void Gun::finishBolt() {
    // Released before the call below, because Reload refuses to start while a cycle runs.
    if (cycle_ == Cycle::Bolt) cycle_ = Cycle::None;
    if (chamber < 1) Reload();
}

void Gun::Reload() {
    if (cycling() || clip < 1 || chamber >= chamberSize) return;
    // No rounds move yet; until finishReload runs, chamber and clip show the counts from before
    // the reload.
    cycle_ = Cycle::Reload;
    invoke("finishReload", reloadTime);
    playSound(reloadSound);
    playClip(reloadClip);
}

void Gun::finishReload() {
    // A call outside a running reload must not load rounds for free.
    if (cycle_ != Cycle::Reload) return;
    // Takes what fits or what is left, whichever is less: with size 5, 2 loaded and 2 in the clip,
    // 2 move over and the gun ends with 4 and 0.
    const int loaded = std::min(chamberSize - chamber, clip);
    chamber += loaded;
    clip -= loaded;
    cycle_ = Cycle::None;
}

void Gun::hideMuzzleFlash() {
    if (muzzleFlash) muzzleFlash->setActive(false);
}

void Gun::playSound(const AudioClipPtr& sound) {
    // Tested before the source, so a game with its sound switched off does not report a missing
    // AudioSource.
    if (!sound || !KitRules::current().soundOn(world())) return;
    if (!audio_ || !audio_->isActiveAndEnabled()) {
        reportOnce(NoAudio, "no enabled AudioSource on it or above it; its sounds are not heard");
        return;
    }
    audio_->PlayOneShot(sound);
}

void Gun::playClip(const std::string& clipName) {
    // Clips are optional: an empty name means none is wanted and is not reported.
    if (clipName.empty()) return;
    auto* animation = gameObject().getComponentInChildren<Animation>();
    if (!animation || !animation->Play(clipName))
        reportOnce(NoAnimation, "cannot play animation clip \"" + clipName + "\": no Animation below it has it");
}

// ---- Zoom and sight ----

float Gun::zoomFieldOfView() const {
    // Must come first: with no entries the last index would be -1, and clamp needs its low bound
    // not to exceed the high one.
    if (zoomFieldOfViews.empty()) return normalFieldOfView_;
    const auto last = static_cast<int>(zoomFieldOfViews.size()) - 1;
    // An index outside the list takes the nearest end. With 13 entries, 20 shows the last and -1
    // the first.
    return zoomFieldOfViews[static_cast<std::size_t>(std::clamp(IndexZoom, 0, last))];
}

void Gun::Update() {
    if (!camera_) return;
    // fieldOfViewSet_ is empty until the first write, so the first Update always sets the camera
    // once, even unzoomed.
    const float wanted = Zooming ? zoomFieldOfView() : normalFieldOfView_;
    // Only changes are written, so other users of the camera keep theirs between zoom changes.
    if (fieldOfViewSet_ == wanted) return;
    camera_->fieldOfView = wanted;
    fieldOfViewSet_ = wanted;
}

// After every update has had its say on zooming and menus, so the camera draws this frame's sight's shape.
void Gun::LateUpdate() { showOnlyTheSight(Zooming && scopeTexture && sightShown()); }

void Gun::OnDisable() {
    // A gun put away leaves the camera as it found it.
    if (camera_ && fieldOfViewSet_) camera_->fieldOfView = normalFieldOfView_;
    // Forgotten so that the first Update after the gun is enabled again writes its view anew.
    fieldOfViewSet_.reset();
    showOnlyTheSight(false);
}

// Menus over a paused or lost mission hide the play HUD; the sight goes with it.
bool Gun::sightShown() const { return !playCanvas || playCanvas->activeInHierarchy(); }

// Through the scope the camera is drawn only inside the sight's square, the black beside it hides the rest, and
// within the square only inside the picture's round hole.
void Gun::showOnlyTheSight(bool scoped) {
    // An unscoped gun that has not narrowed the area returns here, leaving alone whatever another
    // user of the camera has set. While scoped, the area is worked out on each call and so follows
    // a resized window.
    if (!camera_ || (!scoped && !shownAreaSet_)) return;
    shownAreaSet_ = scoped;
    if (!scoped) {
        camera_->shownArea.reset();
        camera_->shownRadius.reset();
        return;
    }
    const auto w = static_cast<float>(world().screen().width);
    const auto h = static_cast<float>(world().screen().height);
    const float side = std::min(w, h);
    // On a 1920 by 1080 screen the side is 1080 and the square starts at x 420, y 0, the same
    // square drawScope fills with the picture.
    camera_->shownArea = glm::vec4((w - side) * 0.5f, (h - side) * 0.5f, side, side);
    // A pixel more, for the square landing between whole pixels.
    const std::optional<float> hole = scopeHole();
    // The radius is a share of the side, so one pixel is 1 / side. Sides below one pixel are left
    // out, which also avoids dividing by zero.
    camera_->shownRadius = hole && side >= 1.0f ? std::optional<float>(*hole + 1.0f / side) : std::nullopt;
}

// The scope picture's round hole, measured once a picture; none (the whole square drawn) when it has none or
// cannot be read, which the interface reports when it draws it.
std::optional<float> Gun::scopeHole() {
    // holeTexture_ is remembered before loading, so a picture that cannot be read is tried once,
    // not on each frame. Being optional, it matches no name before the first measurement.
    if (holeTexture_ == scopeTexture.name) return hole_;
    holeTexture_ = scopeTexture.name;
    std::string error;
    const auto picture = TextureLibrary::global().load(scopeTexture.name, error);
    return hole_ = picture ? SightHole::radiusShare(*picture) : std::nullopt;
}

void Gun::OnGUI() {
    if (!camera_ || !camera_->isActiveAndEnabled()) return;
    if (sightShown()) drawSight(Zooming);
    // Set even while a menu hides the sight, since it follows Zooming alone; the night vision
    // below does the same.
    gunIsZoomed = Zooming;
    if (GameObject* fps = world().find("FPSCamera"))
        if (auto* nightVision = fps->getComponent<NightVision>()) nightVision->setEnabled(Zooming);
    // Every GUI pass of a frame draws the same picture; the HUD camera is drawn once.
    if (renderedFrame_ == world().frameCount()) return;
    renderedFrame_ = world().frameCount();
    if (additionalcamera) additionalcamera->Render();
    else reportOnce(NoHudCamera, "no camera on \"GUICamera\"; the HUD is not drawn over the sight");
}

void Gun::drawSight(bool zoomed) {
    const auto w = static_cast<float>(world().screen().width);
    const auto h = static_cast<float>(world().screen().height);
    // Zoomed without a scope picture draws nothing; the crosshair does not step in.
    if (zoomed) {
        if (scopeTexture) drawScope(w, h);
        return;
    }
    if (!crosshairTexture) return;
    const glm::vec2 size = crosshairSize();
    const glm::vec4 before = GUI::color;
    GUI::color.a = crosshairOpacity;
    // Centred by its own size: 64 by 64 on a 1920 by 1080 screen lands at 928, 508. GUI::color is
    // shared, so it is put back afterwards.
    GUI::DrawTexture(Rect((w - size.x) * 0.5f, (h - size.y) * 0.5f, size.x, size.y), crosshairTexture);
    GUI::color = before;
}

void Gun::drawScope(float w, float h) {
    // The sight is round at any window shape: a square as large as the shorter side, plain black beyond it.
    const float side = std::min(w, h);
    const float x = (w - side) * 0.5f, y = (h - side) * 0.5f;
    const glm::vec4 before = GUI::color;
    GUI::color = {0.0f, 0.0f, 0.0f, 1.0f};
    const TextureRef plain; // no picture: a quad of the GUI colour
    // At most one pair of bars is drawn, as the square fills the shorter side. At 1920 by 1080
    // they cover 0 to 420 and 1500 to 1920; a square window gets none.
    if (x > 0.0f) {
        GUI::DrawTexture(Rect(0.0f, 0.0f, x, h), plain);
        GUI::DrawTexture(Rect(x + side, 0.0f, w - x - side, h), plain);
    }
    if (y > 0.0f) {
        GUI::DrawTexture(Rect(0.0f, 0.0f, w, y), plain);
        GUI::DrawTexture(Rect(0.0f, y + side, w, h - y - side), plain);
    }
    // Restored before the scope picture, which would otherwise be drawn with the bars' black.
    GUI::color = before;
    GUI::DrawTexture(Rect(x, y, side, side), scopeTexture);
}

// Asks the interface first, then loads the texture, then falls back to a fixed size. The name is
// remembered up front, so the result, fallback included, is kept until the crosshair changes.
glm::vec2 Gun::crosshairSize() {
    if (sizedTexture_ == crosshairTexture.name) return crosshairSize_;
    sizedTexture_ = crosshairTexture.name;
    if (auto known = UiSystem::of(world()).textureSize(crosshairTexture.name)) return crosshairSize_ = *known;
    std::string error;
    if (auto texture = TextureLibrary::global().load(crosshairTexture.name, error))
        return crosshairSize_ = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    reportOnce(NoCrosshairSize, "the size of crosshair texture \"" + crosshairTexture.name +
                                    "\" is unknown (" + error + "); drawn 64 pixels wide");
    return crosshairSize_ = {unknownCrosshairPixels, unknownCrosshairPixels};
}

// ---- Scene values ----

const char* FieldCodec<GunMode>::typeName() { return "\"boltAction\" or \"semiAutomatic\""; }

// Reading and writing share modeNames, so a mode that is written out can be read back.
bool FieldCodec<GunMode>::decode(const nlohmann::json& value, GunMode& out, FieldContext& ctx) {
    return enum_names::decode(value, out, ctx, modeNames);
}

void FieldCodec<GunMode>::encode(const GunMode& in, nlohmann::json& out) { enum_names::encode(in, out, modeNames); }

} // namespace vellorin
