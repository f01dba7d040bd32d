// A scene asset kept across scene loads and shown again in the mission it serves: the first kind in
// "Level1", the second in "MEP_Scene_02_Autumn". The other kinds are kept but never switched on.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

enum class ReusableAction {
    ReusableInLevel1,
    ReusableInLevel2,
    ReusableInLevel3,
    ReusableInLevel4,
    ReusableInLevel5,
    ReusableInLevel6,
    ReusableInLevel7,
    ReusableInLevel8,
};

class ReusableAsset : public Component {
public:
    static void describe(Describe<ReusableAsset>& d);

    ReusableAction action = ReusableAction::ReusableInLevel1;

    void Awake() override;
    // Switches the object on when the scene now showing is the one its `action` names.
    void showIfItsScene();
};

template <>
struct FieldCodec<ReusableAction> {
    static const char* typeName();
    // A name ("ReusableInLevel3") or its number (0 ... 7).
    static bool decode(const nlohmann::json& value, ReusableAction& out, FieldContext& ctx);
    static void encode(const ReusableAction& in, nlohmann::json& out);
};

} // namespace vellorin
