// Keeps the score of the mission scene that is loaded: which controller runs it, the fire presses made on its
// fire area (by whoever: the bot, a script, a finger), and the result once the controller shows its victory or
// defeat menu, with the kills it counted, the game seconds since the scene loaded and the coins then stored.
// The last result stands through the scenes that follow until another mission loads. It only watches, so a run
// with it and a replay of that run's input without it go the same way.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Service.h"
#include "engine/input/Input.h"

namespace vellorin {

class GameController;

class MissionWatch : public Service, public InputHook {
public:
    enum class Result { None, Victory, Defeat };

    static MissionWatch& of(World& world);
    explicit MissionWatch(World& world);
    ~MissionWatch() override;
    MissionWatch(const MissionWatch&) = delete;
    MissionWatch& operator=(const MissionWatch&) = delete;

    // The controller of the loaded mission scene (active or not yet), or null outside missions.
    GameController* controller() const { return controller_.get(); }
    bool inMission() const { return controller_ != nullptr; }

    Result result() const { return result_; }
    bool decided() const { return result_ != Result::None; }
    int kills() const { return kills_; }
    int shots() const { return shots_; }
    int cash() const { return cash_; }
    // Game seconds from the mission scene's load to its result (or to now while undecided).
    double seconds() const;
    // Frames since the mission scene loaded, at the result or now.
    std::uint64_t frames() const;

    // "result: victory kills=3 shots=4 seconds=21.5 cash=390"
    std::string line() const;

    void sceneLoaded(World& world) override;
    void endOfFrame(World& world) override;
    void sampled(World& world, const InputEvent& event) override;

private:
    bool onFireArea(glm::vec2 point) const;

    World& world_;
    Input& input_;
    Ref<GameController> controller_;
    double startTime_ = 0.0;
    std::uint64_t startFrame_ = 0;
    Result result_ = Result::None;
    int kills_ = 0;
    int shots_ = 0;
    int cash_ = 0;
    double endTime_ = 0.0;
    std::uint64_t endFrame_ = 0;
};

} // namespace vellorin
