// The small guarded switches game code applies to scene objects: show or hide, a HUD meter's horizontal
// scale, a text, an object's audio source on or off, a hit sound, a button's attention animation, the count
// of enemies still standing and when the low-health heartbeat plays. Each does nothing when its target is missing.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Component;
class GameObject;
class Text;
class World;

void showObject(const Ref<GameObject>& object, bool visible);

// A meter (health, armour) is its bar's horizontal scale, 0 empty to 1 full; a missing bar reads 0.
float meterScale(const Ref<GameObject>& bar);
void setMeterScale(const Ref<GameObject>& bar, float value);

void setText(const Ref<Text>& text, const std::string& value);

void setAudioEnabled(GameObject* object, bool enabled);
inline void setAudioEnabled(const Ref<GameObject>& object, bool enabled) { setAudioEnabled(object.get(), enabled); }

// Plays `clip` once at volume scale 2 on the component's own audio source, only while sound is on.
void playEffect(Component& self, const AudioClipPtr& clip);

// The health-kit button's attention animation (its default clip).
void startAttention(const Ref<GameObject>& button);
void stopAttention(const Ref<GameObject>& button);

// Active objects tagged "EnemyRoot".
int enemiesLeft(const World& world);

// The low-health heartbeat is a sound effect that belongs to a low health bar while enemies still stand: it
// plays exactly when `health` is below 0.35, "SoundOn" is "True" and an "EnemyRoot" object is active.
bool lowHealthLoopWanted(const World& world, float health);

} // namespace vellorin
