/*
 * Makes the mission pictures one after another in a single hidden session. runStills sets up the
 * scratch save, the fixed picture size and the session, then calls takeStill for each scene. A
 * scene that fails is reported and the rest are still tried, with the failure kept for the exit
 * status.
 */
#include "app/StillsCommand.h"

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/DesktopSession.h"
#include "app/gl/GlRenderBackend.h"
#include "core/SceneVocabulary.h"
#include "engine/base/Time.h"
#include "engine/base/World.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace vellorin {
namespace {


// A save of its own, removed afterwards: the pictures never depend on the player's progress.
struct ScratchSave {
    // The process id keeps runs going on at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("vellorin-stills-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run could still be there.
    ScratchSave() { std::filesystem::remove_all(dir); }
    ~ScratchSave() {
        // An exception leaving a destructor would end the program, so a failed removal is ignored.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

std::vector<std::string> missionScenes(const CommandLine& line, const SceneManager& scenes) {
    // Names given by the user are passed on unchecked; takeStill turns down those that are not
    // missions.
    if (!line.checkScenes.empty()) return line.checkScenes;
    std::vector<std::string> names;
    for (int index = scenes::firstMissionIndex; index <= scenes::lastMissionIndex; ++index)
        if (const std::string* name = scenes.buildOrder().nameAt(index)) names.push_back(*name);
    return names;
}

// The opening view with no canvas over it (the binoculars' mask, the briefing, the skip button).
void hideInterface(World& world) {
    for (const auto& object : world.objects())
        if (auto* canvas = object->getComponent<Canvas>()) canvas->setEnabled(false);
}

bool takeStill(DesktopSession& session, const std::string& scene, const std::filesystem::path& content,
               std::ostream& out, std::ostream& err) {
    World& world = session.world();
    SceneManager& scenes = session.scenes();
    const std::optional<int> index = scenes.buildOrder().indexOf(scene);
    const std::optional<int> number = index ? scenes::missionNumber(*index) : std::nullopt;
    if (!number) {
        err << "vellorin: stills: \"" << scene << "\" is not a mission scene of the build order\n";
        return false;
    }
    try {
        scenes.loadNow(scene);
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        return false;
    }
    // Rounds to the nearest whole number of steps; a step of 0.02 seconds, for example, would make
    // 400 of them.
    for (long long i = std::llround(stillSeconds / tunedFrameSeconds); i > 0; --i) world.step(tunedFrameSeconds);
    hideInterface(world);
    // Hiding the canvases does not alter the frame already drawn, so one more step must come
    // between hideInterface and writePng.
    world.step(tunedFrameSeconds);
    const std::filesystem::path file = stillFile(content, *number);
    std::string error;
    if (!session.backend().writePng(file, error)) {
        err << "vellorin: stills: " << scene << ": " << error << "\n";
        return false;
    }
    out << "still: " << scene << " -> " << file.string() << "\n";
    return true;
}

} // namespace

// Mission 3 goes to textures/MissionCard3.png under the content folder.
std::filesystem::path stillFile(const std::filesystem::path& content, int number) {
    return content / "textures" / ("MissionCard" + std::to_string(number) + ".png");
}

int runStills(const CommandLine& line, std::ostream& out, std::ostream& err) {
    // Declared before the session and so destroyed after it: the folder is removed only once the
    // session has let go of its files.
    ScratchSave save;
    // Works on a copy, where the scratch folder and picture size replace whatever the user gave.
    CommandLine shot = line;
    shot.dataDir = save.dir.string();
    shot.size = CommandLine::Size{StillSize::width, StillSize::height};
    GameWindow::Options options;
    options.width = StillSize::width;
    options.height = StillSize::height;
    options.hidden = true;
    options.offscreenWithoutDisplay = true;
    std::unique_ptr<DesktopSession> session = DesktopSession::start(shot, options, err);
    if (!session) return 1;
    const std::filesystem::path content = shot.content ? std::filesystem::path(*shot.content)
                                                       : SceneManager::defaultContentRoot();
    bool ok = true;
    for (const std::string& scene : missionScenes(shot, session->scenes()))
        ok = takeStill(*session, scene, content, out, err) && ok;
    session->world().quit();
    return ok ? 0 : 1;
}

} // namespace vellorin
