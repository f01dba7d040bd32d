// The QA bot: plays the loaded mission scene the way a player does, only through touches. It drags in the aim
// area to turn the view, taps the zoom slider, taps the fire area, taps the health-kit button when low and taps
// its way past the binocular intro's skip button and the first-play help. It picks what to shoot by sight: a
// head or body collider that a ray from the camera reaches first (Sight), and it fires once the camera's own
// ray strikes it (leading a walking soldier a little when it has to). What would cost the mission comes first
// (Threats): the soldier running for the escape helicopter, the helicopter once it lifts off, a gunship at its
// firing spot; helicopters are shot at their airframes ("HeliRocket"). After an escape it watches the helicopter
// go and touches the view's button to carry on.
//
// It reads the scene (objects, transforms, tags, the mission controller and health) but calls no game operation.
// Its own choices (which target, how long to steady the aim) come from its own generator, seeded from the run's
// seed, so a run repeats exactly and its recorded input replays it without the bot.
//
// It acts at the top of each frame, before the input is sampled, whenever a mission scene is loaded and
// undecided; elsewhere, and once the result is known, it keeps its fingers off the screen.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/Random.h"
#include "engine/base/Service.h"
#include "engine/input/Input.h"
#include "qa/BotMode.h"
#include "qa/HumanAim.h"
#include "qa/Sight.h"
#include "qa/Threats.h"

namespace vellorin {

class Camera;
class GameController;
class GameObject;
class Gun;
class MissionWatch;
class PlayerMotor;
class TouchArea;

class MissionBot : public Service, public InputHook {
public:
    struct Settings {
        float maxDragPixels = 24.0f;       // how far the aim finger moves in one frame
        float zoomFromDistance = 20.0f;    // targets farther than this are shot through the scope, metres
        float zoomShare = 0.5f;            // how far up its range the zoom slider is set
        float assumedBulletSpeed = 300.0f; // for leading, when the bullet's template gives no speed, metres per second
        float leadFromSpeed = 0.3f;        // targets slower than this are not led, metres per second
        float leadTolerance = 0.06f;       // how near the lead point a led shot must pass, metres
        float machineLeadTolerance = 0.5f; // the same for a helicopter, whose airframe is metres across
        float shortestSteady = 0.1f;       // the aim is held this long at the least before a shot, game seconds
        float longestSteady = 0.35f;       // and this long at the most
        double tapGap = 0.5;               // between two taps on one control, real seconds
        float lowHealth = 0.5;             // a kit is used below this share of health
        float lateHealth = 0.25;           // and below this one by the human-like player, who waits
        float humanSteadyDegrees = 0.15f;  // the human-like player fires once the view is this near its aim
        double watchEscape = 2.0;          // the escape is watched this long before carrying on, game seconds
    };

    // Installs the bot (once per world; a second call returns the first) and the mission watch it plays for.
    static MissionBot& install(World& world, BotMode mode, std::uint64_t seed);
    MissionBot(World& world, BotMode mode, std::uint64_t seed);
    ~MissionBot() override;
    MissionBot(const MissionBot&) = delete;
    MissionBot& operator=(const MissionBot&) = delete;

    BotMode mode() const { return mode_; }
    Settings settings;

    void beforeSample(World& world, Input& input) override;
    void sceneLoaded(World& world) override;

private:
    enum Control { Skip, Help, Kit, Zoom, CarryOn, ControlCount };
    enum Finger { AimFinger = 10, FireFinger, TapFinger };

    void play(Input& input);
    bool skipIntro(Input& input);
    bool followHelp(Input& input);
    void useKit(Input& input, const GameController& controller);
    void aimAndFire(Input& input, const GameController& controller);
    void aimLikeAPerson(Input& input, const glm::vec3& eye, const Camera& camera, const Gun& gun,
                        const PlayerMotor& motor, TouchArea& fireArea, TouchArea& aimArea);
    glm::vec2 dragToward(const glm::vec3& eye, const glm::vec3& point, const Camera& camera,
                         const PlayerMotor& motor) const;
    bool chooseTarget(const glm::vec3& eye);
    bool takeUrgent(const glm::vec3& eye);
    void take(const SightTarget& seen);
    bool carryOnAfterEscape(Input& input);
    bool pick(const std::vector<SightTarget>& seen);
    glm::vec3 aimPoint(const glm::vec3& eye, const Gun& gun);
    std::optional<glm::vec3> headPoint(const glm::vec3& eye, const Camera& camera, const Gun& gun);
    void bodyInstead(const glm::vec3& eye);
    float bulletSpeed(const Gun& gun);
    bool zoomFor(Input& input, float distance);
    bool gunReady(const Gun& gun, const PlayerMotor& motor) const;
    bool onTarget(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& point) const;

    void tap(Input& input, Control control, glm::vec2 point);
    void moveAim(Input& input, TouchArea& area, glm::vec2 drag);
    void liftAim(Input& input);
    void liftTaps(Input& input);

    World& world_;
    Input& input_;
    MissionWatch& watch_;
    Sight sight_;
    Threats threats_;
    HumanAim human_;
    bool freshShot_ = true;
    BotMode mode_;
    Random random_;

    std::array<double, ControlCount> lastTap_{};
    std::optional<int> tappedFinger_;
    std::optional<glm::vec2> tappedAt_, firedAt_;
    bool aimDown_ = false;
    glm::vec2 aimAt_{0.0f};
    std::optional<float> startFieldOfView_;
    std::map<std::string, float> bulletSpeeds_;

    SightTarget target_;
    glm::vec3 lastCentre_{0.0f};
    double lastSeen_ = 0.0;
    glm::vec3 velocity_{0.0f};
    float steadyFor_ = 0.0f;
    double steadySince_ = -1.0;
    double escapeSeenAt_ = -1.0;
};

} // namespace vellorin
