// The typed briefings: the first mission's three pages with their pauses and the canvas going a second after
// the end, and the three-message typer with its typing sound and intro music switches.
#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "frontend/TyperEffect.h"
#include "frontend/TyperEffectLevel3.h"

namespace vellorin::testing {
namespace {

// Builds the objects a typer works on: a canvas, a Text under it, and the sound and music objects.
// Those last two start switched off, so a test that later finds one active knows the typer
// switched it on.
class TyperTest : public FrontendWorld {
protected:
    TyperTest() {
        canvas = &world.createObject("BriefingCanvas");
        GameObject& line = world.createObject("BriefingText");
        line.transform().setParent(&canvas->transform());
        allText = &line.addComponent<Text>();
        typingSound = &world.createObject("TypingSound");
        typingSound->setActive(false);
        music = &world.createObject("IntroMusic");
        music->setActive(false);
    }
    // Steps until the text shows `wanted`, at most `seconds`; false when it never did.
    bool runUntilShown(const std::string& wanted, float seconds) {
        // The text is compared before each step, so a text already shown costs no time and the
        // loop ends on the very step that completes it. The checks that count steps from there
        // rely on this.
        for (int i = 0; i < static_cast<int>(seconds / frame) && allText->text != wanted; ++i) step();
        return allText->text == wanted;
    }

