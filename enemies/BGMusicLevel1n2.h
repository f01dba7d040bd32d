// The menu music: one object kept across scene loads that plays in the store and the old main menu, and
// switches itself off for good anywhere else or once music is turned off.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class BGMusicLevel1n2 : public Component {
public:
    static void describe(Describe<BGMusicLevel1n2>&) {}

    void Awake() override;
    void Update() override;

private:
    bool inMusicScene() const;
};

} // namespace vellorin
