#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include <DetourNavMesh.h>
#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/anim/ClipFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/input/InputScript.h"
#include "engine/kit/AdSettings.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavTileCheck.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"

namespace vellorin::fuzz {

namespace {

namespace fs = std::filesystem;

std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

const fs::path& scratch() {
    static const fs::path dir = [] {
        fs::path made = fs::temp_directory_path() / ("vellorin-fuzz-" + std::to_string(getpid()));
        fs::create_directories(made / "ads");
        return made;
    }();
    return dir;
}

void writeFile(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Two soldiers walk across the mesh, one in the crowd and one alone on a planned route, so the tile is read the
// way a mission reads it: nearest polygons, paths, corridors and the crowd's steering.
void walkAcross(World& world, const NavMeshWorld& nav) {
    const dtMeshHeader& tile = *static_cast<const dtNavMesh*>(nav.navMesh())->getTile(0)->header;
    const glm::vec3 low{tile.bmin[0], tile.bmin[1], tile.bmin[2]};
    const glm::vec3 high{tile.bmax[0], tile.bmax[1], tile.bmax[2]};
    const glm::vec3 corners[] = {low + (high - low) * glm::vec3(0.2f, 0.5f, 0.2f),
                                 low + (high - low) * glm::vec3(0.8f, 0.5f, 0.8f)};
    for (int walker = 0; walker < 2; ++walker) {
        GameObject& soldier = world.createObject("Soldier" + std::to_string(walker));
        soldier.transform().setPosition(corners[walker]);
        auto& agent = soldier.addComponent<NavMeshAgent>();
        agent.avoidOthers = walker == 0;
        agent.SetDestination(corners[1 - walker]);
    }
    for (int frame = 0; frame < 30; ++frame) world.step(1.0f / 60.0f);
}

} // namespace

void sceneFile(const std::uint8_t* data, std::size_t size) {
    const LogCapture quiet; // reports are expected for almost every input
    static const bool registered = (registerEngineTypes(TypeRegistry::global()), true);
    (void)registered;
    // Set up as the game sets a world up: components that read the save (the game's, when a test before this
    // one has registered them) must find one.
    Prefs prefs = Prefs::inMemory();
    World world(1);
    world.setPrefs(&prefs);
    TemplateLibrary templates(fs::path(VELLORIN_CONTENT_DIR) / "templates");
    try {
        const nlohmann::json document = parseJsonText(textOf(data, size), "fuzz.json");
        StagedObjects staged = SceneLoader(world, templates).buildScene(document, "fuzz.json");
        world.adopt(std::move(staged.objects));
        world.step(1.0f / 60.0f);
    } catch (const ContentError&) {
    }
}

void clipFile(const std::uint8_t* data, std::size_t size) {
    const LogCapture quiet; // reports are expected for almost every input
    parseClip(textOf(data, size), "fuzz.json", "fuzz");
}

void settingsFile(const std::uint8_t* data, std::size_t size) {
    const LogCapture quiet; // reports are expected for almost every input
    if (size == 0) return;
    const std::string_view text = textOf(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: writeFile(scratch() / "ads" / "networks.json", text), fs::remove(scratch() / "ads" / "ids.json"); break;
    case 1: writeFile(scratch() / "ads" / "ids.json", text), fs::remove(scratch() / "ads" / "networks.json"); break;
    case 2: writeFile(scratch() / "analytics.json", text), AnalyticsSettings::load(scratch() / "analytics.json"); return;
    default: AudioClip::fromRecipe("fuzz", text, "fuzz.json"); return;
    }
    AdSettings::load(scratch() / "ads");
}

void inputScript(const std::uint8_t* data, std::size_t size) {
    const LogCapture quiet; // reports are expected for almost every input
    InputScriptParse parsed = InputScript::parse(textOf(data, size), "fuzz.script");
    if (!parsed.ok()) return;
    World world(1);
    InputScript::of(world).play(std::move(parsed.actions), "fuzz.script");
    for (int frame = 0; frame < 60; ++frame) world.step(1.0f / 60.0f);
}

// The first byte picks what is fed: the bytes as a whole stored mesh file, or as the tile inside a header that
// passes every check (a hostile file with a correct checksum). A tile is read as the game reads it: checked
// first, handed to the path finder only when it passes, and then walked on.
void storedNavMesh(const std::uint8_t* data, std::size_t size) {
    const LogCapture quiet;
    if (size == 0) return;
    const fs::path file = scratch() / "fuzz.navmesh";
    if (data[0] % 2 == 0) {
        writeFile(file, textOf(data + 1, size - 1));
    } else {
        StoredNavMesh mesh{1, std::vector<unsigned char>(data + 1, data + size)};
        NavMeshFile::write(file, mesh);
    }
    const NavMeshFileRead read = NavMeshFile::read(file);
    if (!read.mesh || !navTileProblem(read.mesh->tile).empty()) return;
    World world(1);
    NavMeshWorld& nav = NavMeshWorld::of(world);
    if (nav.install(read.mesh->tile)) walkAcross(world, nav);
}

const std::vector<NamedTarget>& targets() {
    static const std::vector<NamedTarget> all = {
        {"scene", sceneFile},   {"clip", clipFile},         {"settings", settingsFile},
        {"script", inputScript}, {"navmesh", storedNavMesh}};
    return all;
}

} // namespace vellorin::fuzz
