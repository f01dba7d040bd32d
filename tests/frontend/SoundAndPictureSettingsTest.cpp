// The settings panel's sound and picture rows on the real main menu: what they show on a fresh save and on a
// stored one, each row tapped or dragged changing its own key at once and in the file, the switches keeping their
// keys beside the volumes, and a second start of the menu showing what the first one stored.
#include "MenuFixture.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/SoundAndPictureSettings.h"

namespace vellorin::testing {
namespace {

class SoundAndPictureSettingsTest : public FrontEndWorld {
protected:
    void openSettings() {
        startAt("MainMenu_New");
        tap("SettingsButton");
        run(0.5f);
    }
    std::string shownText(const std::string& name) {
        auto* text = object(name).getComponent<Text>();
        return text ? text->text : "(no text)";
    }
    float sliderValue(const std::string& name) {
        auto* slider = object(name).getComponent<Slider>();
        return slider ? slider->value() : -1.0f;
    }
    // The row values as the panel shows them: effects, music, full screen, shadows, resolution.
    std::vector<std::string> rows() {
        return {shownText("EffectsVolumeValue"), shownText("MusicVolumeValue"), shownText("FullScreenValue"),
                shownText("ShadowsValue"), shownText("ResolutionValue")};
    }
    // A finger pressed on the middle of a slider and, if `to` is given, dragged to that screen x (past either end
    // of the slider the value stays at that end).
    void slide(const std::string& name, std::optional<float> to = std::nullopt) {
        const auto middle = UiSystem::of(world).locate(name);
        ASSERT_TRUE(middle) << name;
        const std::string from = std::to_string(middle->x) + " " + std::to_string(middle->y);
        if (!to) play("at 0 tap " + from + "\n");
        else play("at 0 drag " + from + " to " + std::to_string(*to) + " " + std::to_string(middle->y) + " over 0.2\n");
    }
    float screenWidth() const { return static_cast<float>(world.screen().width); }
};

using Rows = std::vector<std::string>;

TEST_F(SoundAndPictureSettingsTest, AFreshSaveShowsFullVolumesAWindowHighShadowsAndFullResolution) {
    openSettings();
    EXPECT_EQ(rows(), (Rows{"100%", "100%", "OFF", "HIGH", "AUTO"}));
    EXPECT_FLOAT_EQ(sliderValue("EffectsVolumeSlider"), 100.0f);
    EXPECT_FLOAT_EQ(sliderValue("MusicVolumeSlider"), 100.0f);
    EXPECT_FALSE(savedInt("EffectsVolume")) << "showing the panel writes nothing";
}

TEST_F(SoundAndPictureSettingsTest, StoredValuesAreShownAndNonsenseReadsAsTheDefault) {
    prefs.setInt("EffectsVolume", 35);
    prefs.setInt("MusicVolume", 250);
    prefs.setString("FullScreen", "True");
    prefs.setString("Shadows", "Low");
    prefs.setInt("ResolutionScale", 60);
    openSettings();
    EXPECT_EQ(rows(), (Rows{"35%", "100%", "ON", "LOW", "AUTO"}));
    EXPECT_FLOAT_EQ(sliderValue("EffectsVolumeSlider"), 35.0f);
}

TEST_F(SoundAndPictureSettingsTest, EachRowChangesItsOwnKeyAtOnceAndInTheFile) {
    openSettings();
    const std::size_t clicks = played("click");
    tap("FullScreenButton");
    EXPECT_EQ(savedString("FullScreen"), "True");
    tap("ShadowsButton");
    EXPECT_EQ(savedString("Shadows"), "Off");
    tap("ShadowsButton");
    EXPECT_EQ(savedString("Shadows"), "Low");
    tap("ResolutionButton");
    EXPECT_EQ(savedInt("ResolutionScale"), 50) << "from Auto to the smallest";
    tap("ResolutionButton");
    EXPECT_EQ(savedInt("ResolutionScale"), 75);
    slide("EffectsVolumeSlider");
    EXPECT_EQ(savedInt("EffectsVolume"), 50);
    slide("MusicVolumeSlider", 0.0f);
    EXPECT_EQ(savedInt("MusicVolume"), 0);
    EXPECT_EQ(rows(), (Rows{"50%", "0%", "ON", "LOW", "75%"}));
    EXPECT_FLOAT_EQ(sliderValue("MusicVolumeSlider"), 0.0f);
    EXPECT_EQ(savedString("SoundOn"), "True") << "the switches keep their own keys and values";
    EXPECT_EQ(savedString("MusicOn"), "True");
    EXPECT_EQ(played("click") - clicks, 5u) << "the three buttons click, the sliders do not";
}

TEST_F(SoundAndPictureSettingsTest, TheSwitchesStillMuteWhateverTheVolume) {
    openSettings();
    slide("EffectsVolumeSlider", screenWidth());
    tap("SoundButton");
    EXPECT_EQ(savedString("SoundOn"), "False");
    EXPECT_EQ(savedInt("EffectsVolume"), 100) << "the volume is kept for when sound comes back";
    const std::size_t clicks = played("click");
    tap("ShadowsButton");
    EXPECT_EQ(played("click"), clicks) << "no click with sound off";
}

TEST_F(SoundAndPictureSettingsTest, AChangeMadeElsewhereShowsInTheOpenPanel) {
    openSettings();
    prefs.setString("FullScreen", "True"); // F11 on the desktop
    step();
    EXPECT_EQ(shownText("FullScreenValue"), "ON");
}

TEST_F(SoundAndPictureSettingsTest, TheNextStartShowsWhatThisOneStored) {
    openSettings();
    tap("ShadowsButton");
    slide("MusicVolumeSlider");
    prefs.flush();
    World again;
    Prefs reopened(prefsFile);
    again.setPrefs(&reopened);
    SceneManager& next = setUpWorld(again, content.root());
    next.loadNow("MainMenu_New");
    again.step(frame);
    ASSERT_TRUE(InputScript::of(again).play("at 0 tap \"SettingsButton\"\n"));
    for (int i = 0; i < 40; ++i) again.step(frame);
    auto* shadows = again.find("ShadowsValue");
    ASSERT_TRUE(shadows);
    EXPECT_EQ(shadows->getComponent<Text>()->text, "OFF");
    EXPECT_EQ(again.find("MusicVolumeValue")->getComponent<Text>()->text, "50%");
}

} // namespace
} // namespace vellorin::testing
