// The blood overlay's hits, fades and drawing.
#include "core/OnscreenBlood.h"

#include <algorithm>
#include <sstream>

#include "core/HitStrength.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Text.h"

namespace vellorin {

// The op strings match the names this class passes to invoke(), so a renamed delayed method must
// change in both places.
void OnscreenBlood::describe(Describe<OnscreenBlood>& d) {
    d.needsObjectNamed(objects::LowHealthSound);
    d.field<&OnscreenBlood::fadeOutTexture>("fadeOutTexture")
        .field<&OnscreenBlood::fadeSpeed>("fadeSpeed")
        .field<&OnscreenBlood::drawDepth>("drawDepth")
        .field<&OnscreenBlood::alpha>("alpha")
        .field<&OnscreenBlood::fadeDir>("fadeDir")
        .field<&OnscreenBlood::isFadeIn>("isFadeIn")
        .field<&OnscreenBlood::isFadeOut>("isFadeOut")
        .field<&OnscreenBlood::isDestroyMe>("isDestroyMe")
        .field<&OnscreenBlood::isSetActiveFalse>("isSetActiveFalse")
        .field<&OnscreenBlood::fadeAfterTime>("fadeAfterTime")
        .field<&OnscreenBlood::isShowMeAgainNagain>("isShowMeAgainNagain")
        .field<&OnscreenBlood::repeatAfterTime>("repeatAfterTime")
        .field<&OnscreenBlood::healthBarWidth>("healthBarWidth")
        .field<&OnscreenBlood::ArmourBarWidth>("ArmourBarWidth")
        .field<&OnscreenBlood::armourHealthText>("armourHealthText")
        .field<&OnscreenBlood::increaseHealthBtn>("increaseHealthBtn")
        .field<&OnscreenBlood::playerGetHit>("playerGetHit")
        .field<&OnscreenBlood::vestGetHit>("vestGetHit")
        .field<&OnscreenBlood::playerEffects>("playerEffects")
        .field<&OnscreenBlood::HealthSubtractFactor>("HealthSubtractFactor")
        .field<&OnscreenBlood::ArmourSubtractFactor>("ArmourSubtractFactor")
        .field<&OnscreenBlood::armourEquipped>("armourEquipped")
        .field<&OnscreenBlood::isDogAttacking>("isDogAttacking")
        .field<&OnscreenBlood::dog>("dog")
        .field<&OnscreenBlood::otherThanEnemy>("otherThanEnemy")
        .field<&OnscreenBlood::isTank>("isTank")
        .op<&OnscreenBlood::DoItAgain>("DoItAgain")
        .op<&OnscreenBlood::HealthDecreaser>("HealthDecreaser")
        .op<&OnscreenBlood::ArmourHealthDecreaser>("ArmourHealthDecreaser")
        .op<&OnscreenBlood::tankHit>("tankHit")
        .op<&OnscreenBlood::fadeIn>("fadeIn")
        .op<&OnscreenBlood::fadeOut>("fadeOut")
        .op<&OnscreenBlood::AfterMe>("AfterMe")
        .op<&OnscreenBlood::setMeActiveFalse>("setMeActiveFalse");
}

void OnscreenBlood::Start() {
    instance = this;
    lowHealthSound = world().find(objects::LowHealthSound);
    // An index outside 0..4 skips this block, and armourEquipped keeps the value the scene gave
    // it.
    if (auto armour = armourStrength(world().prefs().getInt(prefkeys::ArmourEquipped))) {
        ArmourSubtractFactor = armour->takenPerHit;
        hitsRemaining = armour->hitsCounter;
        armourEquipped = true;
    }
    // Comes after the armour lookup because DoItAgain reads armourEquipped to choose which hit to
    // queue.
    if (isShowMeAgainNagain) DoItAgain();
    showObject(playerEffects, true);
    // Overrides the strength looked up above. With the bar at zero, an armour hit takes nothing
    // from it and goes on to queue a health hit.
    if (otherThanEnemy) {
        ArmourSubtractFactor = 0.5f;
        setMeterScale(ArmourBarWidth, 0.0f);
        setText(armourHealthText, "0");
    }
}

void OnscreenBlood::OnEnable() { flash(); }

// A fresh flash at full opacity that turns round after `fadeAfterTime`.
void OnscreenBlood::flash() {
    // isFadeIn wins if both are set. It starts by fading away and AfterMe brings the picture back,
    // while isFadeOut holds the picture at its cap until AfterMe lets it fade. With neither set,
    // no AfterMe is queued.
    if (isFadeIn) fadeDir = -1;
    else if (isFadeOut) fadeDir = 1;
    else return;
    alpha = 1.0f;
    invoke("AfterMe", fadeAfterTime);
}

// Works only during a dog attack: a health hit every frame while the dog reference holds, then the
// overlay's own object is destroyed.
void OnscreenBlood::Update() {
    if (!isDogAttacking) return;
    std::ostringstream armour;
    armour << meterScale(ArmourBarWidth);
    Log::debug(armour.str());
    if (dog) HealthDecreaser();
    else gameObject().destroy();
}

void OnscreenBlood::OnGUI() {
    GUI::depth = drawDepth;
    alpha += static_cast<float>(fadeDir) * fadeSpeed * world().time().deltaTime;
    // The 0.8 cap applies after the clamp, so a flash that starts at 1.0 is never drawn stronger
    // than 0.8.
    alpha = std::min(std::clamp(alpha, 0.0f, 1.0f), 0.8f);
    GUI::color.a = alpha;
    // The fade above keeps running while armour hides the picture, so once armourEquipped clears,
    // the picture appears at the current alpha and not at a stale one.
    if (armourEquipped) return;
    const Screen& screen = world().screen();
    GUI::DrawTexture(Rect(0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)),
                     fadeOutTexture);
}

