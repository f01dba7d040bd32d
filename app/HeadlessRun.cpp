#include "app/HeadlessRun.h"

#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/StartUp.h"
#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

long long framesToRun(const CommandLine& line) {
    if (line.frames) return *line.frames;
    if (line.seconds) return std::llround(*line.seconds / frameSeconds);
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
            const nlohmann::json value = field->encode(*c);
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

} // namespace

int runHeadless(const CommandLine& line, std::ostream& out, std::ostream& err) {
    World world(line.seed);
    Prefs prefs = openPrefs(line);
    world.setPrefs(&prefs);
    try {
        SceneManager& scenes = startUp(world, line);
        openAnalytics(world, line);
        scenes.loadNow(line.scene);
        const long long frames = framesToRun(line);
        for (long long i = 0; i < frames && !world.quitRequested(); ++i) world.step(frameSeconds);
        world.quit();
        for (const auto& name : line.inspect) out << describe(world, name) << "\n";
        out << "scene: " << scenes.activeSceneName() << " (" << scenes.activeSceneIndex() << ")\n";
        return 0;
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace vellorin
