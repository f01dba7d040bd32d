// What a run with a real screen holds, in the order it must be built and torn down: the window and its GL
// context outlive the world, whose drawing backend, font metrics and sound are plugged in here and unplugged before
// the world goes.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "app/DesktopControls.h"
#include "app/DesktopSettings.h"
#include "app/GameWindow.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

class GlRenderBackend;
class SceneManager;
class TrueTypeFont;

class DesktopSession {
public:
    // The font the interface is drawn with, from the Debian package fonts-dejavu-core.
    static constexpr const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The window's icon, in the content folder.
    static constexpr const char* iconFile = "icons/vellorin-128.png";

    // Opens the window and starts the world; null with one line on `err` (naming --headless) when it cannot.
    static std::unique_ptr<DesktopSession> start(const CommandLine& line, const GameWindow::Options& options,
                                                 std::ostream& err);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    GameWindow& window() { return *window_; }
    World& world() { return world_; }
    SceneManager& scenes() { return *scenes_; }
    GlRenderBackend& backend() { return *backend_; }
    DesktopControls& controls() { return *controls_; }
    const TrueTypeFont& font() const { return *font_; }
    // Takes the window's current size and density.
    void updateScreen();
    // Carries the stored sound and picture settings to the sound, the window and the drawing; once a frame.
    void applySettings() { settings_->apply(); }

private:
    DesktopSession(std::unique_ptr<GameWindow> window, std::shared_ptr<const TrueTypeFont> font,
                   const CommandLine& line, bool showFrames);
    void showIcon();

    std::unique_ptr<GameWindow> window_;
    std::shared_ptr<const TrueTypeFont> font_;
    Prefs prefs_;
    World world_;
    SceneManager* scenes_ = nullptr;
    GlRenderBackend* backend_ = nullptr;
    std::unique_ptr<DesktopControls> controls_;
    std::unique_ptr<DesktopSettings> settings_;
};

} // namespace vellorin
