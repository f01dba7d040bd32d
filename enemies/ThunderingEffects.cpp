// Markers that are gone are skipped. Without any marker the thunder stops, and a repeat time that would clone
// a thunder every frame ends it after this one; both with a line naming the object.
#include "enemies/ThunderingEffects.h"

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

void ThunderingEffects::describe(Describe<ThunderingEffects>& d) {
    d.field<&ThunderingEffects::thunderPrefabSmall>("thunderPrefabSmall")
        .field<&ThunderingEffects::thunderPrefabBig>("thunderPrefabBig")
        .field<&ThunderingEffects::thunderPos>("thunderPos")
        .field<&ThunderingEffects::repeatAfter>("repeatAfter")
        .op<&ThunderingEffects::ThunderCall>("ThunderCall");
}

void ThunderingEffects::Start() { invoke("ThunderCall", firstThunderSeconds); }

GameObject* ThunderingEffects::randomMarker() {
    std::vector<GameObject*> live;
    for (const Ref<GameObject>& marker : thunderPos)
        if (marker) live.push_back(marker.get());
    if (live.empty()) return nullptr;
    return live[static_cast<std::size_t>(world().random().range(0, static_cast<int>(live.size())))];
}

void ThunderingEffects::ThunderCall() {
    const std::string where = "ThunderingEffects on \"" + gameObject().name() + "\": ";
    GameObject* place = randomMarker();
    GameObject* turn = randomMarker();
    if (!place || !turn) {
        Log::warning(where + "field \"thunderPos\" has no marker; the thunder stops");
        return;
    }
    const TemplateRef& thunder = world().random().range(0, 2) == 0 ? thunderPrefabSmall : thunderPrefabBig;
    if (thunder)
        SceneManager::of(world()).templates().instantiate(world(), thunder, place->transform().position(),
                                                          turn->transform().rotation());
    else
        Log::warning(where + "a thunder template field is not set");
    if (repeatAfter > 0.0f) invoke("ThunderCall", repeatAfter);
    else Log::warning(where + "field \"repeatAfter\" must be above 0; no more thunder after this one");
}

} // namespace vellorin
