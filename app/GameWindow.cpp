/*
 * Owns the SDL window and its OpenGL context, from choosing a video driver to presenting finished
 * frames. Opening goes through steps that can each fail, and the half-built object cleans up after
 * itself through its destructor. Sizes come in two units, window units for the pointer and
 * drawable pixels for the picture. The remaining calls pass the game's wishes on to SDL and need
 * an opened window.
 */
#include "app/GameWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/gl/GlTarget.h"
#include "engine/render/Texture2D.h"

namespace vellorin {
namespace {

// A variable that is set but empty counts as not set.
bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool headlessDriver() {
    // SDL gives null while no video driver is running, which a string_view must not be built from.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return driver == "offscreen" || driver == "dummy";
}

} // namespace

std::optional<std::string> GameWindow::missingDisplay() {
    // A driver named through SDL_VIDEODRIVER is let through here even without a display; open
    // checks what it turned out to be.
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return std::nullopt;
    return "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

std::unique_ptr<GameWindow> GameWindow::open(const Options& options, std::string& error) {
    const std::optional<std::string> missing = missingDisplay();
    if (missing && !options.offscreenWithoutDisplay) {
        error = *missing;
        return nullptr;
    }
    // Hints for the driver must be set before the video subsystem starts, because the driver is
    // chosen there.
    if (missing) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touches arrive once, as touches
    // Keeps a full-screen window in place when the focus goes to another one, for instance on a
    // second monitor.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys this object, which undoes just the steps that
    // succeeded. The private constructor rules out make_unique.
    std::unique_ptr<GameWindow> window(new GameWindow());
    // Without controller support the game still plays by mouse, keys and touch.
    window->gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // The driver is known only after the start of the video subsystem, so this catches cases the
    // environment check let through, such as SDL_VIDEODRIVER=dummy.
    if (headlessDriver() && !options.offscreenWithoutDisplay) {
        error = "there is no display to open a window on (only the off-screen video driver is available)";
        return nullptr;
    }
    // These attributes have to be set before the window is created, as they influence the pixel
    // format it gets.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24); // a shown window's frames are drawn straight into it
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // The version comes as major times ten plus minor, so 33 is 3.3. It needs a current context,
    // which SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this system offers " + std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        return nullptr;
    }
    // Tries adaptive sync first (-1), then ordinary sync (1). If both are refused the flag is
    // false and the windowed loop does its own pacing.
    window->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return window;
}

GameWindow::~GameWindow() {
    // The context goes before its window, and both before the video subsystem. The checks cover a
    // window whose opening stopped halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit(); // the last one out also lets go of SDL's own state
}

Screen GameWindow::screen() const {
    Screen s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    const glm::ivec2 points = windowSize();
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Asks for the horizontal density only. In the fallback, a drawable 2560 wide in a window of
    // 1280 units gives 96 * 2 = 192.
    if (display >= 0 && SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi > 0.0f) {
        s.dpi = dpi;
    } else {
        // No figure from the system: a desktop's usual density, times the drawable's scale on dense screens.
        s.dpi = 96.0f * (points.x > 0 ? static_cast<float>(s.width) / static_cast<float>(points.x) : 1.0f);
    }
    return s;
}

glm::ivec2 GameWindow::windowSize() const {
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

std::string GameWindow::renderer() const {
    const auto* name = glGetString(GL_RENDERER);
    const auto* version = glGetString(GL_VERSION);
    return std::string(name ? reinterpret_cast<const char*>(name) : "?") + ", OpenGL " +
           (version ? reinterpret_cast<const char*>(version) : "?");
}

// This flag is made of more than one bit, so the test is also true for a window in SDL's other
// full-screen mode.
bool GameWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void GameWindow::setFullscreen(bool full) {
    // Skipped when the mode already fits, because the settings pass the value on with every change
    // of any setting.
    if (full != fullscreen()) SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GameWindow::setIcon(const std::filesystem::path& png, std::string& error) {
    const std::shared_ptr<Texture2D> picture = Texture2D::loadPng(png, error);
    if (!picture) return false;
    // The picture keeps its bottom row first; a window icon starts at the top.
    const int width = picture->width(), height = picture->height();
    // Four bytes a pixel. Row y is copied to row height - 1 - y, so in a picture 128 high row 0
    // lands in row 127.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> topDown(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(picture->pixels().begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    // The surface uses the vector's memory without copying it, so the vector must live until the
    // surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), width, height, 32, static_cast<int>(row),
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = "cannot make the window icon from '" + png.string() + "': " + SDL_GetError();
        return false;
    }
    SDL_SetWindowIcon(window_, surface); // SDL keeps its own copy
    SDL_FreeSurface(surface);
    return true;
}

void GameWindow::holdMouse(bool held) {
    // The loop calls this every frame; only a change is passed on to SDL.
    if (held == mouseHeld_) return;
    mouseHeld_ = held;
    SDL_SetRelativeMouseMode(held ? SDL_TRUE : SDL_FALSE);
}

void GameWindow::show(const GlTarget& frame) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit is clipped by the scissor test, so one left on by the drawing would cut the picture.
    // The framebuffer bindings and this state are not restored afterwards.
    glDisable(GL_SCISSOR_TEST);
    // Equal sizes are copied pixel for pixel; after a resize the old frame is stretched to the new
    // size with smoothing.
    const bool sameSize = width == frame.width() && height == frame.height();
    glBlitFramebuffer(0, 0, frame.width(), frame.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    swap();
}

void GameWindow::swap() { SDL_GL_SwapWindow(window_); }

} // namespace vellorin
