// The asset looks at the scene when it appears and again after every later load, through a small service
// that keeps handles to every reusable asset (an inactive object gets no frames of its own to look with).
#include "enemies/ReusableAsset.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SceneVocabulary.h"
#include "engine/base/Service.h"
#include "engine/base/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EnumNames.h"

namespace vellorin {

namespace {

// Indexed by the enum's value, so the order and the count must match ReusableAction; decode also
// takes its upper limit from this size.
constexpr std::array<std::string_view, 8> actionNames{
    "ReusableInLevel1", "ReusableInLevel2", "ReusableInLevel3", "ReusableInLevel4",
    "ReusableInLevel5", "ReusableInLevel6", "ReusableInLevel7", "ReusableInLevel8"};

constexpr const char* secondLevelScene = "MEP_Scene_02_Autumn";

// Carries scene loads to assets that are switched off. It holds Ref handles rather than owning the
// assets, so an asset may be destroyed while still listed.
class ReusableAssets : public Service {
public:
    // Creates the service on first use, so each world gets one list that its assets share.
    static ReusableAssets& of(World& world) {
        if (auto* existing = world.service<ReusableAssets>()) return *existing;
        return world.addService(std::make_unique<ReusableAssets>());
    }
    void add(ReusableAsset& asset) { assets_.emplace_back(&asset); }
    void sceneLoaded(World&) override {
        // Dead handles go first because the loop below dereferences each entry without a test.
        std::erase_if(assets_, [](const Ref<ReusableAsset>& a) { return !a; });
        for (const Ref<ReusableAsset>& asset : assets_) asset->showIfItsScene();
    }

private:
    std::vector<Ref<ReusableAsset>> assets_;
};

// A null result means the kind has no scene, and showIfItsScene then leaves the object as it is.
const char* sceneOf(ReusableAction action) {
    switch (action) {
    case ReusableAction::ReusableInLevel1: return scenes::Level1;
    case ReusableAction::ReusableInLevel2: return secondLevelScene;
    default: return nullptr;
    }
}

} // namespace

void ReusableAsset::describe(Describe<ReusableAsset>& d) { d.field<&ReusableAsset::action>("action"); }

// The service reports only later loads, so the scene the asset appears in is checked here
// directly.
void ReusableAsset::Awake() {
    world().dontDestroyOnLoad(gameObject());
    ReusableAssets::of(world()).add(*this);
    showIfItsScene();
}

// Only ever switches on; a scene that does not match leaves the object's state unchanged.
void ReusableAsset::showIfItsScene() {
    const char* scene = sceneOf(action);
    if (scene && SceneManager::of(world()).activeSceneName() == scene) gameObject().setActive(true);
}

const char* FieldCodec<ReusableAction>::typeName() { return "ReusableInLevel1 ... ReusableInLevel8 or 0 ... 7"; }

bool FieldCodec<ReusableAction>::decode(const nlohmann::json& value, ReusableAction& out, FieldContext& ctx) {
    if (value.is_number_integer()) {
        // Read as a wide integer and range-checked before the cast, so no value outside the enum
        // gets through: 2 gives ReusableInLevel3, while -1 and 8 fail and leave out untouched.
        const auto index = value.get<long long>();
        if (index >= 0 && index < static_cast<long long>(actionNames.size()))
            return out = static_cast<ReusableAction>(index), true;
        ctx.fail("expected 0 ... 7");
        return false;
    }
    return enum_names::decode(value, out, ctx, actionNames);
}

void FieldCodec<ReusableAction>::encode(const ReusableAction& in, nlohmann::json& out) {
    enum_names::encode(in, out, actionNames);
}

} // namespace vellorin
