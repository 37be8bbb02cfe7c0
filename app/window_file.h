#pragma once
// The desktop window's place between runs: window.txt in the player's
// folder, one line. A file that is missing, damaged or unreadable means the
// default window; an unreadable one is never replaced.
#include <optional>

#include "platform/window_geometry.h"

std::optional<vp::WindowPlacement> loadWindowPlacement();
// False when the file could not be written (said on standard error).
bool saveWindowPlacement(const vp::WindowPlacement& placement);
