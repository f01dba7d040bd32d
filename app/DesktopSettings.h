// The player's stored sound and picture settings (core/PlayerSettings.h), carried to this desktop: the volumes to
// the sound, full screen to the window, shadows and the resolution scale to the drawing. It looks at the store
// every frame, so a change from the settings panel or F11 takes effect at once, and the stored value is there
// again at the next start. A hidden window (screenshots) is never made full screen.
#pragma once

#include <optional>

#include "app/gl/GlQuality.h"
#include "core/PlayerSettings.h"

namespace vellorin {

class GameWindow;
class GlRenderBackend;
class Prefs;
class World;

class DesktopSettings {
public:
    // Low shadows draw a picture of this many texels a side; high ones the drawing's default.
    static constexpr int lowShadowMapSize = 1024;

    // `window` is null when the window is not the player's to resize.
    DesktopSettings(World& world, GlRenderBackend& drawing, GameWindow* window);

    // Carries what changed in the store since the last call (everything, the first time).
    void apply();

    static GlQuality qualityFor(const PlayerSettings& settings);
    // F11: flips the stored setting, which the next apply carries to the window.
    static void toggleFullScreen(Prefs& prefs);

private:
    World& world_;
    GlRenderBackend& drawing_;
    GameWindow* window_;
    std::optional<PlayerSettings> applied_;
};

} // namespace vellorin
