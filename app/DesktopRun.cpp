/*
 * Runs the game against a real window, either in an open-ended loop at the pace of the display or
 * for a fixed number of steps whose last picture is saved as a PNG. Both ways read the input
 * script first, start a session, load a scene, play the script, and then repeat one cycle: apply
 * the stored settings, step the world, update what is laid over the picture. The windowed loop
 * also takes in SDL events, whose focus changes decide whether the next turn draws or sleeps. The
 * session must outlive the loop, which holds only a reference to it.
 */
#include "app/DesktopRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include <SDL.h>

#include "app/DesktopSession.h"
#include "app/FrameCounter.h"
#include "app/SdlAudioOutput.h"
#include "app/SdlClipboard.h"
#include "app/SdlEventFeed.h"
#include "app/StartUp.h"
#include "app/gl/GlRenderBackend.h"
#include "app/text/TrueTypeFont.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "qa/CampaignGuide.h"
#include "qa/MissionBot.h"

namespace vellorin {
namespace {

using Clock = std::chrono::steady_clock;

// Without vertical sync the loop waits out the rest of a 60th of a second rather than spin.
constexpr double paceSeconds = 1.0 / 60.0;
// A frame that took longer (a stall, a debugger) is stepped as this long.
constexpr double longestFrame = 0.25;

// Size keeps the defaults of Options unless the command line gives one. A hidden window may also
// fall back to the off-screen driver, so a picture can be made on a machine without a display.
GameWindow::Options windowOptions(const CommandLine& line, bool hidden) {
    GameWindow::Options options;
    if (line.size) options.width = line.size->width, options.height = line.size->height;
    options.hidden = hidden;
    options.offscreenWithoutDisplay = hidden;
    return options;
}

// A scene named on the command line wins over the first one in the build order. The exception for
// an empty order is thrown inside the try block of runWindowed, so it ends up as a notice in the
// window.
std::string startScene(const CommandLine& line, const SceneManager& scenes) {
    if (!line.scene.empty()) return line.scene;
    const std::string* first = scenes.buildOrder().nameAt(0);
    if (!first) throw ContentError("the build order lists no scene to start with");
    return *first;
}

// Why the game cannot start, shown in the window as well as on the terminal.
DrawList notice(const std::string& message, const Screen& screen, const FontMetrics& metrics) {
    const float margin = 40.0f;
    // The width is kept at 1 or more for the layout: a window 70 pixels wide would otherwise give
    // 70 - 80 = -10.
    const Rect box(margin, margin, std::max(static_cast<float>(screen.width) - 2 * margin, 1.0f),
                   static_cast<float>(screen.height) - 2 * margin);
    DrawList list;
    for (TextLine& line : layoutText("Vellorin cannot start this scene.\n\n" + message, box, 22.0f,
                                     TextAnchor::UpperLeft, true, metrics)) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.rect = line.rect;
        // The laid-out lines live only for this loop, so their text can be moved out.
        c.text = std::move(line.text);
        c.fontSize = 22.0f;
        c.color = {0.92f, 0.92f, 0.92f, 1.0f};
        c.source = "notice";
        list.push_back(std::move(c));
    }
    return list;
}

// Said once in the window, over the game, when the player's progress stops reaching the disk.
DrawList saveNotice(const std::string& why, const Screen& screen, const FontMetrics& metrics) {
    const float width = static_cast<float>(screen.width);
    const float fontSize = 18.0f;
    const Rect box(16.0f, 10.0f, std::max(width - 32.0f, 1.0f), 120.0f);
    std::vector<TextLine> lines = layoutText("Your progress cannot be saved: " + why, box, fontSize,
                                             TextAnchor::UpperLeft, true, metrics);
    // The strip grows with the wrapped text: it starts from the top of the box and takes the
    // lowest line end. Lines ending at 31 and 52 give a strip 62 high, with 10 to spare below the
    // words.
    float bottom = box.y;
    for (const TextLine& line : lines) bottom = std::max(bottom, line.rect.y + line.rect.height);
    DrawList list;
    DrawCommand strip;
    strip.rect = Rect(0.0f, 0.0f, width, bottom + 10.0f);
    strip.color = {0.45f, 0.08f, 0.06f, 0.9f};
    strip.source = "save notice";
    list.push_back(strip);
    for (TextLine& line : lines) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.rect = line.rect;
        c.text = std::move(line.text);
        c.fontSize = fontSize;
        c.color = {1.0f, 1.0f, 1.0f, 1.0f};
        c.source = "save notice";
        list.push_back(std::move(c));
    }
    return list;
}

