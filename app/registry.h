#pragma once
// Tells the headless driver about the game: its scenes by class name, the
// `set` command's globals, the host callbacks and the match's computer player.
void registerGameWithDriver();
// Every scene's creator, for scene-to-scene navigation (core/scenes.h).
void registerGameScenes();
