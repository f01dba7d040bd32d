// The card level-selection screen on the game's own scene: the card it opens on for a save, browsing with the
// next and previous buttons, locks and the Play button, the texts, Play with its advertisements and loading
// read-out (and the cards handed back when the mission cannot be loaded), and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <glm/geometric.hpp>

#include "FrontendFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "app/StillsCommand.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace vellorin::testing {
namespace {

// Drives the card screen on its own scene, mostly through input scripts, and checks the current
// card number, the texts, the calls noted by the ad layer and the active scene. open has to come
// before the other helpers: it loads the scene, steps once and keeps the screen that screen()
// hands out. Tests of the opening state write their saved flags before open. The current card is a
// static of SelectionLevel, so it can be set before a screen exists, as if left by an earlier
// visit. Derived fixtures pass another content folder where a load has to fail or succeed.
class LevelSelectionTest : public FrontendWorld {
protected:
    explicit LevelSelectionTest(const std::filesystem::path& content = VELLORIN_CONTENT_DIR) : FrontendWorld(content) {}

    void open() {
        scenes.loadNow("LevelSelection");
        step();
        screen_ = world.findObjectOfType<SelectionLevel>();
        ASSERT_TRUE(screen_);
    }
    SelectionLevel& screen() { return *screen_; }
    // GUI rectangles are measured from the top; taps from the bottom.
    std::string guiPoint(float x, float y) { return at({x, static_cast<float>(world.screen().height) - y}); }
    // The centre of the Play button, which is 0.15 w wide and 0.05 w * 233 / 256 high. From the
    // top that is (1068.8, 630 + 29.125 = 659.125), so the tap lands 60.875 above the bottom.
    std::string playPoint() {
        const float w = 1280, h = 720;
        return guiPoint(0.76f * w + 0.075f * w, 0.875f * h + 0.025f * w * 233.0f / 256.0f);
    }
    // The arrow buttons are 64 by 128 pixels, so 32 and 64 lead to the centre: (1184, 316) from
    // the top, which is a tap at y 404.
    std::string nextPoint() { return guiPoint(0.9f * 1280 + 32, 0.35f * 720 + 64); }
    std::string previousPoint() { return guiPoint(0.05f * 1280 + 32, 0.35f * 720 + 64); }
    void tapNext() { play("at 0 tap " + nextPoint()); }
    void tapPrevious() { play("at 0 tap " + previousPoint()); }
    void tapPlay() { play("at 0 tap " + playPoint()); }
    GameObject& card(int k) { return object("Card" + std::to_string(k)); }
    // Reads the first child's own switch, so the lock has to stay the first child of each card in
    // the scene.
    bool locked(int k) { return card(k).transform().children().front()->gameObject().activeSelf(); }
    // Stays true after a load has failed, because the screen keeps the operation. It tells that
    // Play was accepted, not that a mission is coming up.
    bool loadStarted() { return screen().asyncvar != nullptr; }