// Queues its own next round first, so the hits repeat every repeatAfterTime. The target is chosen
// now, although the hit lands half a second later. With armour on during a dog attack nothing is
// queued here, since Update deals those hits.
void OnscreenBlood::DoItAgain() {
    invoke("DoItAgain", repeatAfterTime);
    if (!armourEquipped) invoke("HealthDecreaser", 0.5f);
    else if (!isDogAttacking) invoke("ArmourHealthDecreaser", 0.5f);
}

// With a full bar, 0.25 per hit and a counter of 3, four hits leave 0.75, 0.5, 0.25 and 0, while
// the text shows 3, 2, 1 and 0. The fourth plays no vest sound and queues the first health hit,
// three seconds later.
void OnscreenBlood::ArmourHealthDecreaser() {
    const bool enemies = enemiesLeft(world()) > 0;
    if (meterScale(ArmourBarWidth) > 0.1f && enemies) {
        setMeterScale(ArmourBarWidth, meterScale(ArmourBarWidth) - ArmourSubtractFactor);
        setText(armourHealthText, std::to_string(hitsRemaining));
        --hitsRemaining;
    }
    if (meterScale(ArmourBarWidth) > 0.1f) playEffect(*this, vestGetHit);
    if (meterScale(ArmourBarWidth) < 0.1f) invoke("HealthDecreaser", 3.0f);
}

void OnscreenBlood::HealthDecreaser() {
    armourEquipped = false; // from now on the repeated hits go to health and the picture shows
    if (meterScale(healthBarWidth) < 0.5f && world().prefs().getInt(prefkeys::TotalHealthKits) > 0)
        startAttention(increaseHealthBtn);
    // Sound, flash and loss share one condition, so blood flashes here only for a hit that counts.
    // At 0.166 per hit, six hits take a full bar to about 0.004 and a seventh is refused.
    if (overlayHitLands(meterScale(healthBarWidth)) && enemiesLeft(world()) > 0) {
        playEffect(*this, playerGetHit);
        flash();
        setMeterScale(healthBarWidth, meterScale(healthBarWidth) - HealthSubtractFactor);
    }
    updateLowHealthLoop();
    // Stands outside the condition above, so the dog kills even when no enemies are left.
    if (isDogAttacking) {
        Log::debug("Coming here");
        setMeterScale(healthBarWidth, 0.0f); // the dog's attack is lethal
        hitsRemaining = 0;
        setText(armourHealthText, "0");
    }
}

// Decides both ways after each health hit, so the loop also stops once it is no longer wanted. If
// Start found no sound object, neither branch runs.
void OnscreenBlood::updateLowHealthLoop() {
    if (lowHealthSound && lowHealthLoopWanted(world(), meterScale(healthBarWidth))) {
        setAudioEnabled(lowHealthSound, true);
    } else if (lowHealthSound) {
        setAudioEnabled(lowHealthSound, false);
        Log::debug("here coming");
    }
}

// Empties both bars whatever the armour or the enemies left, and leaves the hits counter and its
// text alone.
void OnscreenBlood::tankHit() {
    setMeterScale(healthBarWidth, 0.0f);
    setMeterScale(ArmourBarWidth, 0.0f);
}

// Turns the fade that flash started. Removal waits two seconds so the reversed fade can be seen:
// from 0.8 at a fadeSpeed of 0.4, an isFadeOut picture reaches zero just then. isDestroyMe takes
// precedence over isSetActiveFalse.
void OnscreenBlood::AfterMe() {
    if (isDestroyMe) gameObject().destroy(2.0f);
    else if (isSetActiveFalse) invoke("setMeActiveFalse", 2.0f);
    if (isFadeIn) fadeDir = 1;
    else if (isFadeOut) fadeDir = -1;
}

void OnscreenBlood::setMeActiveFalse() { gameObject().setActive(false); }

} // namespace vellorin