    GameObject* canvas = nullptr;
    Text* allText = nullptr;
    GameObject* typingSound = nullptr;
    GameObject* music = nullptr;
};

class TyperEffectTest : public TyperTest {
protected:
    TyperEffect& typer(float letterPause) {
        auto& t = canvas->addComponent<TyperEffect>();
        t.letterPause = letterPause;
        t.AllText = allText;
        t.canvas = canvas;
        return t;
    }
};

TEST_F(TyperEffectTest, TheFullTextIsThePagesRunTogether) {
    EXPECT_EQ(std::string(TyperEffect::fullText),
              std::string(TyperEffect::page1) + TyperEffect::page2 + TyperEffect::page3);
    // The join adds no separator, so a full stop runs straight into the next sentence.
    EXPECT_NE(std::string(TyperEffect::fullText).find("distance.The enemy"), std::string::npos);
}

TEST_F(TyperEffectTest, EachLetterWaitsAFrameAndThenTheLetterPause) {
    TyperEffect& t = typer(0.2f);
    step();
    EXPECT_EQ(t.message, TyperEffect::fullText);
    EXPECT_EQ(allText->text, "O") << "the first letter comes at once";
    // With the step above this makes one second, 60 frames. Letters come on frames 1, 14, 27, 40
    // and 53, which gives "Offic"; the sixth would come on frame 66.
    run(1.0f - frame);
    EXPECT_EQ(allText->text, "Offic") << "a letter every 13 frames: one frame, then 0.2 s";
}

TEST_F(TyperEffectTest, APageStaysWholeForAStepThenTheNextPageStartsAndTheCanvasGoesAtTheEnd) {
    TyperEffect& t = typer(0.0f);
    ASSERT_TRUE(runUntilShown(TyperEffect::page1, 30.0f));
    // The typer's own buffer is already empty while the finished page is still on screen; the Text
    // changes only with the next page's first letter.
    EXPECT_EQ(t.textAdded, "");
    step();
    EXPECT_EQ(allText->text, TyperEffect::page1) << "complete for one step";
    step();
    EXPECT_EQ(allText->text, " ") << "page 2 begins with a space";
    ASSERT_TRUE(runUntilShown(TyperEffect::page2, 30.0f));
    step();
    step();
    EXPECT_EQ(allText->text, "T");
    ASSERT_TRUE(runUntilShown(TyperEffect::page3, 30.0f));
    EXPECT_EQ(t.message, "");
    EXPECT_TRUE(canvas->activeSelf());
    // One frame short of a second the canvas must still be up. The two steps after it allow a
    // frame of slack around the full second.
    run(1.0f - frame);
    EXPECT_TRUE(canvas->activeSelf());
    step();
    step();
    EXPECT_FALSE(canvas->activeSelf()) << "a second after the last letter";
}

class TyperEffectLevel3Test : public TyperTest {
protected:
    TyperEffectLevel3& typer() {
        auto& t = canvas->addComponent<TyperEffectLevel3>();
        t.letterPause = 0.05f;
        t.AllText = allText;
        t.canvas = canvas;
        t.message1 = "Go north, slowly.";
        t.message2 = "Wait.";
        t.message3 = "Fire!";
        t.TypingSoundGO = typingSound;
        t.MusicBGBinocularAnim = music;
        return t;
    }
};

TEST_F(TyperEffectLevel3Test, TheThreeMessagesFollowEachOtherWithTheTypingSound) {
    prefs.setString(prefkeys::SoundOn, "True");
    prefs.setString(prefkeys::MusicOn, "True");
    // Slowed down first, so that the check below proves the typer puts the time scale back itself.
    world.time().timeScale = 0.5f;
    TyperEffectLevel3& t = typer();
    step();
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(allText->text, "G");
    EXPECT_FALSE(typingSound->activeSelf());
    // The first message has 17 characters at 0.05 s or more each, at least 0.8 s in all, so this
    // lands past the 0.4 s mark with typing still going on.
    run(0.42f);
    EXPECT_TRUE(typingSound->activeSelf()) << "0.4 s in";
    EXPECT_TRUE(music->activeSelf());
    ASSERT_TRUE(runUntilShown("Go north, slowly.", 2.0f));
    EXPECT_FALSE(typingSound->activeSelf()) << "quiet between messages";
    EXPECT_EQ(t.message, "Wait.");
    // Still waiting after 0.9 s and typing within 0.3 s more puts the pause between messages at
    // 0.9 to 1.2 s.
    run(0.9f);
    EXPECT_EQ(allText->text, "Go north, slowly.") << "the next message waits stopTimerTyperMsgEnd";
    ASSERT_TRUE(runUntilShown("W", 0.3f));
    EXPECT_TRUE(typingSound->activeSelf());
    ASSERT_TRUE(runUntilShown("Wait.", 2.0f));
    ASSERT_TRUE(runUntilShown("Fire!", 3.0f));
    EXPECT_EQ(t.message, "");
    EXPECT_FALSE(typingSound->activeSelf());
    run(3.0f);
    EXPECT_EQ(allText->text, "Fire!") << "nothing after the third message";
    t.offit();
    EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(TyperEffectLevel3Test, WithSoundAndMusicOffTheTypingRunsSilently) {
    prefs.setString(prefkeys::SoundOn, "False");
    // Lower-case "true" does not count as on; the switch is stored as "True".
    prefs.setString(prefkeys::MusicOn, "true");
    typer();
    // Gathered over every step, because a sound switched on and off again in between would not
    // show at the end.
    bool soundEver = false, musicEver = false;
    for (int i = 0; i < 600; ++i) {
        step();
        soundEver = soundEver || typingSound->activeSelf();
        musicEver = musicEver || music->activeSelf();
    }
    EXPECT_EQ(allText->text, "Fire!");
    EXPECT_FALSE(soundEver);
    EXPECT_FALSE(musicEver);
}

TEST_F(TyperEffectLevel3Test, AnEmptyFirstMessageTypesNothingAndNeverMovesOn) {
    allText->text = "before";
    TyperEffectLevel3& t = typer();
    // Emptied after the typer is added but before the first step, which is early enough for the
    // typer to see it. The old text is not even cleared, and messages two and three never follow.
    t.message1 = "";
    run(5.0f);
    EXPECT_EQ(allText->text, "before");
    EXPECT_EQ(t.textAdded, "");
    EXPECT_EQ(t.message, "");
}

} // namespace
} // namespace vellorin::testing