    Ref<SelectionLevel> screen_;
};

struct StartCase {
    const char* name;
    std::vector<std::string> flags; // "level" + (i + 1) + "Clear"
    int before;                     // the current card from an earlier visit
    int opensOn;
};

class CardStartTest : public LevelSelectionTest, public ::testing::WithParamInterface<StartCase> {};

// Clears for missions 1 and 3 open card 4, gap or not. Nine clears would give 10 and are held at
// 9, and with no clear at all the card of the earlier visit is kept.
TEST_P(CardStartTest, TheScreenOpensOnOnePastTheHighestClearedMission) {
    for (std::size_t i = 0; i < GetParam().flags.size(); ++i)
        prefs.setString(prefkeys::levelClear(static_cast<int>(i) + 1), GetParam().flags[i]);
    // Assigned before open, because the start of the screen decides whether to keep or replace it.
    SelectionLevel::imageCount = GetParam().before;
    open();
    EXPECT_EQ(SelectionLevel::imageCount, GetParam().opensOn);
    // Two seconds let the camera come to rest, 0.535 below the card and 8.82 in front of it along
    // z, before the distance is measured.
    run(2.0f);
    const glm::vec3 resting = card(GetParam().opensOn).transform().position() + glm::vec3(0, -0.535f, -8.82f);
    EXPECT_LT(glm::distance(camera().transform().position(), resting), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, CardStartTest,
    ::testing::Values(StartCase{"Fresh", {}, 1, 1}, StartCase{"FreshKeepsTheEarlierCard", {}, 5, 5},
                      StartCase{"FirstThree", {"true", "true", "true"}, 1, 4},
                      StartCase{"LastMatchWins", {"true", "false", "true"}, 1, 4},
                      StartCase{"CapitalTrueDoesNotCount", {"True"}, 1, 1},
                      StartCase{"EightCleared", std::vector<std::string>(8, "true"), 1, 9},
                      StartCase{"AllNine", std::vector<std::string>(9, "true"), 1, 9}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LevelSelectionTest, StartSetsTheClockTheLensTheBannersAndTheMusic) {
    prefs.setString(prefkeys::MusicOn, "True");
    // Time stopped and sound paused, so that opening the screen has something to undo.
    world.time().timeScale = 0.0f;
    AudioListener::pause = true;
    // Throws away the calls noted during set-up, so the list below holds only what opening the
    // screen caused.
    ads->take();
    open();
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    // Works out as 14 * 720 / 1280 = 7.875, divided by 1.4 = 5.625. The half height follows from
    // the screen's shape, which keeps the visible width the same.
    EXPECT_FLOAT_EQ(camera().orthographicSize, 14.0f / 1280.0f * 720.0f / 1.4f);
    EXPECT_EQ(ads->take(), (std::vector<std::string>{"AM banner destroy", "AM banner create", "AM banner request",
                                                     "AM rectBanner hide"}));
    EXPECT_TRUE(shown("CardMusic"));
}

// The music switch needs a capital True, while a mission's clear flag needs a lower-case true. The
// two spellings are not interchangeable.
TEST_F(LevelSelectionTest, MusicStaysOffUnlessItsSwitchIsExactlyTrue) {
    prefs.setString(prefkeys::MusicOn, "true");
    open();
    EXPECT_FALSE(shown("CardMusic"));
}

TEST_F(LevelSelectionTest, AFreshSaveBrowsesPastCardOneOnlyToLockedCards) {
    open();
    EXPECT_EQ(text("MissionTitle"), "Mission 1 :");
    EXPECT_EQ(text("MissionDescription"),
              "The northside security post of the enemy camp has to be cleared \n"
              "for an easy security breach. Good Luck!");
    EXPECT_FALSE(locked(1));
    tapNext();
    EXPECT_EQ(SelectionLevel::imageCount, 2);
    EXPECT_TRUE(locked(2));
    EXPECT_EQ(text("MissionTitle"), "Mission 2 :");
    tapPlay();
    // Half a second of frames gives a load the chance to start, so its absence means the tap was
    // ignored.
    run(0.5f);
    EXPECT_FALSE(loadStarted()) << "no Play button on a locked card";
    tapNext();
    EXPECT_EQ(SelectionLevel::imageCount, 3);
    // Missions 1 and 2 have a space before the colon, 3 and 9 have none. The titles are compared
    // letter for letter.
    EXPECT_EQ(text("MissionTitle"), "Mission 3:");
    EXPECT_TRUE(locked(3));
    // From card 3 the two taps lead to 2 and then 1; the third one below finds no button and
    // changes nothing.
    tapPrevious();
    tapPrevious();
    EXPECT_EQ(SelectionLevel::imageCount, 1);
    tapPrevious();
    EXPECT_EQ(SelectionLevel::imageCount, 1) << "no previous button on the first card";
    tapPlay();
    EXPECT_TRUE(loadStarted()) << "mission 1 is always playable";
}

TEST_F(LevelSelectionTest, ACardUnlocksWhenTheMissionBeforeItIsCleared) {
    // Eight clears open the screen on card 9 directly, with the mission before it cleared.
    clear({1, 2, 3, 4, 5, 6, 7, 8});
    open();
    EXPECT_EQ(SelectionLevel::imageCount, 9);
    EXPECT_FALSE(locked(9));
    EXPECT_EQ(text("MissionTitle"), "Mission 9:");
    tapNext();
    EXPECT_EQ(SelectionLevel::imageCount, 9) << "no next button on the last card";
    tapPlay();
    EXPECT_TRUE(loadStarted());
}

TEST_F(LevelSelectionTest, TheMovesStopAtTheEndsAndPiledUpPressesMoveOneCard) {
    open();
    // rightMove goes to the lower card and leftMove to the higher one, so card 1 is the end for
    // rightMove and card 9 for leftMove.
    screen().rightMove();
    EXPECT_EQ(SelectionLevel::imageCount, 1);
    // Three calls fall due together, yet the card goes from 1 to 2 and not to 4: a move that has
    // begun swallows the others.
    screen().invoke("leftMove", 0.0f);
    screen().invoke("leftMove", 0.0f);
    screen().invoke("leftMove", 0.0f);
    step();
    step();
    EXPECT_EQ(SelectionLevel::imageCount, 2);
    SelectionLevel::imageCount = 9;
    screen().leftMove();
    EXPECT_EQ(SelectionLevel::imageCount, 9);
}

TEST_F(LevelSelectionTest, ButtonsClickWithSoundOn) {
    prefs.setString(prefkeys::SoundOn, "True");
    open();
    // The cast relies on the test world running on the null backend, which counts the plays of a
    // clip by its name.
    auto& audio = static_cast<NullAudioBackend&>(AudioSystem::of(world).backend());
    tapNext();
    EXPECT_EQ(audio.count("CardClick"), 1u);
    // Changed while the screen is open: the switch is read at each click and not remembered from
    // the start, so the count stays at 1.
    prefs.setString(prefkeys::SoundOn, "False");
    tapPrevious();
    EXPECT_EQ(audio.count("CardClick"), 1u);
}

struct PlayCase {
    int mission;
    std::vector<std::string> ads;
};

class CardPlayTest : public LevelSelectionTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(CardPlayTest, PlayAsksForAnInterstitialAndForTheFirstFiveMissionsABanner) {
    // Clearing the missions below it makes the screen open on the wanted card and unlocks it: for
    // mission 6, clears 1 to 5.
    for (int n = 1; n < GetParam().mission; ++n) prefs.setString(prefkeys::levelClear(n), prefkeys::cleared);
    // An interstitial is made ready before the screen opens, so that Play has one to show.
    ads->load(AdNetworkCode::FB, "interstitial");
    adsManager::Instance(world)->LoadFBInterstitial();
    open();
    // Drops the banner calls made while opening, which would otherwise stand in front of those
    // caused by Play.
    ads->take();
    tapPlay();
    EXPECT_EQ(ads->take(), GetParam().ads);
    EXPECT_TRUE(loadStarted());
    run(0.5f);
    const std::string mission = "Level" + std::to_string(GetParam().mission);
    // Either outcome proves that the right scene was asked for, so the test holds whether or not
    // the content has that mission.
    EXPECT_TRUE(scenes.activeSceneName() == mission || log.contains("cannot load scene \"" + mission + "\""))
        << "the card's own mission comes up, or is named as not there yet";
}

// Missions 5 and 6 stand on either side of the limit: the banner is renewed for 5 and left alone
// for 6.
INSTANTIATE_TEST_SUITE_P(Missions, CardPlayTest,
                         ::testing::Values(PlayCase{3, {"FB interstitial show", "AM banner destroy", "AM banner create",
                                                        "AM banner request"}},
                                           PlayCase{5, {"FB interstitial show", "AM banner destroy", "AM banner create",
                                                        "AM banner request"}},
                                           PlayCase{6, {"FB interstitial show"}}, PlayCase{7, {"FB interstitial show"}}),
                         [](const auto& test) { return "Mission" + std::to_string(test.param.mission); });

TEST_F(LevelSelectionTest, WhileAMissionLoadsEveryButtonRests) {
    clear({1, 2});
    open();
    // Made by hand, so no loader drives it and it stays unfinished for as long as the test needs.
    screen().asyncvar = std::make_shared<AsyncOperation>(); // a load under way
    tapPrevious();
    EXPECT_EQ(SelectionLevel::imageCount, 3) << "no browsing while a mission loads";
    play("at 0 key Escape");
    // Called directly, so that the method's own check is tried and not just whether its button can
    // be tapped.
    screen().backtostore();
    run(0.5f);
    EXPECT_EQ(scenes.activeSceneName(), "LevelSelection") << "the back key and the store button rest too";
}

// All nine mission scenes are removed from this copy of the content, so Play is accepted but its
// load fails.
class LevelSelectionWithoutMissionsTest : public LevelSelectionTest {
protected:
    LevelSelectionWithoutMissionsTest() : LevelSelectionTest(contentWithoutMissions()) {}
};

TEST_F(LevelSelectionWithoutMissionsTest, PlayOnAMissionThatCannotBeLoadedHandsTheCardsBackWithAShortWord) {
    clear({1, 2});
    open();
    tapPlay();
    run(0.5f);
    // Lines are counted, not just searched for, because half a second of frames must report the
    // failure once and not once a frame.
    std::size_t failures = 0;
    for (const std::string& line : log.lines()) failures += line.find("cannot load scene \"Level3\"") != std::string::npos;
    EXPECT_EQ(failures, 1u);
    EXPECT_EQ(scenes.activeSceneName(), "LevelSelection");
    // The failed operation is kept, yet browsing works again below. The buttons therefore cannot
    // depend on asyncvar being empty alone.
    EXPECT_TRUE(loadStarted());
    EXPECT_FALSE(shown("LoadingPicture"));
    EXPECT_FALSE(shown("Loading"));
    EXPECT_TRUE(shown("ScreenTitle"));
    EXPECT_TRUE(shown("ScreenHint"));
    EXPECT_TRUE(shown("MissionInfo"));
    EXPECT_EQ(text("ScreenTitle"), "THIS MISSION COULD NOT BE LOADED");
    tapPrevious();
    run(0.3f);
    EXPECT_EQ(SelectionLevel::imageCount, 2) << "browsing works again";
    play("at 0 key Escape");
    EXPECT_EQ(scenes.activeSceneName(), "Store") << "and so does the back key";
}

TEST_F(LevelSelectionTest, TheLoadingReadOutShowsWholePercentsAndScalesTheBar) {
    open();
    auto load = std::make_shared<AsyncOperation>();
    // 45.6 percent is cut to 45, where rounding would give 46. The bar is scaled by the cut
    // number, so it reads 0.45 and not 0.456, and agrees with the text.
    load->progress = 0.456f;
    screen().asyncvar = load;
    step();
    EXPECT_EQ(screen().Loadingtext->text, "45%");
    EXPECT_FLOAT_EQ(screen().LoadingBar->transform().localScale().x, 0.45f);
    EXPECT_FLOAT_EQ(screen().LoadingBar->transform().localScale().y, 1.0f);
}

TEST_F(LevelSelectionTest, ClearedMissionsAmongTheFirstFourShowTheirUnlockedPictures) {
    // Mission 5 is cleared as well, but the loop ends at card 4, the last with this pair of
    // pictures under test.
    clear({1, 3, 5});
    open();
    for (int k = 1; k <= 4; ++k) {
        const bool cleared = k == 1 || k == 3;
        EXPECT_EQ(card(k).transform().find("Pending")->gameObject().activeSelf(), !cleared) << k;
        EXPECT_EQ(card(k).transform().find("Cleared")->gameObject().activeSelf(), cleared) << k;
    }
}

TEST_F(LevelSelectionTest, AScreenWithoutCardsOrSkinStylesSaysSoAndKeepsRunning) {
    // Added with none of its fields set, so every card and the skin are absent when it starts.
    world.createObject("BareScreen").addComponent<SelectionLevel>();
    run(0.5f);
    // The first and the last card stand for the whole row of messages.
    EXPECT_TRUE(log.contains("SelectionLevel on \"BareScreen\": image1 is not set"));
    EXPECT_TRUE(log.contains("SelectionLevel on \"BareScreen\": image9 is not set"));
    EXPECT_TRUE(log.contains("SelectionLevel on \"BareScreen\": myskin has 0 custom styles, 5 are needed"));
    EXPECT_EQ(SelectionLevel::imageCount, 1);
}

// Here the mission and store scenes are small ones from the test fixtures, so a load can run to
// its end.
class LevelSelectionLoadTest : public LevelSelectionTest {
protected:
    LevelSelectionLoadTest() : LevelSelectionTest(contentWithStandIns()) {}
};

TEST_F(LevelSelectionLoadTest, PlayLoadsTheMissionInTheBackground) {
    open();
    tapPlay();
    run(0.2f);
    EXPECT_EQ(scenes.activeSceneName(), "Level1");
    // An object of the new scene shows that its content is up and not just its name.
    EXPECT_TRUE(shown("Level1StandIn"));
}

TEST_F(LevelSelectionLoadTest, TheBackKeyAndTheStoreButtonLeadToTheStore) {
    open();
    play("at 0 key Escape");
    EXPECT_EQ(scenes.activeSceneName(), "Store");
    // The first way out has left the card screen, so it is opened again for the second.
    open();
    play("at 0 tap \"BackButton\"");
    EXPECT_EQ(scenes.activeSceneName(), "Store");
}

// Every button of the card screen says what it does, over its own picture.
TEST_F(LevelSelectionTest, EveryCardButtonCarriesItsLabel) {
    clear({1});
    open();
    SelectionLevel::imageCount = 2; // playable, with a card either side
    step();
    const DrawList drawn = UiSystem::of(world).frameDrawList();
    // A label belongs to a button when the centre of its text lies inside the button's rectangle.
    // The right words drawn elsewhere do not count.
    const auto labelInside = [&](const std::string& words, const Rect& button) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const DrawCommand& c) {
            return c.kind == DrawCommand::Kind::Text && c.text == words && button.Contains(c.rect.center());
        });
    };
    const float w = 1280, h = 720;
    EXPECT_TRUE(labelInside("PLAY", Rect(0.76f * w, 0.875f * h, 0.15f * w, 0.05f * w * 233.0f / 256.0f)));
    EXPECT_TRUE(labelInside(">", Rect(0.9f * w, 0.35f * h, 0.05f * w, 0.1f * w)));
    EXPECT_TRUE(labelInside("<", Rect(0.05f * w, 0.35f * h, 0.05f * w, 0.1f * w)));
    // The store button is an object of the scene, so its rectangle is asked from the UI system;
    // the other three are drawn at fractions of the screen.
    EXPECT_TRUE(labelInside("STORE", *UiSystem::of(world).guiRect(object("BackButton"))));
}

