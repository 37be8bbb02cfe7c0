#pragma once
// The game's scenes: one table of every scene class (app/registry.cpp).
#include <functional>

#include "core/scenes.h"

struct SceneEntry {
  const char* name;  // the driver's `scene NAME`
  SceneId id;
  SceneFactory create;
};

// Every scene's creator, for scene-to-scene navigation (core/scenes.h).
void registerGameScenes();
// Every line of the table, in order.
void forEachScene(const std::function<void(const SceneEntry&)>& visit);

// Tells the headless driver about the game: its scenes by class name, the
// `set` command's globals, the host callbacks and the match's computer
// player. Defined in app/driver_commands.cpp, which the executable and the
// tests link and libvellumor.so does not.
void registerGameWithDriver();