// The first time the saves fail (a read-only folder from the start, a disk that fills later) the player is told
// once, for a few seconds; the game plays on with the values in memory.
class SaveNotice {
public:
    // Works as three states over successive frames: no time noted yet, so the store is asked for a
    // problem; a time noted, so the seconds are counted; taken down, so nothing more happens. The
    // time is never cleared, which is why a later failure is not announced again.
    void update(DesktopSession& session) {
        World& world = session.world();
        const double now = world.time().realtimeSinceStartup;
        if (!shownAt_) {
            if (const auto problem = world.prefs().saveProblem()) {
                shownAt_ = now;
                session.backend().setNotice(saveNotice(*problem, world.screen(), UiSystem::of(world).fontMetrics()));
            }
        } else if (!taken_ && now - *shownAt_ >= seconds) {
            // Reached on the first frame at least 8 seconds after showing, so a notice put up at
            // 3.0 goes at 11.0 or just after. The flag keeps later frames from clearing the
            // backend's notice again.
            taken_ = true;
            session.backend().setNotice({});
        }
    }

private:
    static constexpr double seconds = 8.0;
    std::optional<double> shownAt_;
    bool taken_ = false;
};

// The `--fps` read-out, fed with the wall clock at the end of each frame.
class CounterFeed {
public:
    explicit CounterFeed(bool shown) : shown_(shown) {}

    void frameEnded(DesktopSession& session) {
        if (!shown_) return;
        // Only differences between these values are used, so the clock's arbitrary starting point
        // does not matter.
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        World& world = session.world();
        const bool changed = counter_.frameEnded(now, session.backend().sceneScale());
        // Layout and placement are redone only when the reading changes, and once for the first
        // frame. In between the box stays where it was, even if the interface under it moves.
        if (changed || !placed_) {
            const UiSystem& ui = UiSystem::of(world);
            // Kept in a local because its address is passed to the layout below and must stay
            // valid through that call.
            const DrawList cameraCanvases = ui.cameraCanvasDrawList();
            session.backend().setCounter(counter_.drawList(
                world.screen(), ui.fontMetrics(), {&ui.canvasDrawList(), &ui.guiDrawList(), &cameraCanvases}));
        }
        placed_ = true;
    }

private:
    bool shown_;
    bool placed_ = false; // the dashes go up with the first frame
    FrameCounter counter_;
};

// Pairs the window's size in SDL's window units with its drawable size in pixels. The two differ
// on dense screens, where a 1280x720 window may have a 2560x1440 drawable, so this must be taken
// again after each size change.
PointerSpace pointerSpace(const GameWindow& window) {
    const Screen s = window.screen();
    return {window.windowSize(), {s.width, s.height}};
}

// Owns the turn-by-turn flow of the windowed run. The sound pointer is borrowed and may be null
// when no audio device could be opened.
class WindowLoop {
public:
    WindowLoop(DesktopSession& session, SdlAudioOutput* sound, bool showCounter)
        : session_(session), sound_(sound), space_(pointerSpace(session.window())), counter_(showCounter) {}

    // Keeps the message itself rather than its layout, so that a resize can wrap it afresh. While
    // it is set, the save notice is held back.
    void showNotice(std::string message) {
        notice_ = std::move(message);
        refreshNotice();
    }

