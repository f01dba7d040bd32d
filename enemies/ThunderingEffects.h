// Thunder over a mission: a small or a big thunder clone at one of the scene's markers, the first 7 s in and
// then again every `repeatAfter` seconds.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class ThunderingEffects : public Component {
public:
    static void describe(Describe<ThunderingEffects>& d);

    TemplateRef thunderPrefabSmall;
    TemplateRef thunderPrefabBig;
    std::vector<Ref<GameObject>> thunderPos; // spawn markers: one gives the place, another (drawn alone) the turn
    float repeatAfter = 0.0f;                // seconds between thunders

    static constexpr float firstThunderSeconds = 7.0f;

    void Start() override;
    void ThunderCall();

private:
    GameObject* randomMarker();
};

} // namespace vellorin
