// A monkey on every scene of the real content: seeded random touches, drags, taps, scrolls and keys (the back key
// included), wherever the screens lead. It passes when nothing crashes, no content error escapes and the sanitizers
// stay quiet. Short here; a long run is
//     VELLORIN_MONKEY_SECONDS=600 VELLORIN_MONKEY_SEED=7 build/asan/tests/vellorin_tests --gtest_filter='Monkey*'
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/MissionState.h"
#include "game/GameTypes.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/SceneManager.h"
#include "WorldSteps.h"

namespace vellorin::testing {
namespace {

double secondsPerScene() {
    const char* given = std::getenv("VELLORIN_MONKEY_SECONDS");
    return given ? std::atof(given) : 2.0;
}

unsigned monkeySeed() {
    const char* given = std::getenv("VELLORIN_MONKEY_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 17u;
}

std::vector<std::string> everyScene() {
    const BuildOrder order = BuildOrder::read(std::string(VELLORIN_CONTENT_DIR) + "/build_order.json");
    std::vector<std::string> names;
    const std::filesystem::path scenes = std::filesystem::path(VELLORIN_CONTENT_DIR) / "scenes";
    // Missions still being built are in the order before their files exist.
    for (int i = 0; i < order.size(); ++i)
        if (std::filesystem::exists(scenes / (*order.nameAt(i) + ".json")))
            names.push_back(*order.nameAt(i));
    return names;
}

class Monkey {
public:
    Monkey(World& world, unsigned seed) : world_(world), random_(seed) {}

    // One frame's worth of mischief: most frames do nothing, as a player's hand rests between touches.
    void act() {
        Input& input = Input::of(world_);
        const int roll = pick(0, 99);
        if (held_ && roll < 30) input.touchMove(0, held_point(2.0f));
        if (held_ && roll >= 90) input.touchUp(0, point_), held_ = false;
        if (!held_ && roll < 8) input.touchDown(0, point_ = anywhere()), held_ = true;
        if (roll == 50) input.touchDown(1, anywhere()), input.touchUp(1, anywhere());
        if (roll == 51) input.scroll(static_cast<float>(pick(-3, 3)));
        if (roll == 52 || roll == 53) key(input);
        if (roll == 54) input.mouseButton(0, true, anywhere()), input.mouseButton(0, false, anywhere());
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    glm::vec2 anywhere() {
        return {static_cast<float>(pick(0, world_.screen().width - 1)), static_cast<float>(pick(0, world_.screen().height - 1))};
    }
    glm::vec2 held_point(float step) {
        point_ += glm::vec2(static_cast<float>(pick(-40, 40)), static_cast<float>(pick(-40, 40))) * step;
        return point_;
    }
    void key(Input& input) {
        static const KeyCode keys[] = {KeyCode::Escape, KeyCode::Space, KeyCode::Return, KeyCode::W, KeyCode::A,
                                       KeyCode::S, KeyCode::D, KeyCode::UpArrow, KeyCode::Tab};
        const KeyCode k = keys[static_cast<std::size_t>(pick(0, static_cast<int>(std::size(keys)) - 1))];
        input.key(k, true);
        input.key(k, false);
    }

    World& world_;
    std::mt19937 random_;
    bool held_ = false;
    glm::vec2 point_{0.0f};
};

class MonkeyRun : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyRun, NothingBreaksWhereverTheTouchesLead) {
    MissionState::reset();
    LogCapture log;
    Prefs prefs = Prefs::inMemory();
    World world(monkeySeed());
    world.setPrefs(&prefs);
    SceneManager& scenes = setUpWorld(world, VELLORIN_CONTENT_DIR);
    registerGameTypes(TypeRegistry::global());
    // The splash keeps the ad manager that every later scene reaches, as in the game.
    scenes.loadNow("Splash");
    world.step(frame);
    if (GetParam() != "Splash") scenes.loadNow(GetParam());
    Monkey monkey(world, monkeySeed() + static_cast<unsigned>(std::hash<std::string>{}(GetParam())));
    const int frames = framesIn(static_cast<float>(secondsPerScene()));
    for (int i = 0; i < frames && !world.quitRequested(); ++i) {
        monkey.act();
        ASSERT_NO_THROW(world.step(frame)) << "frame " << i << " of " << GetParam();
    }
    MissionState::reset();
}

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyRun, ::testing::ValuesIn(everyScene()),
                         [](const auto& testCase) {
                             std::string name;
                             for (const char c : testCase.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
} // namespace vellorin::testing
