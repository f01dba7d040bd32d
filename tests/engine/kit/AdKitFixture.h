// A bare world with an ad layer set up exactly, for the simulated networks' own tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/AdLayer.h"

namespace vellorin::testing {

// Gives each ad test its own world with short, round ad times, so that a test can count the frames
// to an answer. Changes to `settings` reach the layer only through apply(); callbacks made by
// hear() collect in `heard`, and take() empties it, so a check sees just what came since the last
// take().
class AdKitTest : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60.0f;

    AdKitTest() {
        settings.testIds.AMAppId = "am-app-test";
        settings.testIds.BannerId = "am-unit-test-banner";
        settings.defaults.loadSeconds = 0.5f;
        settings.defaults.showSeconds = 1.0f;
        settings.defaults.videoSeconds = 2.0f;
        settings.defaults.skipAfterSeconds = 1.0f;
        settings.defaults.retrySeconds = 3.0f;
        layer().configure(settings);
    }

    AdLayer& layer() { return AdLayer::of(world); }
    void apply() { layer().configure(settings); }
    void step() { world.step(frame); }
    void run(float seconds) {
        // The cast cuts off decimals, so the half added first rounds to the nearest frame: 0.6 s
        // gives 36 steps even if the division lands just below 36.
        for (int i = static_cast<int>(seconds / frame + 0.5f); i > 0; --i) step();
    }
    // A callback that notes its name in `heard`.
    std::function<void()> hear(std::string name) {
        return [this, name] { heard.push_back(name); };
    }
    std::vector<std::string> take() { return std::exchange(heard, {}); }
    ShownAd top() {
        const auto all = layer().showing();
        if (all.empty()) throw std::runtime_error("nothing on screen");
        return all.back();
    }

    LogCapture log;
    World world;
    AdSettings settings;
    std::vector<std::string> heard;
};

} // namespace vellorin::testing
