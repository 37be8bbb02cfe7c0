#pragma once
// The match's side of its snapshot (core/kept_match.h): taken from the
// engine and the match globals, and put back into them.
#include <string>

#include "core/kept_match.h"

// The engine's position and the match as they stand. Main thread, with the
// computer's worker idle.
SnapshotPosition capturePosition();
MatchSnapshot captureMatch();

// Puts the match back: engine, match globals and move record. False when
// the snapshot is refused; the match globals and the record are then as
// they were, but the engine must be set up afresh.
bool restoreMatch(const MatchSnapshot& s, std::string* why = nullptr);
