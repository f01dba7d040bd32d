// The loading read-out both selection screens show while a mission loads in the background: the whole percent
// reached as text ("45%") and a bar whose horizontal scale is that percent over 100.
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

} // namespace levels
} // namespace vellorin
