// The first-play switch of a mission scene: until the in-game help has been completed once (the saved
// "FirstTime" key exists), it shows its `checker` object for two seconds and then removes itself;
// afterwards it removes itself at once and `checker` never shows.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class FirstTimeChecker : public Component {
public:
    static void describe(Describe<FirstTimeChecker>& d);

    Ref<GameObject> checker;

    void Start() override;
    void DestroyMe();
};

} // namespace vellorin
