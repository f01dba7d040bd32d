// The full-screen blood overlay, which can also deal repeated hits to the player, a dog's lethal attack or a
// tank rocket's lethal hit. Its opacity fades in or out over the frames and never goes above 0.8; with armour
// still protecting, the picture is not drawn at all.
#pragma once

#include "core/MissionState.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/ui/TextureRef.h"

namespace vellorin {

class GameObject;
class Text;

class OnscreenBlood : public Component {
public:
    static void describe(Describe<OnscreenBlood>& d);

    static inline Ref<OnscreenBlood>& instance = MissionState::current().blood; // the last one that started
    static inline int& hitsRemaining = MissionState::current().armourHitsRemaining; // shared by every overlay

    TextureRef fadeOutTexture;
    float fadeSpeed = 0.3f; // opacity per second
    int drawDepth = -1;
    float alpha = 0.0f;
    int fadeDir = 1; // +1 fades in, -1 fades out
    bool isFadeIn = false;
    bool isFadeOut = false;
    bool isDestroyMe = false;
    bool isSetActiveFalse = false;
    float fadeAfterTime = 0.0f; // seconds before the fade turns round
    bool isShowMeAgainNagain = false;
    float repeatAfterTime = 0.0f; // seconds between repeated hits
    Ref<GameObject> healthBarWidth;
    Ref<GameObject> ArmourBarWidth;
    Ref<Text> armourHealthText;
    Ref<GameObject> increaseHealthBtn;
    AudioClipPtr playerGetHit;
    AudioClipPtr vestGetHit;
    Ref<GameObject> lowHealthSound; // "LowHealthSound", looked up at start
    Ref<GameObject> playerEffects;
    float HealthSubtractFactor = 0.166f;
    float ArmourSubtractFactor = 0.166f;
    bool armourEquipped = false; // armour still protects
    bool isDogAttacking = false;
    Ref<GameObject> dog;
    bool otherThanEnemy = false; // a source that ignores armour
    bool isTank = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnGUI() override;

    void DoItAgain();
    void HealthDecreaser();
    void ArmourHealthDecreaser();
    // A tank rocket struck the player: both meters emptied.
    void tankHit();
    void fadeIn() { fadeDir = 1; }
    void fadeOut() { fadeDir = -1; }
    void AfterMe();
    void setMeActiveFalse();

private:
    void flash();
    void updateLowHealthLoop();
};

} // namespace vellorin
