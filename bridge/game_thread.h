#pragma once
// Work a host thread hands to the game's thread. A callback that saves or
// reaches the scenes must not run beside the game loop, which reads and
// writes the same globals without locks.
#include <functional>

// The calling thread is the one that runs the game loop from now on.
void markGameThread();

// Runs `work` at once on the game's thread, otherwise queues it for the
// next frame and wakes the loop. Before the game has started and after it
// has closed there is no loop to run beside, and the work runs at once.
void runOnGameThread(std::function<void()> work);

// Runs the queued work in the order it came, then moves the next waiting
// host message into the mailbox; the loop calls it every frame. Work that
// queues more runs in the next frame.
void runHandedOverWork();

// The loop has stopped for good: what came during its last frame runs now,
// and later work runs at once, one piece at a time, on the thread that
// hands it over, so a grant sent while the game closes is still saved.
void closeGameThread();
