// The settings panel's sound and picture rows: a volume slider under each of the sound and music switches (which
// still mute), full screen, shadows (off, low, high) and the resolution of the 3D view (50, 75 or 100 percent of
// the window's pixels). Each change is stored at once under its own key; the desktop front carries the stored
// values to the sound, the window and the drawing in the same frame, and reads them again at the next start.
#pragma once

#include "core/PlayerSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace vellorin {

class SoundAndPictureSettings : public Component {
public:
    static void describe(Describe<SoundAndPictureSettings>& d);

    AudioClipPtr buttonClick; // played on this object's own sound source
    Ref<Slider> effectsSlider; // 0..100
    Ref<Slider> musicSlider;   // 0..100
    Ref<Text> effectsText;
    Ref<Text> musicText;
    Ref<Text> fullScreenText;
    Ref<Text> shadowsText;
    Ref<Text> resolutionText;

    void Start() override;
    // F11 changes full screen behind the panel's back; the row follows.
    void Update() override;

    void EffectsVolumeChanged(float value);
    void MusicVolumeChanged(float value);
    void ToggleFullScreen();
    void NextShadows();
    void NextResolutionScale();

private:
    template <class Edit>
    void change(Edit edit);
    void show(const PlayerSettings& settings);

    PlayerSettings shown_;
};

} // namespace vellorin
