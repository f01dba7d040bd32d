// The health decreaser's hits on fixture missions: armour absorption by armour index, hits to the end by
// mission, and what a health hit switches on.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/HealthHandler.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

namespace vellorin::testing {
namespace {

class HealthHandlerTest : public CoreWorld {
protected:
    HealthHandlerTest() {
        prefs.setInt(prefkeys::ArmourEquipped, 10);
        prefs.setString(prefkeys::SoundOn, "True");
    }

    void load(const std::string& scene) {
        loadMission(scene);
        // Inactive, so not found by name: reached through its parent.
        decreaser = &object("MissionRig").transform().find("HealthDecreaser")->gameObject();
        handler = decreaser->getComponent<HealthHandler>();
    }
    // Switches the decreaser on, which deals one hit, and waits until it has switched itself off.
    void hit() {
        if (!decreaser->activeSelf()) decreaser->setActive(true);
        else handler->setEnabled(true);
        run(1.1f);
        ASSERT_FALSE(handler->enabled());
    }
    float armour() { return meterScale(handler->ArmourBarWidth); }

    Ref<GameObject> decreaser;
    HealthHandler* handler = nullptr;
};

struct ArmourCase {
    int armourEquipped;
    int absorbed;
};

TEST_F(HealthHandlerTest, ArmourAbsorbsItsHitsThenHealthTakesThem) {
    for (const ArmourCase& c : {ArmourCase{0, 3}, ArmourCase{1, 4}, ArmourCase{2, 5}, ArmourCase{3, 5},
                                ArmourCase{4, 6}, ArmourCase{10, 0}, ArmourCase{-1, 0}}) {
        SCOPED_TRACE(c.armourEquipped);
        prefs.setInt(prefkeys::ArmourEquipped, c.armourEquipped);
        load("Level1");
        float armourBefore = armour();
        for (int i = 0; i < c.absorbed; ++i) {
            hit();
            EXPECT_LT(armour(), armourBefore) << "hit " << i + 1;
            armourBefore = armour();
        }
        EXPECT_FLOAT_EQ(health(), 1.0f);
        hit();
        EXPECT_FLOAT_EQ(armour(), armourBefore);
        EXPECT_NEAR(health(), 1.0f - 0.166f, 1e-5f);
    }
}

// The armour bar is shared: another decreaser or the blood overlay can wear it out before this decreaser's own
// count runs down. Its hits then go to health; they must not stop altogether.
TEST_F(HealthHandlerTest, ArmourWornOutByAnotherSourceLeavesTheHitsToHealth) {
    prefs.setInt(prefkeys::ArmourEquipped, 0);
    load("Level1");
    hit();
    EXPECT_NEAR(armour(), 0.667f, 1e-4f);
    setMeterScale(handler->ArmourBarWidth, 0.0f);
    hit();
    EXPECT_NEAR(health(), 1.0f - 0.166f, 1e-5f);
    hit();
    EXPECT_NEAR(health(), 1.0f - 2 * 0.166f, 1e-5f);
    EXPECT_FLOAT_EQ(armour(), 0.0f);
}

TEST_F(HealthHandlerTest, ArmourCountShownIsTheCounterBeforeEachHit) {
    prefs.setInt(prefkeys::ArmourEquipped, 0);
    load("Level1");
    std::vector<std::string> shownCounts;
    for (int i = 0; i < 3; ++i) {
        hit();
        shownCounts.push_back(handler->armourHealthText->text);
    }
    EXPECT_EQ(shownCounts, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_NEAR(armour(), 0.001f, 1e-4f);
}

struct MissionCase {
    const char* scene;
    int hitsToEnd;
};

TEST_F(HealthHandlerTest, LaterMissionsTakeMoreHitsToEnd) {
    for (const MissionCase& c : {MissionCase{"Level1", 6}, MissionCase{"Level7", 10}, MissionCase{"Level9", 10}}) {
        SCOPED_TRACE(c.scene);
        load(c.scene);
        for (int i = 1; i < c.hitsToEnd; ++i) hit();
        EXPECT_FALSE(GameController::isGameOver) << "after " << c.hitsToEnd - 1 << " hits";
        EXPECT_GT(GameController::PlayerHealth, 0);
        hit();
        EXPECT_TRUE(GameController::isGameOver);
    }
}

TEST_F(HealthHandlerTest, HealthHitShowsBloodAndLowHealthStartsTheWarningAndTheKitHint) {
    prefs.setInt(prefkeys::TotalHealthKits, 1);
    load("Level1");
    Ref<GameObject> blood = handler->bloodTextureGO;
    auto* lowHealth = handler->lowHealthSound->getComponent<AudioSource>();
    auto* hint = handler->increaseHealthBtn->getComponent<Animation>();
    hit();
    EXPECT_TRUE(blood->activeSelf());
    EXPECT_FALSE(lowHealth->enabled());
    EXPECT_FALSE(hint->isPlaying());
    hit();
    hit(); // 0.502
    EXPECT_FALSE(hint->isPlaying());
    EXPECT_FALSE(lowHealth->enabled());
    hit(); // below 0.57 when it lands, 0.336 after
    EXPECT_TRUE(hint->isPlaying());
    EXPECT_TRUE(log.contains("animation chalao!"));
    EXPECT_TRUE(lowHealth->enabled());
}

TEST_F(HealthHandlerTest, WithNoEnemyLeftArmourIsSparedButHealthIsNot) {
    prefs.setInt(prefkeys::ArmourEquipped, 0);
    load("Level1");
    kill();
    step();
    hit();
    EXPECT_FLOAT_EQ(armour(), 1.0f);
    EXPECT_EQ(handler->armourHitsRemaining, 2);

    prefs.setInt(prefkeys::ArmourEquipped, 10);
    load("Level1");
    kill();
    step();
    hit();
    EXPECT_NEAR(health(), 1.0f - 0.166f, 1e-5f);
}

} // namespace
} // namespace vellorin::testing
