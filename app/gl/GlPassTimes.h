// Where a frame's drawing time goes, pass by pass: the shadow map, the cameras' scenes, their image effects, the
// interface (canvases, GUI and the on-demand layer laid over them) and handing the picture to the window.
// GL works behind the calls that feed it, so a pass's time is only its own when the GPU is waited for at its end;
// benchmarks switch that on, the game leaves it off.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace vellorin {

enum class GlPass { Shadow, Scene, Effects, Interface, Present };

class GlPassTimes {
public:
    static constexpr std::size_t count = 5;

    // Adds the time from its making to its end to one pass.
    class Scope {
    public:
        Scope(GlPassTimes& times, GlPass pass);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GlPassTimes& times_;
        GlPass pass_;
        std::chrono::steady_clock::time_point start_;
    };

    Scope measure(GlPass pass) { return Scope(*this, pass); }
    void setWaitEachPass(bool wait) { waitEachPass_ = wait; }
    // Seconds spent in `pass` since the backend was made.
    double seconds(GlPass pass) const { return seconds_[static_cast<std::size_t>(pass)]; }

private:
    std::array<double, count> seconds_{};
    bool waitEachPass_ = false;
};

} // namespace vellorin
