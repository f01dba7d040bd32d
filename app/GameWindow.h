// The game's window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy), resizable, aware of
// high-density screens (the engine gets the drawable's pixels and density), full screen on F11, game
// controllers opened as they are plugged in.
// A hidden window serves screenshots and benchmarks; with no display at all those may draw off screen.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/base/Screen.h"

struct SDL_Window;

namespace vellorin {

class GlTarget;

class GameWindow {
public:
    struct Options {
        std::string title = "Vellorin";
        int width = 1280;
        int height = 720;
        bool hidden = false;
        // Without a display, draw into an off-screen surface instead of giving up (screenshots, benchmarks).
        bool offscreenWithoutDisplay = false;
    };

    // Why no window can be shown here, in one line; none when a display seems to be there.
    static std::optional<std::string> missingDisplay();
    // Null with `error` set (one line) when SDL, the display or OpenGL 3.3 is not to be had.
    static std::unique_ptr<GameWindow> open(const Options& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The drawable in pixels and its density.
    Screen screen() const;
    // The window in the system's points, which mouse events use.
    glm::ivec2 windowSize() const;
    std::string renderer() const;
    // While held the pointer is hidden and the mouse reports only its movements (aiming).
    void holdMouse(bool held);
    // Full screen at the desktop's own resolution, or back to the window.
    void setFullscreen(bool full);
    bool fullscreen() const;
    // The window's icon, from a PNG; false with `error` set when the picture cannot be read.
    bool setIcon(const std::filesystem::path& png, std::string& error);
    bool vsync() const { return vsync_; }
    // Copies `frame` to the window and swaps.
    void show(const GlTarget& frame);
    // Shows what was drawn into the window's own framebuffer.
    void swap();
    SDL_Window* sdl() const { return window_; }

private:
    GameWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool gamepads_ = false;
    bool mouseHeld_ = false;
};

} // namespace vellorin
