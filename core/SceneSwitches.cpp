// Guarded switches on scene objects, shared by the mission controller and the hitting components.
#include "core/SceneSwitches.h"

#include "core/PrefKeys.h"
#include "core/SceneVocabulary.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/World.h"
#include "engine/ui/Text.h"

namespace vellorin {

void showObject(const Ref<GameObject>& object, bool visible) {
    if (object) object->setActive(visible);
}

float meterScale(const Ref<GameObject>& bar) { return bar ? bar->transform().localScale().x : 0.0f; }

void setMeterScale(const Ref<GameObject>& bar, float value) {
    if (!bar) return;
    // The whole scale is read and written back so that the bar keeps its height and depth. The
    // value is not clamped here, so callers keep it within 0 to 1.
    glm::vec3 scale = bar->transform().localScale();
    scale.x = value;
    bar->transform().setLocalScale(scale);
}

void setText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void setAudioEnabled(GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* source = object->getComponent<AudioSource>()) source->setEnabled(enabled);
}

void playEffect(Component& self, const AudioClipPtr& clip) {
    // hasPrefs is asked before prefs is used, since a world may have none; the effect then stays
    // silent.
    if (!clip || !self.world().hasPrefs() || !soundOn(self.world().prefs())) return;
    // A source switched off, for example through setAudioEnabled, or on an inactive object plays
    // nothing.
    if (auto* source = self.getComponent<AudioSource>(); source && source->isActiveAndEnabled())
        source->PlayOneShot(clip, 2.0f);
}

void startAttention(const Ref<GameObject>& button) {
    if (!button) return;
    if (auto* animation = button->getComponent<Animation>()) animation->Play();
}

void stopAttention(const Ref<GameObject>& button) {
    if (!button) return;
    if (auto* animation = button->getComponent<Animation>()) animation->Stop();
}

int enemiesLeft(const World& world) { return world.countWithTag(tags::EnemyRoot); }

bool lowHealthLoopWanted(const World& world, float health) {
    constexpr float lowHealth = 0.35f;
    // Exactly 0.35 does not count as low, 0.34 does. A missing bar, which meterScale reads as 0,
    // counts as low too. The enemy count stands last, so it is taken only when the other
    // conditions hold.
    return health < lowHealth && world.hasPrefs() && soundOn(world.prefs()) && enemiesLeft(world) > 0;
}

} // namespace vellorin
