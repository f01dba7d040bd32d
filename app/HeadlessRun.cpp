#include "app/HeadlessRun.h"

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/StartUp.h"
#include "engine/base/Component.h"
#include "engine/base/Time.h"
#include "engine/base/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "qa/CampaignGuide.h"
#include "qa/MissionBot.h"
#include "qa/MissionWatch.h"

namespace vellorin {

namespace {

// A bot run without a length of its own gives up after this much play.
constexpr long long resultLimitSeconds = 600;
constexpr long long resultLimitFrames = resultLimitSeconds * 60;

long long framesToRun(const CommandLine& line) {
    if (line.frames) return *line.frames;
    if (line.seconds) return std::llround(*line.seconds / tunedFrameSeconds);
    return 60;
}

// Inspection looks at inactive objects too: whether something is switched off is often the question.
const GameObject* firstNamed(const World& world, const std::string& name) {
    for (const auto& object : world.objects())
        if (object->name() == name && !object->destroyPending()) return object.get();
    return nullptr;
}

// Any component that declares a text field (labels, texts) shows it.
std::optional<std::string> textOf(const GameObject& object) {
    for (const auto& c : object.components())
        if (const FieldInfo* field = c->type().field("text")) {
            const nlohmann::json value = field->encoded(*c);
            if (value.is_string()) return value.get<std::string>();
        }
    return std::nullopt;
}

std::string describe(const World& world, const std::string& name) {
    const GameObject* object = firstNamed(world, name);
    std::ostringstream line;
    line << "inspect: " << nlohmann::json(name).dump();
    if (!object) return line.str() + " missing";
    const glm::vec3 p = const_cast<GameObject*>(object)->transform().position();
    line << " active=" << (object->activeInHierarchy() ? "true" : "false");
    if (auto text = textOf(*object)) line << " text=" << nlohmann::json(*text).dump();
    line << std::fixed << std::setprecision(3) << " position=(" << p.x << ", " << p.y << ", " << p.z << ")";
    return line.str();
}

void runFrames(World& world, long long frames) {
    for (long long i = 0; i < frames && !world.quitRequested(); ++i) world.step(tunedFrameSeconds);
}

// The bot plays until the mission's result is known; with a length given, the run goes on to its end (a script
// may go on through the menus) and the result must have come by then.
int playForResult(World& world, const CommandLine& line, const MissionWatch& watch, std::ostream& err) {
    if (line.frames || line.seconds) {
        runFrames(world, framesToRun(line));
        if (watch.decided()) return 0;
        err << "vellorin: no mission result within the run\n";
        return 1;
    }
    if (!watch.inMission()) {
        err << "vellorin: --autoplay needs a mission scene, and \"" << line.scene
            << "\" has no GameController (give --seconds or --frames to play on into one)\n";
        return 1;
    }
    for (long long i = 0; !watch.decided() && !world.quitRequested(); ++i) {
        if (i >= resultLimitFrames) {
            err << "vellorin: no mission result after " << resultLimitSeconds << " s of play\n";
            return 1;
        }
        world.step(tunedFrameSeconds);
    }
    return watch.decided() ? 0 : 1;
}

// The campaign runs from the splash until every mission is cleared (or the next one has no scene); a mission
// lost is played again, so it is given the result limit once per mission and once more for the menus.
int playCampaign(World& world, const CampaignGuide& guide, std::ostream& err) {
    const long long limit = resultLimitFrames * (CampaignGuide::missions + 1);
    for (long long i = 0; !guide.finished() && !world.quitRequested(); ++i) {
        if (i >= limit) {
            err << "vellorin: the campaign did not end within " << limit / 60 << " s of play\n";
            return 1;
        }
        world.step(tunedFrameSeconds);
    }
    return guide.finished() ? 0 : 1;
}

} // namespace

int runHeadless(const CommandLine& line, std::ostream& out, std::ostream& err) {
    std::optional<InputScriptParse> script;
    if (line.script && !(script = readScript(*line.script, err))) return 1;
    World world(line.seed);
    Prefs prefs = openPrefs(line);
    world.setPrefs(&prefs);
    try {
        SceneManager& scenes = startUp(world, line);
        openAnalytics(world, line);
        const MissionWatch* watch = nullptr;
        const CampaignGuide* campaign = nullptr;
        if (line.autoplay) {
            MissionBot::install(world, *line.autoplay, line.seed);
            watch = &MissionWatch::of(world);
            if (*line.autoplay == BotMode::Campaign) campaign = &CampaignGuide::install(world);
        }
        scenes.loadNow(line.scene);
        playScript(world, line, script);
        if (line.record) InputRecorder::of(world).start();
        int status = 0;
        if (campaign) status = playCampaign(world, *campaign, err);
        else if (watch) status = playForResult(world, line, *watch, err);
        else runFrames(world, framesToRun(line));
        world.quit();
        if (line.record && !InputRecorder::of(world).writeFile(*line.record)) {
            err << "vellorin: the input recording " << *line.record << " cannot be written\n";
            status = 1;
        }
        for (const auto& name : line.inspect) out << describe(world, name) << "\n";
        out << "scene: " << scenes.activeSceneName() << " (" << scenes.activeSceneIndex() << ")\n";
        if (watch && watch->decided()) out << watch->line() << "\n";
        if (campaign) out << campaign->table();
        return status;
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace vellorin
