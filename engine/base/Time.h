// Frame time, the game clock and the physics step. The game clock advances by frame time × time scale,
// so a time scale of 0 stops it (and with it delayed calls and physics).
#pragma once

#include <cstdint>

namespace vellorin {

// Headless runs, tools and benches step the world at the display rate the game is tuned for.
inline constexpr float tunedFrameSeconds = 1.0f / 60.0f;

struct Time {
    double time = 0.0;               // game clock, seconds
    float deltaTime = 0.0f;          // this frame's game-clock step
    float unscaledDeltaTime = 0.0f;  // this frame's real step
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;    // physics step; the game sets 0.001 .. 0.02 at run time
    float maximumDeltaTime = 1.0f / 3.0f; // a longer frame is simulated as this long (no physics spiral)
    std::uint64_t frameCount = 0;
};

} // namespace vellorin