    void run() {
        World& world = session_.world();
        Clock::time_point last = Clock::now();
        while (!world.quitRequested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
            // A quit that came in with the events ends the loop before another step is made.
            if (world.quitRequested()) break;
            if (!focused_ && !awayFrameWanted_) {
                // With a null event SDL leaves what arrives in the queue, and the poll at the top
                // of the next turn picks it up. The timeout means the loop looks again at least
                // about ten times a second.
                SDL_WaitEventTimeout(nullptr, 100);
                // Time spent away is dropped here; otherwise the first step after coming back
                // would include it.
                last = Clock::now();
                continue;
            }
            // The game stops one frame after the window goes away; that frame is kept to show again meanwhile.
            if (awayFrameWanted_) session_.backend().keepNextFrame();
            awayFrameWanted_ = false;
            const Clock::time_point now = Clock::now();
            // After a stall of 3 seconds the world moves on by 0.25 seconds, not 3.
            const double seconds = std::min(std::chrono::duration<double>(now - last).count(), longestFrame);
            last = now;
            session_.applySettings();
            world.step(static_cast<float>(seconds));
            session_.window().holdMouse(session_.controls().mouseAims());
            // Both notices go through the backend's setNotice, so a start-up failure must not be
            // replaced by this one or cleared after its 8 seconds.
            if (notice_.empty()) saveNotice_.update(session_);
            counter_.frameEnded(session_);
            keepAwake();
            if (!session_.window().vsync()) pace(now);
        }
    }

private:
    void handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            Application::of(session_.world()).Quit();
        } else if (event.type == SDL_WINDOWEVENT) {
            windowEvent(event.window);
        } else if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11) {
            // The key press stops here and does not reach the game's controls, and repeats are
            // swallowed so that holding the key flips the setting once. The flip only writes the
            // store; the window follows at the next applySettings.
            if (!event.key.repeat) DesktopSettings::toggleFullScreen(session_.world().prefs());
        } else {
            feedEvent(event, space_, session_.controls());
        }
    }

    void windowEvent(const SDL_WindowEvent& event) {
        // Losing the window can bring both a focus and a minimize event; setFocus ignores the
        // second because the state is already the same.
        switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: setFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: setFocus(true); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The world's screen has to be updated before refreshNotice, which lays the text out
            // for that screen.
            session_.updateScreen();
            space_ = pointerSpace(session_.window());
            refreshNotice();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // No frames are drawn while away, so an uncovered window is repainted from the kept
            // frame, if there is one yet.
            if (const GlTarget* last = session_.backend().lastFrame(); !focused_ && last) session_.window().show(*last);
            break;
        default: break;
        }
    }

    // The game stops while the window is away: no frames, no sound, nothing left held down.
    void setFocus(bool focused) {
        if (focused == focused_) return;
        focused_ = focused;
        // Coming back before the extra frame was drawn also cancels the request for it.
        awayFrameWanted_ = !focused;
        if (!focused) {
            // Key and button releases made in another window do not arrive here, so anything held
            // would stay down.
            session_.controls().releaseAll();
            session_.window().holdMouse(false);
        }
        if (sound_) sound_->setPaused(!focused);
    }

    void keepAwake() {
        const bool never = Application::of(session_.world()).sleepTimeout() == Application::NeverSleep;
        // SDL is called only when the wish changes, not every frame.
        if (never == screenKeptOn_) return;
        screenKeptOn_ = never;
        if (never) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }

    static void pace(Clock::time_point frameStart) {
        // Counted from the start of the frame, so its own work is included: after 10 ms of work
        // about 6.7 ms are slept, and a frame longer than 16.7 ms does not wait at all.
        const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(paceSeconds));
        std::this_thread::sleep_until(due);
    }

    void refreshNotice() {
        // Resizes call this whether or not a notice is up.
        if (notice_.empty()) return;
        session_.backend().setNotice(notice(notice_, session_.world().screen(), UiSystem::of(session_.world()).fontMetrics()));
    }

    DesktopSession& session_;
    SdlAudioOutput* sound_;
    PointerSpace space_;
    // Taken as true until an event says otherwise, so the loop draws at once and a first
    // focus-gained event changes nothing.
    bool focused_ = true;
    bool awayFrameWanted_ = false; // one more frame is drawn, and kept, after the window goes away
    bool screenKeptOn_ = true; // SDL keeps the screen on while it runs until told otherwise
    std::string notice_;
    SaveNotice saveNotice_;
    CounterFeed counter_;
};

} // namespace

