/*
 * Brings sound, drawing and window in line with the player's stored settings by comparing the
 * store with what was last applied. Writers, such as the full-screen toggle here, change only the
 * store, and the next apply does the rest.
 */
#include "app/DesktopSettings.h"

#include "app/GameWindow.h"
#include "app/gl/GlRenderBackend.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

DesktopSettings::DesktopSettings(World& world, GlRenderBackend& drawing, GameWindow* window)
    : world_(world), drawing_(drawing), window_(window) {}

void DesktopSettings::apply() {
    if (!world_.hasPrefs()) return;
    const PlayerSettings settings = PlayerSettings::read(world_.prefs());
    // The empty optional equals no settings, so the first call always goes through. After a change
    // the whole set is passed on, including values that stayed the same.
    if (applied_ == settings) return;
    AudioSystem::of(world_).setChannelVolumes(PlayerSettings::loudness(settings.effectsVolume),
                                              PlayerSettings::loudness(settings.musicVolume));
    drawing_.setQuality(qualityFor(settings));
    if (window_) window_->setFullscreen(settings.fullScreen);
    applied_ = settings;
}

GlQuality DesktopSettings::qualityFor(const PlayerSettings& settings) {
    GlQuality quality;
    switch (settings.shadows) {
    case ShadowQuality::Off: quality.shadowMapSize = 0; break;
    case ShadowQuality::Low: quality.shadowMapSize = lowShadowMapSize; break;
    case ShadowQuality::High: quality.shadowMapSize = GlShadowMap::defaultSize; break;
    }
    quality.adaptive = settings.resolutionScale == PlayerSettings::autoResolution;
    // The stored scale is a percentage, so 75 becomes 0.75. In adaptive mode the default of
    // GlQuality is left in place.
    if (!quality.adaptive) quality.renderScale = static_cast<float>(settings.resolutionScale) / 100.0f;
    return quality;
}

void DesktopSettings::toggleFullScreen(Prefs& prefs) {
    const bool full = PlayerSettings::read(prefs).fullScreen;
    prefs.setString(prefkeys::FullScreen, full ? prefkeys::False : prefkeys::True);
}

} // namespace vellorin
