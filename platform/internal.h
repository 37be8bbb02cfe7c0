// Private plumbing shared by the layer's sources; game code never includes it.
#pragma once
#include <string>

#include "platform/node.h"

namespace vp {
class Texture2D;
}

namespace vp::detail {

// Timers and actions of every node, advanced once per frame by the director.
void tickTimers(float dt);
void tickActions(float dt);
void forgetTimers(Node* target);
void forgetActions(Node* target);
void resetTimersAndActions();  // tests: drop everything
// Seconds until a timer of a running node is due: 0 while an action runs
// (it moves every frame), infinity when nothing is scheduled.
double secondsToNextTimer();
std::size_t timerCount();
std::size_t actionCount();

// Formats a number the way the dump shows it (at most 3 decimals, no trailing zeros).
std::string num(float v);
std::string quote(const std::string& s);  // "…" with \n, \" and \\ escaped

void forgetUpload(Texture2D* t);  // frees the renderer's copy of the pixels

}  // namespace vp::detail
