// Scripted input: a small text format of timed events and the player that feeds them to the Input service
// at their frames, so a headless run (fixed frame time) can be driven and repeated exactly.
//
// One event per line, '#' starts a comment, names with spaces go in double quotes:
//
//     at 0.5   tap 640 360                    # touch down, lifted on the next frame (finger 0)
//     at 1     tap "Play Button" finger 1      # the centre of a UI element, found by object name
//     at 2     drag 100 100 to 400 100 over 0.5
//     frame 90 touch down 0 100 200            # raw touch: down/move/up FINGER PLACE, cancel FINGER
//     frame 91 mouse down 0 100 200            # mouse: down/up BUTTON PLACE, move PLACE
//     frame 92 scroll -1
//     at 3     key Escape                      # pressed, released on the next frame
//     at 3     key down W                      # or held: key down KEY ... key up KEY
//     at 4     wait "Next Button"              # holds back later "at" events until it is on screen
//
// "at T" is real seconds since the script started (it runs on while the game clock is stopped), "frame N"
// counts frames from the script's first one (0). A PLACE is "X Y" in screen pixels, origin bottom left, or
// the name of a UI element, or else of an object in the 3D view (tapped where the main camera shows its origin).
// A wait lets a script follow screens whose timing it cannot know (a load, the end of a mission): the time
// spent waiting is added to every later "at" time, so those stay relative to the moment the wait ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/Service.h"
#include "engine/input/Input.h"

namespace vellorin {

struct ScriptPlace {
    glm::vec2 point{0.0f};
    std::string element; // when set, the point is looked up when the event fires
};

struct ScriptAction {
    enum class Verb {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        Scroll,
        KeyDown,
        KeyUp,
        KeyPress,
        Tap,
        Drag,
        Wait
    };

    int line = 0;
    bool atFrame = false;
    double time = 0.0;       // with atFrame false
    std::uint64_t frame = 0; // with atFrame true
    Verb verb = Verb::Tap;
    int id = 0; // finger or mouse button
    ScriptPlace from, to;
    float duration = 0.0f; // of a drag, seconds
    float amount = 0.0f;   // of a scroll
    KeyCode key = KeyCode::None;
};

struct InputScriptParse {
    std::vector<ScriptAction> actions;
    std::string error; // "source:line: ..." naming the field; empty when the text parsed
    bool ok() const { return error.empty(); }
};

class InputScript : public Service, public InputHook {
public:
    static InputScript& of(World& world);
    explicit InputScript(World& world);
    ~InputScript() override;
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    static InputScriptParse parse(std::string_view text, std::string_view source = "script");

    // Parses and starts playing from the next frame; a parse error is logged and nothing plays.
    bool play(std::string_view text, std::string_view source = "script");
    bool playFile(const std::filesystem::path& path);
    void play(std::vector<ScriptAction> actions, std::string source);
    // Lets go of the taps, drags and key presses under way.
    void stop();
    bool playing() const { return playing_; }
    // Every event has been fed and no tap, key press or drag is still under way.
    bool finished() const;

    void beforeSample(World& world, Input& input) override;

private:
    struct Ongoing {
        const ScriptAction* action;
        double startTime;
        glm::vec2 from, to;
    };

    void start(const ScriptAction& action, Input& input, double elapsed);
    // False when the stroke is over.
    bool advance(Ongoing& ongoing, Input& input, double elapsed);
    bool resolve(const ScriptPlace& place, const ScriptAction& action, Input& input, glm::vec2& out) const;
    // Ends the due waits whose screen has come up (moving later events back by the time waited) and returns the
    // earliest "at" time still held back by a wait; infinity when none.
    double settleWaits(Input& input, double scriptTime);

    Input& input_;
    std::string source_;
    std::vector<ScriptAction> actions_;
    std::vector<bool> fired_;
    std::size_t firstUnfired_ = 0; // every action before it has fired
    std::vector<Ongoing> ongoing_;
    bool playing_ = false;
    bool started_ = false;
    std::uint64_t startFrame_ = 0;
    double startTime_ = 0.0;
    double waited_ = 0.0; // seconds spent in waits so far
};

} // namespace vellorin
