// The controls screen, over the main menu's settings or the pause menu: the keys of every action, each of
// which can be changed (press its key button, then the new key; Escape keeps the old one) and all reset; what
// the mouse does and how fast it aims; what a game controller does and whether one is plugged in. The screen
// is built under this component's canvas when it first runs and opened by the "Open" operation; its back
// button and the back key close it.
#pragma once

#include <array>
#include <optional>

#include "core/ControlSettings.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Text;
class World;

class ControlsScreen : public Component {
public:
    static void describe(Describe<ControlsScreen>& d);
    // The scene's controls screen, if it has one.
    static ControlsScreen* find(World& world);

    Ref<GameObject> hideWhileOpen; // the panel it opens from, hidden meanwhile; may be empty

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Open();
    void Close();
    void ResetKeys();
    // Waits for the next key, which then does `action`.
    void listenFor(ControlAction action);

    bool isOpen() const;
    std::optional<ControlAction> listening() const { return listening_; }

private:
    void build();
    void buildKeys(GameObject& panel);
    void buildMouseAndPad(GameObject& panel);
    void takeKey();
    void refresh();

    Ref<GameObject> panel_;
    std::array<Ref<Text>, controlActionCount> keyTexts_;
    Ref<Text> padStatus_;
    std::optional<ControlAction> listening_;
    bool swallowBack_ = false; // the back key that stopped a listen does not close the screen too
};

} // namespace vellorin
