// The result screens of the real first mission: the victory menu lies over the scene (a camera still draws
// it once the player is put away), and the defeat menu says why the mission was lost, for each cause the
// game knows: plain enemy fire, enemy fire after a sentry raised the alarm, an escape, the prisoner's death.
// Both menus are laid out cleanly at a wide, a 4:3 and a phone's screen: every line of text inside its panel
// and clear of every other line and button.
#include "scenario/MissionWorld.h"

#include <algorithm>
#include <sstream>

#include "core/DefeatReason.h"
#include "core/SpecificGameOverCondition.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace vellorin::testing {
namespace {

struct CauseCase {
    const char* name;
    MissionState::Flags flags;
    bool alarm;
    DefeatCause cause;
    const char* words; // a part of the reason the menu must show
};

const CauseCase causeCases[] = {
    {"HealthRanOut", {.isGameOver = true}, false, DefeatCause::ShotDown, "Enemy fire brought you down"},
    {"AfterTheAlarm", {.isGameOver = true}, true, DefeatCause::SpottedAndShotDown, "raised the alarm"},
    {"HelicopterEscaped", {.isGameOver = true, .isMissionFailedUnKilled = true}, false,
     DefeatCause::HelicopterEscaped, "escape helicopter got away"},
    {"EscapeOutranksTheAlarm", {.isGameOver = true, .isMissionFailedUnKilled = true}, true,
     DefeatCause::HelicopterEscaped, "escape helicopter"},
    {"PrisonerKilled", {.isGameOver = true, .isMissionFailedPrisonerKilled = true}, true,
     DefeatCause::PrisonerKilled, "prisoner was killed"},
};

class DefeatCauseTest : public ::testing::TestWithParam<CauseCase> {};

TEST_P(DefeatCauseTest, EachLossHasItsOwnReason) {
    const CauseCase& c = GetParam();
    EXPECT_EQ(defeatCause(c.flags, c.alarm), c.cause);
    EXPECT_NE(std::string(defeatReason(c.cause)).find(c.words), std::string::npos) << defeatReason(c.cause);
}

INSTANTIATE_TEST_SUITE_P(Causes, DefeatCauseTest, ::testing::ValuesIn(causeCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DefeatReasonWords, NoTwoCausesReadTheSame) {
    const DefeatCause all[] = {DefeatCause::ShotDown, DefeatCause::SpottedAndShotDown, DefeatCause::HelicopterEscaped,
                               DefeatCause::PrisonerKilled};
    for (DefeatCause a : all)
        for (DefeatCause b : all) {
            if (a == b) continue;
            EXPECT_NE(defeatReason(a), defeatReason(b));
        }
}

class ResultScreensTest : public MissionWorld {
protected:
    ResultScreensTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    void begin() {
        prefs.setString("FirstTime", "False");
        start(0);
        play("at 0 tap \"SkipButton\"\n");
        run(0.5f);
    }
    void setHealth(float scale) {
        Transform& bar = controller().healthBar->transform();
        bar.setLocalScale({scale, bar.localScale().y, bar.localScale().z});
    }
    // Down to nothing and the respawn offer left to run out: the defeat menu comes up.
    std::string defeatReasonShown() {
        setHealth(0.0f);
        if (runUntil([&] { return shown("MissionFailedMenu"); }, 8.0f) <= 0.0f) {
            ADD_FAILURE() << "no defeat menu";
            return {};
        }
        EXPECT_TRUE(shown("MF_Reason"));
        return object("MF_Reason").getComponent<Text>()->text;
    }
    // Some camera draws the scene: an enabled one on an active object that is not the GUI's.
    bool sceneDrawn() {
        const auto cameras = Camera::allCameras(world);
        return std::any_of(cameras.begin(), cameras.end(), [](Camera* c) {
            return c->enabled() && c->gameObject().activeInHierarchy() && c->gameObject().name() != "GUICamera";
        });
    }
};

TEST_F(ResultScreensTest, ShotDownByEnemyFire) {
    begin();
    EXPECT_EQ(defeatReasonShown(), defeatReason(DefeatCause::ShotDown));
    EXPECT_TRUE(sceneDrawn()) << "the defeat menu lies over the scene";
}

TEST_F(ResultScreensTest, ShotDownAfterTheSentryRaisedTheAlarm) {
    begin();
    auto* sentry = world.findObjectOfType<SpecificGameOverCondition>();
    ASSERT_NE(sentry, nullptr) << "the first mission has a soldier who raises the alarm";
    sentry->ActivateMyAI();
    EXPECT_EQ(defeatReasonShown(), defeatReason(DefeatCause::SpottedAndShotDown));
}

TEST_F(ResultScreensTest, TheAlarmOfAnEarlierVisitIsForgottenWhenTheMissionStartsAgain) {
    MissionState::current().alarmRaised = true;
    begin();
    EXPECT_EQ(defeatReasonShown(), defeatReason(DefeatCause::ShotDown));
}

TEST_F(ResultScreensTest, AnEscapeIsNamedAsTheLoss) {
    begin();
    // What an escape helicopter does when it reaches its escape point; the escape view's button then
    // brings the defeat menu up.
    GameController::isMissionFailedUnKilled = true;
    GameController::isGameOver = true;
    run(1.0f);
    controller().missionFailedGUI();
    ASSERT_TRUE(shown("MissionFailedMenu"));
    EXPECT_EQ(object("MF_Reason").getComponent<Text>()->text, defeatReason(DefeatCause::HelicopterEscaped));
}

TEST_F(ResultScreensTest, VictoryIsShownOverTheScene) {
    begin();
    for (GameObject* enemy : world.findAllWithTag("EnemyRoot")) enemy->destroy();
    ASSERT_GT(runUntil([&] { return shown("MissionCompleteMenu"); }, 6.0f), 0.0f);
    run(1.0f);
    EXPECT_FALSE(shown("Player")) << "the player is put away at victory";
    EXPECT_TRUE(shown("VictoryCamera"));
    EXPECT_TRUE(sceneDrawn()) << "the victory menu stands on black";
}

struct PanelScreen {
    const char* name;
    int width, height;
};

std::string rectText(const Rect& r) {
    std::ostringstream out;
    out << '(' << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ')';
    return out.str();
}

bool meets(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.yMin() >= outer.yMin() && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

class ResultPanelLayoutTest : public ResultScreensTest, public ::testing::WithParamInterface<PanelScreen> {
protected:
    ResultPanelLayoutTest() {
        world.screen().width = GetParam().width;
        world.screen().height = GetParam().height;
    }

    // What the menu draws, as the canvas lays it out now: its lines of text and its buttons by name.
    struct Drawn {
        std::string name;
        Rect rect;
    };
    std::vector<Drawn> drawn(const std::string& menu) {
        std::vector<std::string> names, buttons;
        for (const Transform* child : object(menu).transform().children()) {
            names.push_back(child->gameObject().name());
            if (!child->children().empty()) buttons.push_back(child->gameObject().name());
            for (const Transform* label : child->children()) names.push_back(label->gameObject().name());
        }
        std::vector<Drawn> out;
        for (const DrawCommand& c : UiSystem::of(world).layoutCanvasesNow()) {
            const bool mine = std::find(names.begin(), names.end(), c.source) != names.end();
            if (mine && c.kind == DrawCommand::Kind::Text) out.push_back({c.source + " \"" + c.text + "\"", c.rect});
        }
        for (const std::string& button : buttons) out.push_back({button, *UiSystem::of(world).guiRect(object(button))});
        return out;
    }

    void expectClean(const std::string& menu, const std::string& panelName) {
        const Rect screen(0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
        const Rect panel = *UiSystem::of(world).guiRect(object(panelName));
        EXPECT_TRUE(within(panel, screen)) << "the panel " << rectText(panel) << " leaves the screen";
        const std::vector<Drawn> parts = drawn(menu);
        ASSERT_GT(parts.size(), 10u);
        for (const Drawn& part : parts)
            EXPECT_TRUE(within(part.rect, panel)) << part.name << " " << rectText(part.rect) << " leaves the panel";
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const bool labelOnItsButton = parts[j].name.starts_with(parts[i].name) ||
                                              parts[i].name.starts_with(parts[j].name);
                if (labelOnItsButton) continue;
                EXPECT_FALSE(meets(parts[i].rect, parts[j].rect))
                    << parts[i].name << " " << rectText(parts[i].rect) << " meets " << parts[j].name << " "
                    << rectText(parts[j].rect);
            }
    }
};

TEST_P(ResultPanelLayoutTest, TheDefeatMenuWithItsLongestReason) {
    begin();
    world.findObjectOfType<SpecificGameOverCondition>()->ActivateMyAI();
    ASSERT_EQ(defeatReasonShown(), defeatReason(DefeatCause::SpottedAndShotDown));
    expectClean("MissionFailedMenu", "FailedPanel");
}

TEST_P(ResultPanelLayoutTest, TheVictoryMenu) {
    begin();
    for (GameObject* enemy : world.findAllWithTag("EnemyRoot")) enemy->destroy();
    ASSERT_GT(runUntil([&] { return shown("MissionCompleteMenu"); }, 6.0f), 0.0f);
    run(0.5f);
    expectClean("MissionCompleteMenu", "CompletePanel");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResultPanelLayoutTest,
                         ::testing::Values(PanelScreen{"Wide1280x720", 1280, 720},
                                           PanelScreen{"Square1024x768", 1024, 768},
                                           PanelScreen{"Phone2400x1080", 2400, 1080}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellorin::testing
