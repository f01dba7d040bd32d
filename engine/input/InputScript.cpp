/*
 * Parses a text of timed input lines and plays it by queueing events into Input just before each
 * sample. A line becomes tokens, then one ScriptAction through the read functions; the first bad
 * line rejects the whole text. During play, beforeSample carries on the strokes under way, then
 * settles waits, then starts what is due. Times run on real time since the first sample, less the
 * time spent in waits, while frame numbers ignore waits. Strokes under way point into actions_, so
 * that vector must stay put until ongoing_ is empty.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <glm/common.hpp>

#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

// Frame clocks add up float steps; a time written as 0.5 must still fall on frame 30 at 60 frames a second.
constexpr double timeSlack = 1e-6;

struct Token {
    std::string text;
    // Keeps names apart from numbers and keywords: 100 is a coordinate, "100" in quotes is a name,
    // and a quoted "to" does not match the keyword.
    bool quoted = false;
};

// Splits a line into words and quoted names, dropping a trailing comment. False on an unclosed quote.
bool tokenize(std::string_view line, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            out.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#')
                ++end;
            out.push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return true;
}

bool parseDouble(const Token& token, double& out) {
    if (token.quoted || token.text.empty()) return false;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    // The whole word must be used up, so 12px is no number, and isfinite turns away the inf and
    // nan that from_chars accepts.
    return ec == std::errc() && end == last && std::isfinite(out);
}

// Reads the fields of one line in order; the first problem is kept as the line's error.
class LineReader {
public:
    explicit LineReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    const std::string& error() const { return error_; }
    bool atEnd() const { return next_ >= tokens_.size(); }

    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    bool missing(std::string_view field) { return fail("field \"" + std::string(field) + "\": missing"); }

    const Token* take(std::string_view field) {
        if (atEnd()) {
            missing(field);
            return nullptr;
        }
        return &tokens_[next_++];
    }
    // Consumes the next token when it is this keyword.
    bool accept(std::string_view keyword) {
        if (atEnd() || tokens_[next_].quoted || tokens_[next_].text != keyword) return false;
        ++next_;
        return true;
    }
    bool word(std::string_view field, std::string& out) {
        const Token* t = take(field);
        if (!t) return false;
        out = t->text;
        return true;
    }
    bool number(std::string_view field, double& out) {
        const Token* t = take(field);
        if (!t) return false;
        if (!parseDouble(*t, out))
            return fail("field \"" + std::string(field) + "\": expected a number, got \"" + t->text + "\"");
        return true;
    }
    bool number(std::string_view field, float& out) {
        double d = 0;
        if (!number(field, d)) return false;
        out = static_cast<float>(d);
        return true;
    }
    bool nonNegative(std::string_view field, double& out) {
        if (!number(field, out)) return false;
        if (out < 0) return fail("field \"" + std::string(field) + "\": must not be negative");
        return true;
    }
    bool whole(std::string_view field, std::uint64_t& out, std::uint64_t limit) {
        const Token* t = take(field);
        if (!t) return false;
        const char* first = t->text.data();
        const char* last = first + t->text.size();
        // Reading into an unsigned type makes from_chars refuse a minus sign, and a value too big
        // for 64 bits comes back as an error and not wrapped.
        auto [end, ec] = std::from_chars(first, last, out);
        if (t->quoted || ec != std::errc() || end != last || out > limit)
            return fail("field \"" + std::string(field) + "\": expected a whole number from 0 to " +
                        std::to_string(limit) + ", got \"" + t->text + "\"");
        return true;
    }
    bool small(std::string_view field, int& out, int limit) {
        std::uint64_t v = 0;
        if (!whole(field, v, static_cast<std::uint64_t>(limit))) return false;
        out = static_cast<int>(v);
        return true;
    }
    // "X Y" in pixels, or the name of a UI element.
    bool place(std::string_view prefix, ScriptPlace& out) {
        const std::string xField = std::string(prefix) + "x";
        if (atEnd()) return missing(xField);
        const Token& t = tokens_[next_];
        double x = 0;
        // What does not read as a number is taken as a name, quoted or not: Play and 12px are both
        // names. Once x is a number, y has to be one too.
        if (!parseDouble(t, x)) {
            ++next_;
            out.element = t.text;
            return true;
        }
        ++next_;
        double y = 0;
        if (!number(std::string(prefix) + "y", y)) return false;
        out.point = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    bool keyName(KeyCode& out) {
        std::string name;
        if (!word("key", name)) return false;
        auto code = keyFromName(name);
        if (!code) return fail("field \"key\": unknown key \"" + name + "\"");
        out = *code;
        return true;
    }

private:
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
    std::string error_;
};

using Verb = ScriptAction::Verb;

bool readFinger(LineReader& r, ScriptAction& a) { return !r.accept("finger") || r.small("finger", a.id, 1000); }

bool readTouch(LineReader& r, ScriptAction& a) {
    std::string what;
    if (!r.word("touch", what)) return false;
    // The comma sets the verb and then returns what the read gives; a cancel has no place to read.
    if (what == "cancel") return a.verb = Verb::TouchCancel, r.small("finger", a.id, 1000);
    if (what == "down")
        a.verb = Verb::TouchDown;
    else if (what == "move")
        a.verb = Verb::TouchMove;
    else if (what == "up")
        a.verb = Verb::TouchUp;
    else
        return r.fail("field \"touch\": expected down, move, up or cancel, got \"" + what + "\"");
    return r.small("finger", a.id, 1000) && r.place("", a.from);
}

bool readMouse(LineReader& r, ScriptAction& a) {
    std::string what;
    if (!r.word("mouse", what)) return false;
    if (what == "move") return a.verb = Verb::MouseMove, r.place("", a.from);
    if (what == "down")
        a.verb = Verb::MouseDown;
    else if (what == "up")
        a.verb = Verb::MouseUp;
    else
        return r.fail("field \"mouse\": expected down, up or move, got \"" + what + "\"");
    return r.small("button", a.id, Input::mouseButtonCount - 1) && r.place("", a.from);
}

// A bare key name means press and release: start pushes the down, and advance pushes the up at the
// next sample.
bool readKey(LineReader& r, ScriptAction& a) {
    if (r.accept("down"))
        a.verb = Verb::KeyDown;
    else if (r.accept("up"))
        a.verb = Verb::KeyUp;
    else
        a.verb = Verb::KeyPress;
    return r.keyName(a.key);
}

// Reads, for example, drag 100 200 to 300 200 over 0.5 finger 1, where the finger part may be left
// out.
bool readDrag(LineReader& r, ScriptAction& a) {
    a.verb = Verb::Drag;
    if (!r.place("from ", a.from)) return false;
    if (!r.accept("to")) return r.fail("field \"to\": expected the word to before the end of the drag");
    if (!r.place("to ", a.to)) return false;
    if (!r.accept("over")) return r.fail("field \"over\": expected the word over before the duration");
    double d = 0;
    if (!r.nonNegative("duration", d)) return false;
    a.duration = static_cast<float>(d);
    return readFinger(r, a);
}

bool readWait(LineReader& r, ScriptAction& a) {
    a.verb = Verb::Wait;
    // Waits work by shifting script time, which frame numbers do not follow. readWhen has to have
    // run first, since it sets atFrame.
    if (a.atFrame) return r.fail("field \"wait\": a wait goes with an \"at\" time, not a frame");
    if (!r.place("", a.from)) return false;
    if (a.from.element.empty()) return r.fail("field \"wait\": expected the name of what to wait for");
    return true;
}

bool readAction(LineReader& r, ScriptAction& a) {
    std::string verb;
    if (!r.word("action", verb)) return false;
    if (verb == "tap") return a.verb = Verb::Tap, r.place("", a.from) && readFinger(r, a);
    if (verb == "drag") return readDrag(r, a);
    if (verb == "touch") return readTouch(r, a);
    if (verb == "mouse") return readMouse(r, a);
    if (verb == "scroll") return a.verb = Verb::Scroll, r.number("amount", a.amount);
    if (verb == "key") return readKey(r, a);
    if (verb == "wait") return readWait(r, a);
    return r.fail("field \"action\": unknown action \"" + verb +
                  "\"; expected tap, drag, touch, mouse, scroll, key or wait");
}

bool readWhen(LineReader& r, ScriptAction& a) {
    std::string when;
    if (!r.word("when", when)) return false;
    if (when == "at") return r.nonNegative("time", a.time);
    if (when == "frame") return a.atFrame = true, r.whole("frame", a.frame, 1'000'000'000);
    return r.fail("field \"when\": expected at SECONDS or frame N, got \"" + when + "\"");
}

} // namespace

InputScriptParse InputScript::parse(std::string_view text, std::string_view source) {
    InputScriptParse result;
    int lineNumber = 0;
    std::size_t start = 0;
    // Including the end position lets the last line be read without a newline after it; a text
    // that ends in one just gives an extra blank line, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines count too, so the number matches the text in parse errors and
        // later in resolve.
        ++lineNumber;
        std::vector<Token> tokens;
        const bool closed = tokenize(line, tokens);
        const std::string where = std::string(source) + ":" + std::to_string(lineNumber) + ": ";
        if (!closed) return {{}, where + "a quoted name is not closed"};
        if (tokens.empty()) continue;
        LineReader reader(std::move(tokens));
        ScriptAction action;
        action.line = lineNumber;
        // The chain stops at the first failed read, so leftover words are reported just for a line
        // that was good so far.
        if (readWhen(reader, action) && readAction(reader, action) && !reader.atEnd()) {
            const Token* extra = reader.take("");
            reader.fail("unexpected \"" + extra->text + "\" after the event");
        }
        if (!reader.error().empty()) return {{}, where + reader.error()};
        result.actions.push_back(std::move(action));
    }
    return result;
}

InputScript& InputScript::of(World& world) {
    if (auto* existing = world.service<InputScript>()) return *existing;
    return world.addService(std::make_unique<InputScript>(world));
}

InputScript::InputScript(World& world) : input_(Input::of(world)) { input_.addHook(*this); }

InputScript::~InputScript() { input_.removeHook(*this); }

bool InputScript::play(std::string_view text, std::string_view source) {
    // Parsed before anything is stopped, so a bad text leaves a script that is already playing
    // untouched.
    InputScriptParse parsed = parse(text, source);
    if (!parsed.ok()) {
        Log::error("input script not played: " + parsed.error);
        return false;
    }
    play(std::move(parsed.actions), std::string(source));
    return true;
}

bool InputScript::playFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) {
        Log::error("input script " + path.string() + " cannot be read");
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return play(text.str(), path.filename().string());
}

void InputScript::play(std::vector<ScriptAction> actions, std::string source) {
    // Must come before actions_ is replaced: it lets go of strokes that point into the old vector.
    stop();
    actions_ = std::move(actions);
    source_ = std::move(source);
    fired_.assign(actions_.size(), false);
    firstUnfired_ = 0;
    ongoing_.clear();
    playing_ = true;
    // The clock starts at the next sample and not now, so time spent between the two does not
    // count.
    started_ = false;
    waited_ = 0.0;
}

void InputScript::stop() {
    // Fingers and keys the script is holding are let go, so nothing stays pressed after it.
    for (const Ongoing& o : ongoing_) {
        // A cancel and not a lift ends taps and drags, so Input does not count them towards a
        // double tap. The events are only queued here and take effect at the next sample.
        if (o.action->verb == Verb::KeyPress)
            input_.key(o.action->key, false);
        else
            input_.touchCancel(o.action->id);
    }
    playing_ = false;
    ongoing_.clear();
}

bool InputScript::finished() const {
    // Everything before firstUnfired_ has fired, so the search can begin there. An unmet wait
    // counts as unfired and keeps the script unfinished.
    return ongoing_.empty() && std::find(fired_.begin() + static_cast<std::ptrdiff_t>(firstUnfired_), fired_.end(),
                                         false) == fired_.end();
}

void InputScript::beforeSample(World& world, Input& input) {
    if (!playing_) return;
    if (!started_) {
        started_ = true;
        startFrame_ = world.frameCount();
        startTime_ = world.time().realtimeSinceStartup;
    }
    const std::uint64_t frame = world.frameCount() - startFrame_;
    const double elapsed = world.time().realtimeSinceStartup - startTime_;
    // Strokes under way move first, so a lift comes before a new touch due in the same frame.
    std::erase_if(ongoing_, [&](Ongoing& o) { return !advance(o, input, elapsed); });
    const double held = settleWaits(input, elapsed - waited_);
    // Computed again because settleWaits may have raised waited_.
    const double scriptTime = elapsed - waited_;
    for (std::size_t i = firstUnfired_; i < actions_.size(); ++i) {
        const ScriptAction& a = actions_[i];
        // An event whose frame or time was passed over still fires, late. Timed events must also
        // lie before the unmet wait: with one at 2.0, an event at 1.5 fires and one at 2.0 stays
        // back, whichever line comes first.
        const bool due = a.atFrame ? a.frame <= frame : a.time <= scriptTime + timeSlack && a.time < held;
        if (fired_[i] || !due || a.verb == Verb::Wait) continue;
        // Marked before start, which may skip the event when its element is missing: it is not
        // tried again.
        fired_[i] = true;
        // Strokes get elapsed and not script time, so a wait neither freezes a drag nor makes it
        // jump.
        start(a, input, elapsed);
    }
    // Scripts are mostly in time order: what has fired at the front is never looked at again.
    while (firstUnfired_ < fired_.size() && fired_[firstUnfired_]) ++firstUnfired_;
}

// Marks each due wait whose element is found as over and returns the time of the earliest one
// found unmet, or infinity. A wait at 1.0 that is met when script time is 3.0 adds 2.0 to waited_,
// so an event written at 1.5 fires 3.5 s after the start.
double InputScript::settleWaits(Input& input, double scriptTime) {
    double held = std::numeric_limits<double>::infinity();
    for (std::size_t i = firstUnfired_; i < actions_.size(); ++i) {
        const ScriptAction& a = actions_[i];
        if (fired_[i] || a.verb != Verb::Wait || a.time > scriptTime + timeSlack || a.time >= held) continue;
        if (!input.locateElement(a.from.element)) {
            held = a.time;
            continue;
        }
        // Over: the time it took moves every later event back by as much.
        fired_[i] = true;
        // The slack lets a wait settle a hair early, where the difference would be negative.
        waited_ += std::max(0.0, scriptTime - a.time);
        // Without this step back, a second wait met in the same pass would add the same delay
        // again.
        scriptTime = a.time;
    }
    return held;
}

bool InputScript::resolve(const ScriptPlace& place, const ScriptAction& action, Input& input, glm::vec2& out) const {
    if (place.element.empty()) return out = place.point, true;
    // Names are looked up when the event starts, so an element may appear long after the script
    // was loaded. A miss skips just this event.
    if (auto found = input.locateElement(place.element)) return out = *found, true;
    Log::error(source_ + ":" + std::to_string(action.line) + ": nothing named \"" + place.element +
               "\" is on screen; event skipped");
    return false;
}

void InputScript::start(const ScriptAction& a, Input& input, double elapsed) {
    glm::vec2 p{0.0f}, q{0.0f};
    switch (a.verb) {
    case Verb::TouchDown:
        if (resolve(a.from, a, input, p)) input.touchDown(a.id, p);
        break;
    case Verb::TouchMove:
        if (resolve(a.from, a, input, p)) input.touchMove(a.id, p);
        break;
    case Verb::TouchUp:
        if (resolve(a.from, a, input, p)) input.touchUp(a.id, p);
        break;
    case Verb::TouchCancel: input.touchCancel(a.id); break;
    case Verb::MouseDown:
        if (resolve(a.from, a, input, p)) input.mouseButton(a.id, true, p);
        break;
    case Verb::MouseUp:
        if (resolve(a.from, a, input, p)) input.mouseButton(a.id, false, p);
        break;
    case Verb::MouseMove:
        if (resolve(a.from, a, input, p)) input.mouseMove(p);
        break;
    case Verb::Scroll: input.scroll(a.amount); break;
    case Verb::KeyDown: input.key(a.key, true); break;
    case Verb::KeyUp: input.key(a.key, false); break;
    case Verb::KeyPress:
        input.key(a.key, true);
        ongoing_.push_back({&a, elapsed, p, p});
        break;
    case Verb::Tap:
        if (!resolve(a.from, a, input, p)) break;
        input.touchDown(a.id, p);
        ongoing_.push_back({&a, elapsed, p, p});
        break;
    case Verb::Drag:
        // Both ends are found before the finger goes down, so a missing target leaves no touch
        // behind. The end is fixed here and does not follow an element that moves.
        if (!resolve(a.from, a, input, p) || !resolve(a.to, a, input, q)) break;
        input.touchDown(a.id, p);
        ongoing_.push_back({&a, elapsed, p, q});
        break;
    case Verb::Wait: break;
    }
}

bool InputScript::advance(Ongoing& o, Input& input, double elapsed) {
    const ScriptAction& a = *o.action;
    if (a.verb == Verb::KeyPress) {
        input.key(a.key, false);
        return false;
    }
    if (a.verb == Verb::Tap) {
        input.touchUp(a.id, o.from);
        return false;
    }
    // In a drag of 0.5 s from x 100 to 300, 0.25 s after its start t is 0.5 and x is 200. A
    // duration of 0 counts as done at once, which avoids the division and ends the drag one sample
    // after it started.
    const double t = a.duration > 0 ? (elapsed - o.startTime) / a.duration : 1.0;
    if (t + timeSlack >= 1.0) {
        // The move comes first because applyTouchEnd takes in the last stretch without a pointer
        // Move. o.to is used as it stands, since t may be past 1 and mix would overshoot.
        input.touchMove(a.id, o.to);
        input.touchUp(a.id, o.to);
        return false;
    }
    input.touchMove(a.id, glm::mix(o.from, o.to, static_cast<float>(t)));
    return true;
}

} // namespace vellorin
