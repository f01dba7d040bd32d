// The first scene of the game: the privacy consent on the first run, then, four seconds after consent
// (or after start when consent was given before), the main menu loads in the background while the
// loading animation plays. Consent is remembered in the saved preferences.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

struct AsyncOperation;

class SplashScreen : public Component {
public:
    static void describe(Describe<SplashScreen>& d);

    Ref<GameObject> policypanel;  // the consent panel: accept, decline and the policy link
    Ref<GameObject> loadingstart; // the loading animation, held still while the panel is up
    std::string policyURL;        // the privacy policy page, set in the scene
    std::shared_ptr<const AsyncOperation> asyncvar; // the menu load, once started

    void Start() override;

    void accept();
    void decline();
    void policylink();
    void LoadMainMenu();
    void LoadLevel(std::string name);

private:
    void holdLoadingAnimation(bool held);
};

} // namespace vellorin
