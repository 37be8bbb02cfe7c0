#pragma once
// A short line over whatever the running scene shows, for a few seconds,
// in the player's language. It takes no touches: the screen under it keeps
// working.
#include "core/save_failure.h"

namespace ui {

// Tag of the notice among the running scene's children.
inline constexpr int kSaveNoticeTag = 0x5A7E;
inline constexpr float kSaveNoticeSeconds = 3.0f;

// "Could not save…"; a newer notice replaces one still showing. Nothing
// shows without a running scene.
void showSaveFailedNotice(SaveFailure why);

}  // namespace ui
