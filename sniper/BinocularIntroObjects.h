// What the binocular intro switches: the scene objects its camera and its skip button both carry, and the
// skip itself, which is the same on both. Unset optional objects are skipped quietly; an unset required one
// is reported by field.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class BinocularIntroObjects : public Component {
public:
    static void describe(Describe<BinocularIntroObjects>& d);

    static constexpr float skipRemovalSeconds = 0.2f;

    Ref<GameObject> firstTimeCheckerGO; // optional: the first-play help switch
    Ref<GameObject> player, canvas, BinocularCanvas;
    Ref<GameObject> EnvSoundsGO1, EnvSoundsGO2; // the second is optional
    Ref<GameObject> AnimBGSound;                // the intro's music
    Ref<GameObject> typingSoundGO;
    Ref<GameObject> GOimpFunctions, GOplayer, GOgameController, GOMaincanvas;
    Ref<GameObject> envSoundGO1, envSoundGO2; // optional

    // Ends the intro at once: the player, the HUD and the controller come up; this object goes shortly after.
    void SkipAnimation();

protected:
    enum class Need { Required, Optional };
    void show(const Ref<GameObject>& object, bool visible, const char* field, Need need = Need::Required) const;
    // The player, the HUD, the controller and the help switch, as both the intro's end and the skip bring them.
    void showGameplay() const;
};

} // namespace vellorin
