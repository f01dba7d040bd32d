/*
 * Shows the stored player settings as sliders and text rows and writes the player's edits back to
 * the preferences. Each edit goes through change(), which reads the settings, applies the edit,
 * writes them and redraws through show(). Start() draws the rows once; after that Update()
 * compares the stored settings with shown_, the copy drawn last, so a change made elsewhere
 * reaches the rows as well. The preferences are the one source of truth, and shown_ serves only to
 * detect a difference.
 */
#include "frontend/SoundAndPictureSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/SceneSwitches.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

namespace {

std::string percent(int value) { return std::to_string(value) + "%"; }

std::string upper(std::string_view text) {
    std::string out(text);
    // toupper is defined only for EOF and values that fit an unsigned char, and a plain char may
    // be negative, hence the inner cast.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A slider's value as a whole percent; a value that is not a number leaves the volume where it was.
bool volumeOf(float value, int& volume) {
    // Infinities are refused too. The test has to come before lround, whose result is unspecified
    // for a value that does not fit.
    if (!std::isfinite(value)) return false;
    // Rounds to the nearest whole number, halves away from zero, and then clamps: 49.5 becomes 50
    // and -3 becomes 0.
    volume = std::clamp(static_cast<int>(std::lround(value)), 0, PlayerSettings::maxVolume);
    return true;
}

} // namespace

void SoundAndPictureSettings::describe(Describe<SoundAndPictureSettings>& d) {
    d.field<&SoundAndPictureSettings::buttonClick>("buttonClick")
        .field<&SoundAndPictureSettings::effectsSlider>("effectsSlider")
        .field<&SoundAndPictureSettings::musicSlider>("musicSlider")
        .field<&SoundAndPictureSettings::effectsText>("effectsText")
        .field<&SoundAndPictureSettings::musicText>("musicText")
        .field<&SoundAndPictureSettings::fullScreenText>("fullScreenText")
        .field<&SoundAndPictureSettings::shadowsText>("shadowsText")
        .field<&SoundAndPictureSettings::resolutionText>("resolutionText")
        .op<&SoundAndPictureSettings::EffectsVolumeChanged>("EffectsVolumeChanged")
        .op<&SoundAndPictureSettings::MusicVolumeChanged>("MusicVolumeChanged")
        .op<&SoundAndPictureSettings::ToggleFullScreen>("ToggleFullScreen")
        .op<&SoundAndPictureSettings::NextShadows>("NextShadows")
        .op<&SoundAndPictureSettings::NextResolutionScale>("NextResolutionScale");
}

void SoundAndPictureSettings::Start() { show(PlayerSettings::read(world().prefs())); }

void SoundAndPictureSettings::Update() {
    const PlayerSettings stored = PlayerSettings::read(world().prefs());
    // show() copies what it draws into shown_, so one outside change costs one redraw, not one
    // every frame.
    if (!(stored == shown_)) show(stored);
}

void SoundAndPictureSettings::EffectsVolumeChanged(float value) {
    change([value](PlayerSettings& s) { return volumeOf(value, s.effectsVolume); });
}

void SoundAndPictureSettings::MusicVolumeChanged(float value) {
    change([value](PlayerSettings& s) { return volumeOf(value, s.musicVolume); });
}

void SoundAndPictureSettings::ToggleFullScreen() {
    playEffect(*this, buttonClick);
    change([](PlayerSettings& s) {
        s.fullScreen = !s.fullScreen;
        return true;
    });
}

void SoundAndPictureSettings::NextShadows() {
    playEffect(*this, buttonClick);
    change([](PlayerSettings& s) {
        s.shadows = nextShadowQuality(s.shadows);
        return true;
    });
}

void SoundAndPictureSettings::NextResolutionScale() {
    playEffect(*this, buttonClick);
    change([](PlayerSettings& s) {
        s.resolutionScale = nextResolutionScale(s.resolutionScale);
        return true;
    });
}

// An edit changes the settings in place and returns whether to keep them; on false nothing is
// written or redrawn. It works on freshly read settings instead of shown_, so a change made
// elsewhere since the last redraw is not overwritten with an old value.
template <class Edit>
void SoundAndPictureSettings::change(Edit edit) {
    Prefs& prefs = world().prefs();
    PlayerSettings settings = PlayerSettings::read(prefs);
    if (!edit(settings)) return;
    settings.write(prefs);
    show(settings);
}

void SoundAndPictureSettings::show(const PlayerSettings& settings) {
    shown_ = settings;
    // Set without notifying, so that drawing a stored value is not taken for the player moving the
    // slider, which would send it through change() again.
    if (effectsSlider) effectsSlider->SetValueWithoutNotify(static_cast<float>(settings.effectsVolume));
    if (musicSlider) musicSlider->SetValueWithoutNotify(static_cast<float>(settings.musicVolume));
    setText(effectsText, percent(settings.effectsVolume));
    setText(musicText, percent(settings.musicVolume));
    setText(fullScreenText, settings.fullScreen ? "ON" : "OFF");
    setText(shadowsText, upper(shadowQualityName(settings.shadows)));
    // autoResolution is a marker and not a percentage, so it gets a word; a scale of 75 reads
    // "75%".
    setText(resolutionText, settings.resolutionScale == PlayerSettings::autoResolution ? std::string("AUTO")
                                                                                       : percent(settings.resolutionScale));
}

} // namespace vellorin
