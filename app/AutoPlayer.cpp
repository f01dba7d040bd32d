/*
 * Turns passing time into key, wheel and mouse events on the shared controls, repeating one script
 * each period. An update plays the span after the last time reached, up to and including the new
 * one, and due decides whether a scripted time falls in it, so spans that meet never send an event
 * twice. last_ moves on only after the moments and both drags have read it.
 */
#include "app/AutoPlayer.h"

#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "app/DesktopControls.h"

namespace vellorin {
namespace {

struct Moment {
    enum class Kind { Fire, Wheel } kind;
    double at;
    float notches = 0.0f;
};

// The release is an event of its own, so the press at 1.4 s is let go at 1.5 s.
constexpr double keyHold = 0.1;

constexpr std::array<Moment, 5> moments{{
    {Moment::Kind::Fire, 1.4},
    {Moment::Kind::Wheel, 2.0, 6.0f},
    {Moment::Kind::Fire, 3.6},
    {Moment::Kind::Wheel, 5.0, -6.0f},
    {Moment::Kind::Fire, 5.6},
}};

// Whether `at` (seconds into a round) falls in (from, to], in any round.
bool due(double at, double from, double to) {
    // From 7.9 to 9.5 with `at` 1.4, round 0 gives 1.4, too early, and round 1 gives 9.4, which is
    // due.
    const double first = std::floor(from / AutoPlayer::period);
    for (double round = first; round * AutoPlayer::period + at <= to; ++round) {
        const double t = round * AutoPlayer::period + at;
        if (t > from) return true;
    }
    return false;
}

} // namespace

void AutoPlayer::update(double seconds, const Screen& screen) {
    screen_ = screen;
    // last_ starts below zero, so a first call at 0 still counts as progress.
    if (seconds <= last_) return;
    playMoments(last_, seconds);
    drag({0.2, 1.0, {0.62f, 0.45f}, {0.5f, 0.48f}}, last_, seconds);
    drag({2.4, 3.4, {0.5f, 0.5f}, {0.56f, 0.5f}}, last_, seconds);
    last_ = seconds;
}

void AutoPlayer::playMoments(double from, double to) {
    for (const Moment& m : moments) {
        if (m.kind == Moment::Kind::Wheel) {
            if (due(m.at, from, to)) controls_.wheel(m.notches);
            continue;
        }
        if (due(m.at, from, to)) controls_.key(KeyCode::Space, true);
        if (due(m.at + keyHold, from, to)) controls_.key(KeyCode::Space, false);
    }
}

// Down at the start, following the line while it lasts, up at the end.
void AutoPlayer::drag(const Drag& d, double before, double now) {
    const glm::vec2 size(static_cast<float>(screen_.width), static_cast<float>(screen_.height));
    const auto at = [&](double t) { return glm::mix(d.from, d.to, static_cast<float>(glm::clamp(t, 0.0, 1.0))) * size; };
    if (due(d.start, before, now)) controls_.mouseButton(0, true, d.from * size);
    const double local = std::fmod(now, period);
    if (local > d.start && local < d.end) controls_.mouseMove(at((local - d.start) / (d.end - d.start)));
    if (due(d.end, before, now)) controls_.mouseButton(0, false, d.to * size);
}

} // namespace vellorin
