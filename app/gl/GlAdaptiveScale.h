// The share of the frame's width and height the 3D view is drawn at when its resolution follows the frame rate
// (the "Auto" resolution): a software rasterizer spends its time shading pixels, so fewer of them is what holds a
// weak machine at its frame rate. The scale drops at once when frames run over the budget, by as much as their
// time says, and climbs back while frames have room to spare. The interface is always drawn at the full size.
//
// The time a frame takes is taken to go with the pixels shaded, the square of the scale. Part of it does not (the
// game itself, the interface), so a drop asks too little and a frame still over drops it again, while a climb never
// overshoots what it aims for.
#pragma once

namespace vellorin {

class GlAdaptiveScale {
public:
    static constexpr double budgetSeconds = 1.0 / 30.0;
    // What a drop aims for, so the next frames land under the budget with room for the odd slower one.
    static constexpr double aimSeconds = 0.85 * budgetSeconds;
    // `calmFrames` frames in a row within the budget and this quick on average climb towards it: a step at
    // least, and as far as their time allows.
    static constexpr double roomySeconds = 0.7 * budgetSeconds;
    static constexpr int calmFrames = 15;
    // A frame this slow drops the scale on its own; one just over the budget needs a second one after it.
    static constexpr double farOverSeconds = 1.5 * budgetSeconds;
    // Longer than this is a stall (a scene loading, the window away), not what drawing costs: the scale starts
    // again from full, and the next few frames, which upload what the new scene shows, are left aside.
    static constexpr double stallSeconds = 0.25;
    static constexpr int settleFrames = 10;
    static constexpr float lowest = 0.5f, step = 0.05f;

    float scale() const { return scale_; }
    // The time from the start of the last frame to the start of this one.
    void frameTook(double seconds);

private:
    void drop(double seconds);
    void climb(double meanSeconds);
    void startCalm();

    float scale_ = 1.0f;
    int settling_ = settleFrames;
    int overFrames_ = 0;
    int calm_ = 0;            // frames within the budget since the scale last moved or a frame ran over
    double calmSeconds_ = 0.0; // their time
};

} // namespace vellorin