int runWindowed(const CommandLine& line, std::ostream&, std::ostream& err) {
    std::optional<InputScriptParse> script;
    // An unreadable script ends the run before any window opens. Without a script option the value
    // stays empty and is passed on so.
    if (line.script && !(script = readScript(*line.script, err))) return 1;
    std::unique_ptr<DesktopSession> session = DesktopSession::start(line, windowOptions(line, false), err);
    if (!session) return 1;
    World& world = session->world();
    Application& app = Application::of(world);
    app.setLauncher(std::make_unique<SystemProcessLauncher>());
    app.setClipboard(std::make_unique<SdlClipboard>());
    std::string why;
    std::unique_ptr<SdlAudioOutput> sound = SdlAudioOutput::open(AudioSystem::of(world), why);
    if (line.autoplay) MissionBot::install(world, *line.autoplay, line.seed);
    if (line.autoplay == BotMode::Campaign) CampaignGuide::install(world);
    // The raw pointer must be taken before the next statement gives the sound away to the audio
    // system, which then owns it.
    WindowLoop loop(*session, sound.get(), line.fps);
    if (sound) AudioSystem::of(world).setBackend(std::move(sound));
    else Log::warning(why + "; the game plays without sound");
    int status = 0;
    try {
        session->scenes().loadNow(startScene(line, session->scenes()));
        playScript(world, line, script);
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        // The session is already up, so the loop still runs to show the message until the player
        // closes the window; the status then reports the failure.
        loop.showNotice(e.what());
        status = 1;
    }
    loop.run();
    // Called while the session is still whole; its destructor unplugs the backends only after this
    // function returns.
    world.quit();
    return status;
}

int runScreenshot(const CommandLine& line, std::ostream& out, std::ostream& err) {
    std::optional<InputScriptParse> script;
    if (line.script && !(script = readScript(*line.script, err))) return 1;
    std::unique_ptr<DesktopSession> session = DesktopSession::start(line, windowOptions(line, true), err);
    if (!session) return 1;
    World& world = session->world();
    if (line.autoplay) MissionBot::install(world, *line.autoplay, line.seed);
    try {
        session->scenes().loadNow(line.scene);
        playScript(world, line, script);
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        // Nobody is there to read a notice in a hidden window, so a content error ends the run
        // without a picture.
        return 1;
    }
    // An explicit frame count wins over seconds, and one second is the default. At 1/60 s a frame,
    // 2.5 seconds give 150 frames; rounding absorbs a quotient that falls just short of a whole
    // number.
    long long frames = line.frames ? *line.frames : std::llround(line.seconds.value_or(1.0) / tunedFrameSeconds);
    frames = std::max(frames, 1LL); // a picture needs a frame
    long long drawn = 0;
    SaveNotice saveNotice;
    CounterFeed counter(line.fps);
    for (; drawn < frames && !world.quitRequested(); ++drawn) {
        session->applySettings();
        // The step is fixed and does not depend on how long drawing takes, unlike in the windowed
        // loop.
        world.step(tunedFrameSeconds);
        saveNotice.update(*session);
        counter.frameEnded(*session);
    }
    world.quit();
    std::string error;
    // The picture comes from the backend, so it must be written before the session is destroyed.
    if (!session->backend().writePng(line.screenshot, error)) {
        err << "vellorin: " << error << "\n";
        return 1;
    }
    // Reports the frames really drawn, which are fewer than asked for when the game quit early.
    out << "screenshot: " << line.screenshot << " (" << world.screen().width << "x" << world.screen().height << ", "
        << drawn << " frames, " << session->window().renderer() << ")\n";
    return 0;
}

} // namespace vellorin
