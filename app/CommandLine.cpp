/*
 * Turns the argument list into one CommandLine and throws UsageError for anything that does not
 * fit. parse looks at the first word: a command name hands the rest to that command's own parser,
 * which makes its own checks, and anything else is read option by option and then checked as a
 * whole. The parsers share a Reader, a cursor over the arguments, from which an option also takes
 * its value. The usage and help texts live here too, with the key list built from the default
 * bindings.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/ControlSettings.h"
#include "core/PlayerSettings.h"

namespace vellorin {

namespace {

// The whole text has to be the number: "12x" stops before the end and is refused, as are an empty
// text, a leading space or plus sign, and a value too large for T. For double, from_chars also
// accepts "inf" and "nan", which is why the range checks on seconds test for a finite value first.
template <class T>
T parseNumber(const std::string& flag, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) throw UsageError(flag + " needs a number, not \"" + text + "\"");
    return value;
}

// A cursor over the arguments that only moves forward. It keeps a reference to the caller's
// vector, which must outlive it, and hands out references into that vector, so an option's name
// stays valid while its value is taken.
class Reader {
public:
    explicit Reader(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return next_ >= args_.size(); }
    // Has no bounds check of its own; call done() first.
    const std::string& take() { return args_[next_++]; }
    // The next argument is the value whatever it looks like, so a negative number or a name that
    // begins with dashes can be given.
    const std::string& valueOf(const std::string& flag) {
        if (done()) throw UsageError(flag + " needs a value");
        return take();
    }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
};

// The saved data's folder. An empty name would quietly mean the current folder, and a name that SQLite could
// read as a URI ("file:...") could point the stores anywhere; neither is a folder anyone means.
std::string dataDirValue(Reader& in, const std::string& flag) {
    const std::string& dir = in.valueOf(flag);
    if (dir.empty()) throw UsageError(flag + " needs a folder name, not an empty one");
    if (dir.starts_with("file:")) throw UsageError(flag + " needs a folder, not a URI (\"" + dir + "\")");
    return dir;
}

// Splits at the first x, so "1280x720" gives 1280 and 720. In "1280x" the second half is empty and
// in "800x600x2" it is "600x2"; parseNumber refuses both.
CommandLine::Size parseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) throw UsageError("--size needs WIDTHxHEIGHT, not \"" + text + "\"");
    CommandLine::Size size{parseNumber<int>("--size", text.substr(0, x)), parseNumber<int>("--size", text.substr(x + 1))};
    // Both limits are allowed, so 16x16 and 8192x8192 pass.
    const auto fits = [](int side) { return side >= CommandLine::minSide && side <= CommandLine::maxSide; };
    if (!fits(size.width) || !fits(size.height))
        throw UsageError("--size needs sides from " + std::to_string(CommandLine::minSide) + " to " +
                         std::to_string(CommandLine::maxSide) + " pixels");
    return size;
}

// Headless and Screenshot shut each other out in whichever order they come, while giving the same
// one twice is fine.
void setMode(CommandLine& line, CommandLine::Mode mode) {
    using Mode = CommandLine::Mode;
    const bool running = mode == Mode::Headless || mode == Mode::Screenshot;
    if (running && line.mode != mode && (line.mode == Mode::Headless || line.mode == Mode::Screenshot))
        throw UsageError("give either --headless or --screenshot, not both");
    // Help or Version, once asked for, is kept: "--help --headless" stays Help. The other order
    // ends there too, because parseOption sets those two modes directly.
    if (running && (line.mode == Mode::Help || line.mode == Mode::Version)) return;
    line.mode = mode;
}

// Gathers the bare words first and judges them together afterwards, so --data-dir may stand
// before, between or after them.
void parsePrefs(Reader& in, CommandLine& line) {
    line.mode = CommandLine::Mode::Prefs;
    while (!in.done()) {
        const std::string& arg = in.take();
        if (arg == "--data-dir") line.dataDir = dataDirValue(in, arg);
        else if (arg.starts_with("--")) throw UsageError("unknown option " + arg + " for prefs");
        else line.prefsArgs.push_back(arg);
    }
    // The count and the first word decide the form: "set volume int -5" is four words and passes,
    // as -5 has a single dash and is not taken for an option. Whether VALUE really is an integer
    // is not checked here.
    const auto& a = line.prefsArgs;
    const bool ok = (a.size() == 1 && a[0] == "dump") || (a.size() == 2 && a[0] == "get") ||
                    (a.size() == 4 && a[0] == "set" && (a[2] == "int" || a[2] == "string"));
    if (!ok) throw UsageError("prefs takes: dump | get KEY | set KEY int|string VALUE");
}

// check, bake and stills: scene names and the content folder.
void parseSceneCommand(Reader& in, CommandLine& line, CommandLine::Mode mode, const std::string& command) {
    line.mode = mode;
    // Scene names are only collected here, so a misspelt one is not noticed during parsing.
    while (!in.done()) {
        const std::string& arg = in.take();
        if (arg == "--content") line.content = in.valueOf(arg);
        else if (arg.starts_with("--")) throw UsageError("unknown option " + arg + " for " + command);
        else line.checkScenes.push_back(arg);
    }
}

// Compares the text with each scale written out instead of parsing a number, so "075" and "75%"
// are refused. The list may hold the automatic setting as well; it is skipped so that its internal
// number cannot be typed in place of "auto".
int parseResolution(const std::string& value) {
    if (value == "auto") return PlayerSettings::autoResolution;
    for (int percent : PlayerSettings::resolutionScales)
        if (percent != PlayerSettings::autoResolution && value == std::to_string(percent)) return percent;
    throw UsageError("bench --resolution is auto, 50, 75 or 100, not " + value);
}

// A bare word counts as a scene only once --window has been read: "bench --window Level1" is
// accepted and "bench Level1 --window" is refused.
void parseBench(Reader& in, CommandLine& line) {
    line.mode = CommandLine::Mode::Bench;
    while (!in.done()) {
        const std::string& arg = in.take();
        if (arg == "--content") line.content = in.valueOf(arg);
        else if (arg == "--seed") line.seed = parseNumber<std::uint64_t>(arg, in.valueOf(arg));
        else if (arg == "--window") line.benchWindow = true;
        else if (arg == "--seconds") line.seconds = parseNumber<double>(arg, in.valueOf(arg));
        else if (arg == "--resolution") line.benchResolution = parseResolution(in.valueOf(arg));
        else if (!arg.starts_with("--") && line.benchWindow) line.benchScenes.push_back(arg);
        else
            throw UsageError("bench takes --content DIR, --seed N and --window [--seconds S] [--resolution R] "
                             "[SCENE]..., not " + arg);
    }
    // Zero is refused here, unlike in check(), since a window run needs some time to measure. The
    // finite test is needed because NaN compares false with both limits and would slip through
    // them.
    if (line.seconds && (!std::isfinite(*line.seconds) || *line.seconds <= 0 || *line.seconds > 3600))
        throw UsageError("bench --seconds needs more than 0 and at most 3600 seconds");
    // These two wait until all arguments are read, so --seconds and --resolution may come before
    // --window.
    if (line.seconds && !line.benchWindow) throw UsageError("bench --seconds goes with --window");
    if (line.benchResolution && !line.benchWindow) throw UsageError("bench --resolution goes with --window");
}

// Bare words are refused along with unknown options, so the folder is the one thing this command
// can set.
void parseAnalytics(Reader& in, CommandLine& line) {
    line.mode = CommandLine::Mode::Analytics;
    while (!in.done()) {
        const std::string& arg = in.take();
        if (arg == "--data-dir") line.dataDir = dataDirValue(in, arg);
        else throw UsageError("analytics takes only --data-dir DIR, not " + arg);
    }
}

// Takes the whole argument, such as "--autoplay=idle", and looks up what follows the equals sign.
// A sign with nothing after it is refused, so "--autoplay=" is not taken for plain "--autoplay".
BotMode parseBotMode(const std::string& arg) {
    const std::size_t equals = arg.find('=');
    const std::string name = equals == std::string::npos ? "" : arg.substr(equals + 1);
    const std::optional<BotMode> mode = botModeNamed(name);
    if (!mode || (equals != std::string::npos && name.empty()))
        throw UsageError("--autoplay takes no value, =idle, =careless, =watch, =human or =campaign, not \"" + name + "\"");
    return *mode;
}

// Handles one argument and takes its value, if it has one, from the reader. A repeated option
// replaces the earlier value, except --inspect, which adds to a list. --screenshot takes its file
// name before the mode is settled, so the name is used up even when Help stays in force and is not
// read as an option of its own.
void parseOption(const std::string& arg, Reader& in, CommandLine& line) {
    if (arg == "--help" || arg == "-h") line.mode = CommandLine::Mode::Help;
    else if (arg == "--version") line.mode = CommandLine::Mode::Version;
    else if (arg == "--headless") setMode(line, CommandLine::Mode::Headless);
    else if (arg == "--verbose") line.verbose = true;
    else if (arg == "--fps") line.fps = true;
    else if (arg == "--screenshot") line.screenshot = in.valueOf(arg), setMode(line, CommandLine::Mode::Screenshot);
    else if (arg == "--autoplay" || arg.starts_with("--autoplay=")) line.autoplay = parseBotMode(arg);
    else if (arg == "--record") line.record = in.valueOf(arg);
    else if (arg == "--size") line.size = parseSize(in.valueOf(arg));
    else if (arg == "--scene") line.scene = in.valueOf(arg);
    else if (arg == "--frames") line.frames = parseNumber<long long>(arg, in.valueOf(arg));
    else if (arg == "--seconds") line.seconds = parseNumber<double>(arg, in.valueOf(arg));
    else if (arg == "--seed") line.seed = parseNumber<std::uint64_t>(arg, in.valueOf(arg));
    else if (arg == "--data-dir") line.dataDir = dataDirValue(in, arg);
    else if (arg == "--content") line.content = in.valueOf(arg);
    else if (arg == "--inspect") line.inspect.push_back(in.valueOf(arg));
    else if (arg == "--script") line.script = in.valueOf(arg);
    else throw UsageError("unknown option " + arg);
}

// "Space fire, F scope on / off, ...": the keys a fresh save plays with, four actions a line.
std::string defaultKeys() {
    std::string text;
    // The cast relies on the actions being numbered from 0 without gaps up to controlActionCount.
    for (int i = 0; i < controlActionCount; ++i) {
        const auto action = static_cast<ControlAction>(i);
        std::string label(actionLabel(action));
        // tolower is undefined for negative values, which a plain char can hold, hence the step
        // through unsigned char.
        for (char& c : label) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Breaks the line before actions 4, 8 and so on; the spaces line the next row up under the
        // first key in help().
        if (i > 0) text += i % 4 == 0 ? ",\n              " : ", ";
        text += keyLabel(defaultKey(action)) + " " + label;
    }
    return text;
}

// Holds the rules between options, so it has to run after the last argument, when their order no
// longer matters. It covers Play, Headless and Screenshot; the commands return from parse before
// reaching it. The first broken rule is the one reported.
void check(const CommandLine& line) {
    using Mode = CommandLine::Mode;
    // 0 frames is a valid request; only negative counts and those above the limit are refused.
    if (line.frames && (*line.frames < 0 || *line.frames > CommandLine::maxFrames))
        throw UsageError("--frames needs 0 to " + std::to_string(CommandLine::maxFrames) + " frames");
    // The limit is 100,000,000 / 60, about 1666666.67 s, and the message cuts it to whole seconds.
    if (line.seconds && (!std::isfinite(*line.seconds) || *line.seconds < 0 || *line.seconds > CommandLine::maxSeconds))
        throw UsageError("--seconds needs 0 to " + std::to_string(static_cast<long long>(CommandLine::maxSeconds)) +
                         " seconds");
    if (line.frames && line.seconds) throw UsageError("give either --frames or --seconds, not both");
    // An empty scene name counts as none given. Play has no such rule, as it can fall back on a
    // default scene.
    if (line.mode == Mode::Headless && line.scene.empty()) throw UsageError("--headless needs --scene NAME");
    if (line.mode == Mode::Screenshot && line.scene.empty()) throw UsageError("--screenshot needs --scene NAME");
    // Stands for the window run, the mode left when no other was chosen, which takes no set
    // length.
    if (line.mode == Mode::Play && (line.frames || line.seconds))
        throw UsageError("--frames and --seconds go with --headless or --screenshot");
    if (line.mode != Mode::Headless && (!line.inspect.empty() || line.record))
        throw UsageError("--inspect and --record go with --headless");
    if (line.mode == Mode::Headless && line.size) throw UsageError("--size goes with the window or --screenshot");
    if (line.mode == Mode::Headless && line.fps) throw UsageError("--fps goes with the window or --screenshot");
}

} // namespace

// Command names count only as the first argument; later on, "prefs" or "bench" reaches parseOption
// and is an unknown option. With no arguments at all the defaults stand, which means Play with no
// scene named.
CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine line;
    Reader in(args);
    // The done() test comes first because front() on an empty vector is undefined.
    if (!in.done() && args.front() == "prefs") {
        in.take();
        parsePrefs(in, line);
        return line;
    }
    if (!in.done() && (args.front() == "check" || args.front() == "bake" || args.front() == "stills")) {
        const std::string command = in.take();
        using Mode = CommandLine::Mode;
        // Stills is what remains after the other two, given the three names tested above; a fourth
        // name added there needs its own case here.
        const Mode mode = command == "check" ? Mode::Check : command == "bake" ? Mode::Bake : Mode::Stills;
        parseSceneCommand(in, line, mode, command);
        return line;
    }
    if (!in.done() && args.front() == "bench") {
        in.take();
        parseBench(in, line);
        return line;
    }
    if (!in.done() && args.front() == "analytics") {
        in.take();
        parseAnalytics(in, line);
        return line;
    }
    while (!in.done()) {
        const std::string& arg = in.take();
        parseOption(arg, in, line);
    }
    // Help and Version skip the rules between options, so "--help --headless" works without a
    // scene. Every argument has still been read by then, so an unknown option or a malformed
    // number beside --help is an error.
    if (line.mode == Mode::Help || line.mode == Mode::Version) return line;
    check(line);
    return line;
}

// Written by hand, apart from the parsers, so a new option, command or bot mode has to be added
// here as well. It ends with a newline, which help() counts on when it adds its own text.
std::string CommandLine::usage() {
    return "usage:\n"
           "  vellorin [--scene NAME] [--size WxH] [--autoplay[=MODE]] [--script FILE] [--data-dir DIR]\n"
           "           [--content DIR] [--fps]                play in a window (F11: full screen)\n"
           "  vellorin --headless --scene NAME [--frames N | --seconds S] [--seed N]\n"
           "           [--data-dir DIR] [--content DIR] [--inspect NAME]... [--script FILE] [--record FILE]\n"
           "           [--autoplay[=MODE]]                    run without a window at 1/60 s a frame\n"
           "  vellorin --screenshot FILE.png --scene NAME [--frames N | --seconds S] [--autoplay[=MODE]]\n"
           "           [--script FILE] [--size WxH] [--seed N] [--data-dir DIR] [--content DIR]\n"
           "                                                   draw S seconds at 1/60 s a frame, save the last\n"
           "  vellorin prefs dump | get KEY | set KEY int|string VALUE [--data-dir DIR]\n"
           "                                                   read or edit the saved preferences\n"
           "  vellorin check [SCENE]... [--content DIR]         check scene and template files\n"
           "  vellorin bake [SCENE]... [--content DIR]          bake and store the scenes' navigation meshes\n"
           "  vellorin stills [SCENE]... [--content DIR]        draw the missions' card pictures from their scenes\n"
           "  vellorin bench [--content DIR] [--seed N]         time a mission frame and Level1 on this machine\n"
           "  vellorin bench --window [--seconds S] [--resolution auto|50|75|100] [SCENE]... [--content DIR] [--seed N]\n"
           "                                                   play each scene in a 1280 x 720 window, time each pass\n"
           "  vellorin analytics [--data-dir DIR]              events by name and the mission funnel\n"
           "  vellorin --help | --version\n"
           "--verbose (with any of the runs) also prints the game's debug lines, some of them every frame.\n"
           "--fps (window or screenshot) shows frames per second and the frame time in a corner.\n"
           "--autoplay lets the QA bot play every mission scene (MODE: idle gets past the intro and help but\n"
           "never fires, careless shoots bodies and skips kits, watch only waits for the result, human plays\n"
           "like a fair person: reaction time, an aim that settles a little off, kits used late); headless,\n"
           "it plays until the result and ends with\n"
           "\"result: victory|defeat kills=K shots=S seconds=T cash=C\".\n"
           "--autoplay=campaign plays the whole game from --scene Splash on one save, shopping between\n"
           "missions, and ends with its economy table (\"campaign: ...\" lines).\n";
}

// Only the keyboard row follows the bindings, through defaultKeys(), and it shows the defaults,
// not what a player has changed. The mouse, controller and touch rows and the exit statuses are
// plain text that must be kept in step with the code by hand. saveFolder is printed just as it is
// given.
std::string CommandLine::help(const std::string& saveFolder) {
    return usage() +
           "\n"
           "Controls in the window (keys can be changed on the controls screen: Settings, then Controls):\n"
           "  mouse       in a mission: move to aim (slower through the scope), left button fire, right button\n"
           "              scope up or down, wheel zoom step; hold Left Alt to free the pointer for the HUD's\n"
           "              buttons. Elsewhere the left button is a finger: press, drag, let go.\n"
           "  keyboard    " + defaultKeys() + ",\n"
           "              Escape back (pause in a mission), F11 full screen\n"
           "  controller  right stick aim, right trigger fire, left trigger or X scope, right / left shoulder\n"
           "              zoom in / out, D-pad or left stick move, Y health kit, Start or Back pause, B back;\n"
           "              in menus the D-pad moves between the buttons and A presses one\n"
           "  touch       drag to aim, the on-screen fire button, zoom slider and buttons\n"
           "\n"
           "Saved data: " + saveFolder + "\n"
           "  prefs.db holds the progress and the settings, analytics.db the events; the folder is\n"
           "  $XDG_DATA_HOME/vellorin (~/.local/share/vellorin when unset), or --data-dir DIR.\n"
           "\n"
           "Exit status: 0 done; 1 the content or the save cannot be used (the message names the file,\n"
           "object and field), no display or OpenGL 3.3 for a window, a screenshot not written, or a headless\n"
           "--autoplay run that reached no result; 2 a bad command line.\n";
}

} // namespace vellorin
