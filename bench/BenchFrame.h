// The game's fixed frame, which every bench steps its world by.
#pragma once

inline constexpr float benchFrame = 1.0f / 60.0f;
