// The loading read-out both selection screens show while a mission loads in the background: the whole percent
// reached as text ("45%") and a bar whose horizontal scale is that percent over 100; and what they say when the
// load fails.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace vellorin {

class Image;
class Text;
struct AsyncOperation;

namespace levels {

// The whole percent of a progress from 0 to 1, truncated: 0.456 is 45.
int loadingPercent(float progress);
std::string loadingText(float progress);
// Either target may be missing; the bar keeps its vertical and depth scale.
void showLoading(const AsyncOperation& load, const Ref<Text>& text, const Ref<Image>& bar);

// A load that ended without its scene (a missing or damaged file; the log names it). The screen that started it
// is handed back to the player with this short word on it.
bool loadFailed(const AsyncOperation& load);
inline constexpr const char* loadFailedMessage = "THIS MISSION COULD NOT BE LOADED";

} // namespace levels
} // namespace vellorin
