// Percent text and bar scale of a background scene load.
#include "frontend/LevelLoading.h"

#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vellorin::levels {

// Reads a background load for the screens: text and bar both go through the same truncated
// percent, so they agree, and a progress of 0.5 gives "50%" and a scale of 0.5.
int loadingPercent(float progress) { return static_cast<int>(std::floor(progress * 100.0f)); }

std::string loadingText(float progress) { return std::to_string(loadingPercent(progress)) + "%"; }

// A load still running does not count as failed, even if it already carries an error text.
bool loadFailed(const AsyncOperation& load) { return load.isDone && !load.error.empty(); }

void showLoading(const AsyncOperation& load, const Ref<Text>& text, const Ref<Image>& bar) {
    if (text) text->text = loadingText(load.progress);
    if (!bar) return;
    Transform& t = bar->transform();
    glm::vec3 scale = t.localScale();
    scale.x = static_cast<float>(loadingPercent(load.progress)) / 100.0f;
    t.setLocalScale(scale);
}

} // namespace vellorin::levels
