/*
 * Brings up a window and a font, builds the world on top of them, and connects the two by plugging
 * drawing, font metrics and texture sizes into the world's systems. Failures on the way become a
 * message and a null session. The world only borrows the window through these plugs, so teardown
 * pulls them out first and lets the members go afterwards, in reverse order of declaration.
 */
#include "app/DesktopSession.h"

#include <stdexcept>

#include "app/StartUp.h"
#include "app/gl/GlRenderBackend.h"
#include "app/text/TrueTypeFont.h"
#include "engine/base/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace vellorin {

std::unique_ptr<DesktopSession> DesktopSession::start(const CommandLine& line, const GameWindow::Options& options,
                                                      std::ostream& err) {
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::open(options, error);
    if (!window) {
        err << "vellorin: " << error << "; try --headless --scene NAME\n";
        return nullptr;
    }
    std::shared_ptr<const TrueTypeFont> font = TrueTypeFont::load(fontFile, error);
    if (!font) {
        err << "vellorin: " << error << " (it comes with the Debian package fonts-dejavu-core); try --headless --scene NAME\n";
        return nullptr;
    }
    try {
        // The constructor is private, hence the plain new. If it throws, the members already built
        // are destroyed in reverse order, the world before the window.
        return std::unique_ptr<DesktopSession>(new DesktopSession(std::move(window), std::move(font), line, !options.hidden));
    } catch (const ContentError& e) {
        err << e.what() << "\n";
    } catch (const std::runtime_error& e) {
        err << "vellorin: cannot draw with this OpenGL: " << e.what() << "\n";
    }
    return nullptr;
}

DesktopSession::DesktopSession(std::unique_ptr<GameWindow> window, std::shared_ptr<const TrueTypeFont> font,
                               const CommandLine& line, bool showFrames)
    : window_(std::move(window)), font_(std::move(font)), prefs_(openPrefs(line)), world_(line.seed) {
    // The world keeps a pointer, which stays valid because the store is declared before the world
    // and so is destroyed after it.
    world_.setPrefs(&prefs_);
    // Done before startUp so that the start-up code already finds the window's real size in the
    // world.
    updateScreen();
    scenes_ = &startUp(world_, line);
    showIcon();
    openAnalytics(world_, line);
    GlRenderBackend::Presenter presenter;
    // A hidden run leaves the presenter empty. The lambda holds a plain pointer to the window,
    // which outlives the backend.
    if (showFrames) presenter = [shown = window_.get()] { shown->swap(); };
    auto backend = std::make_unique<GlRenderBackend>(world_, font_, std::move(presenter));
    // Kept before ownership moves to the render system; it is valid until the destructor removes
    // the backend.
    backend_ = backend.get();
    RenderSystem::of(world_).setBackend(std::move(backend));
    UiSystem& ui = UiSystem::of(world_);
    ui.setFontMetrics(std::make_unique<TrueTypeFontMetrics>(font_));
    ui.setTextureSizes([drawing = backend_](std::string_view name) { return drawing->textures().size(name); });
    controls_ = std::make_unique<DesktopControls>(world_);
    settings_ = std::make_unique<DesktopSettings>(world_, *backend_, showFrames ? window_.get() : nullptr);
    settings_->apply();
}

// The backends use GL and SDL, which go with the window: they leave before the world does.
DesktopSession::~DesktopSession() {
    // The settings hold a reference to the drawing backend, and the texture-size callback below
    // holds a pointer to it, so both go before the backend does.
    settings_.reset();
    controls_.reset();
    UiSystem::of(world_).setTextureSizes(nullptr);
    RenderSystem::of(world_).setBackend(nullptr);
    AudioSystem::of(world_).setBackend(nullptr);
}

// The icon ships with the content; content made for tests carries none, and the window then keeps the system's.
void DesktopSession::showIcon() {
    const std::filesystem::path icon = scenes_->contentRoot() / iconFile;
    std::error_code ignored;
    // With the error code this check does not throw for an unreadable path.
    if (!std::filesystem::exists(icon, ignored)) return;
    std::string error;
    if (!window_->setIcon(icon, error)) Log::warning(error);
}

void DesktopSession::updateScreen() { world_.screen() = window_->screen(); }

} // namespace vellorin
