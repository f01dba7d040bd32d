// A helicopter's rotors: spins the top rotor about its own vertical axis and the tail rotor about its own
// x axis by fixed degrees every frame, and starts the engine sound on the helicopter's root when it first runs.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class StartHeli : public Component {
public:
    static void describe(Describe<StartHeli>& d);

    Ref<GameObject> topFan;
    Ref<GameObject> backFan;
    float speedTopFan = 0.0f;  // degrees per frame
    float speedBackFan = 0.0f; // degrees per frame
    bool activeMyRootSound = true;

    void Start() override;
    void Update() override;

private:
    enum Problem : unsigned { NoTop = 1, NoBack = 2, NoRootSound = 4 };

    void reportOnce(unsigned problem, const char* field, const char* what);

    ReportedProblems reported_;
};

} // namespace vellorin
