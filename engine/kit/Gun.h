// One scoped rifle of the weapon kit: fire interval, bolt-action or semi-automatic cycle, chamber and clip,
// recoil, spread, zoom steps, scope and crosshair.
//
// Rounds: `chamber` holds the loaded rounds (up to `chamberSize`), `clip` the rounds in reserve. A
// bolt-action shot spends a loaded round and works the bolt; when the bolt comes back on an empty chamber
// the gun reloads from the clip. A semi-automatic shot ejects the shell and feeds the next round straight
// from the clip. The mission's stored bullet count is the clip at start and is spent by bolt-action shots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/kit/KitState.h"
#include "engine/ui/TextureRef.h"

namespace vellorin {

class AudioSource;
class Camera;
class PlayerMotor;

enum class GunMode { BoltAction, SemiAutomatic };

class Gun : public Component {
public:
    static void describe(Describe<Gun>& d);

    static inline Ref<Gun>& instance = KitState::current().gun;          // the gun that started last
    static inline bool& gunIsZoomed = KitState::current().gunIsZoomed; // the scope view is being drawn

    // How long a cinematic shot's muzzle flash stays up, game seconds.
    static constexpr float muzzleFlashSeconds = 0.1f;
    // How long the free-bullets notice stays up, game seconds.
    static constexpr float noticeSeconds = 3.0f;

    // Kit settings.
    GunMode fireMode = GunMode::BoltAction;
    float fireInterval = 0.5f; // seconds between shots at the least
    float boltTime = 1.2f;     // seconds the bolt takes after a bolt-action shot
    float reloadTime = 2.5f;   // seconds to refill the chamber from the clip
    int chamberSize = 5;       // rounds the gun holds loaded
    int chamber = 5;           // rounds loaded now
    int clip = 0;              // rounds in reserve
    int bulletsPerShot = 1;
    int Spread = 0;            // each axis of a bullet's direction is off by up to ± Spread × 0.001
    float recoil = 2.0f;       // degrees of view kick per shot
    float range = 2000.0f;     // how far the aim test reaches, units
    bool Zooming = false;      // the scope view is wanted
    int IndexZoom = 1;         // which field of view of `zoomFieldOfViews` the scope shows
    std::vector<float> zoomFieldOfViews{30.0f, 24.0f, 20.0f, 17.0f, 14.5f, 12.5f, 10.5f,
                                        9.0f,  7.5f,  6.5f,  5.5f,  4.5f,  3.5f};
    TextureRef scopeTexture;     // drawn as a centred square as tall as the screen while zoomed, black beside it
    TextureRef crosshairTexture; // drawn at its own size in the screen centre otherwise
    AudioClipPtr fireSound, boltSound, reloadSound, emptySound;
    std::string shootClip, boltClip, reloadClip; // animation clips on the gun model, optional

    // Game settings.
    int minimumBulletsNeeded = 0;         // bullets this mission guarantees for the equipped gun
    Ref<GameObject> star, rewardedText;   // the free-bullets notice, optional
    Ref<GameObject> muzzleFlash;          // shown when a cinematic bullet leaves the barrel
    // 0: the ordinary bullet; 1: the cinematic one, "AS_Bullet_BlurAC 1", whose bullet camera is told
    // ("setEnemy") what the shot was aimed at.
    std::vector<TemplateRef> DiffBullets;
    Ref<GameObject> bulletPos;            // the barrel point
    glm::vec3 bulletFirePosition{0.0f};   // where the next bullet is created
    Ref<Camera> additionalcamera;         // the HUD camera, drawn after the scope
    Ref<GameObject> playCanvas;           // the play HUD: the sight is drawn only while it shows (none: always)

    void Shoot();
    // Refills the chamber from the clip over `reloadTime`, unless a cycle runs, it is full or the clip is empty.
    void Reload();

    bool cycling() const { return cycle_ != Cycle::None; }
    bool boltCycling() const { return cycle_ == Cycle::Bolt; }
    bool reloading() const { return cycle_ == Cycle::Reload; }
    double lastFireTime() const { return lastFireTime_; }
    // The field of view the scope shows at the current step.
    float zoomFieldOfView() const;
    Camera* playerCamera() const { return camera_.get(); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnDisable() override;

private:
    enum class Cycle { None, Bolt, Reload };

    void finishBolt();
    void finishReload();
    void hideMuzzleFlash();
    void drawScope(float w, float h);
    bool sightShown() const;
    void showOnlyTheSight(bool scoped);

    void takeRig();
    void checkSettings();
    void applyMissionMinimum();
    const TemplateRef* chooseBullet(bool headAimed);
    void fireBullets(const TemplateRef& bullet, const Ref<GameObject>& aimed);
    void aimBulletCamera(GameObject& bullet, const Ref<GameObject>& aimed);
    void spendRound();
    void playSound(const AudioClipPtr& sound);
    void playClip(const std::string& clipName);
    void drawSight(bool zoomed);
    glm::vec2 crosshairSize();
    std::optional<float> scopeHole();
    void reportOnce(unsigned flag, const std::string& message);

    Ref<PlayerMotor> motor_;
    Ref<AudioSource> audio_;
    Ref<Camera> camera_;
    float normalFieldOfView_ = 60.0f;
    std::optional<float> fieldOfViewSet_; // what this gun last gave the camera
    bool shownAreaSet_ = false;           // this gun has narrowed the camera's shown area to the sight
    Cycle cycle_ = Cycle::None;
    double lastFireTime_ = -1e300;
    std::uint64_t renderedFrame_ = ~std::uint64_t{0};
    std::string sizedTexture_;
    glm::vec2 crosshairSize_{0.0f};
    std::optional<std::string> holeTexture_; // the scope picture `hole_` was measured on
    std::optional<float> hole_;
    ReportedProblems reported_;
};

template <>
struct FieldCodec<GunMode> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, GunMode& out, FieldContext& ctx);
    static void encode(const GunMode& in, nlohmann::json& out);
};

} // namespace vellorin