// The pictures of the cards and of the map's briefings are stills the game drew from each mission's scene
// (`vellorin stills`), not stand-in patterns.
TEST_F(LevelSelectionTest, EachCardShowsAPictureDrawnFromItsOwnMission) {
    open();
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE("card " + std::to_string(k));
        const std::string name = "MissionCard" + std::to_string(k);
        const auto* picture = card(k).transform().find("Picture")->gameObject().getComponent<MeshRenderer>();
        ASSERT_NE(picture, nullptr);
        std::string error;
        ASSERT_TRUE(picture->material.mainTexture);
        // Loading the picture by its own name must give the very texture the card uses, so two
        // cards with swapped pictures fail here.
        EXPECT_EQ(picture->material.mainTexture, TextureLibrary::global().load(name, error)) << error;
        const auto file = std::filesystem::path(VELLORIN_CONTENT_DIR) / "textures" / (name + ".png");
        // The file is read as well, because a texture found by name does not tell that it came
        // from a PNG of the size of a still.
        const auto still = Texture2D::loadPng(file, error);
        ASSERT_TRUE(still) << error;
        EXPECT_EQ(still->width(), StillSize::width);
        EXPECT_EQ(still->height(), StillSize::height);
        EXPECT_FALSE(std::filesystem::exists(file.parent_path() / (name + ".json"))) << "a stand-in pattern is left";
    }
}

} // namespace
} // namespace vellorin::testing
