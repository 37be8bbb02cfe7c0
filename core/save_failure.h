#pragma once
// A save of the player's files that did not happen. Nothing on disk changed
// and the game plays on from memory, but the player must not believe it
// was kept: the reason goes to standard error and the kind to whoever tells
// the player (the application sets that up).
#include <functional>
#include <string>

enum class SaveFailure {
  DiskFull,  // no space left, or the quota is used up
  Other,
};

// The kind an errno value reads as to the player.
SaveFailure saveFailureOf(int err);

// `err` is the errno the failed write left (0 when none is known). Safe
// from any thread; the handler runs on the reporting one.
void reportSaveFailure(const std::string& path, int err);

// nullptr: standard error only.
void setSaveFailureHandler(std::function<void(SaveFailure)> handler);
