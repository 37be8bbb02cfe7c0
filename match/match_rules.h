#pragma once
#include <cstddef>

// Small rules of the match that need no scene: the repetition draw and the
// clock texts.

// The last twelve of the n entries are one four-move cycle played three
// times (origin and destination of entries i, i + 4 and i + 8 all equal).
bool isRepetition(const signed char* gx, const signed char* gy, int n);

// Main time "%02d:%02d:%02d" and the per-move seconds "%02d".
void formatMainTime(char* buf, std::size_t len, int seconds);
void formatSeconds(char* buf, std::size_t len, int seconds);
