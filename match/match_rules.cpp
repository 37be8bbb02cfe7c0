/*
 * Decides the repetition draw from the move record and turns clock seconds into text.
 */
#include "match/match_rules.h"

#include <cstdio>

#include "core/gibo.h"

bool isRepetition(const signed char* gx, const signed char* gy, int n) {
  if (n <= 11) return false;
  if (n > kGiboMaxMoves) n = kGiboMaxMoves;
  // With n = 12, i runs from 0 to 3, and entries 0, 4 and 8 must match.
  for (int i = n - 12; i <= n - 9; ++i) {
    if (gx[i] != gx[i + 4] || gx[i] != gx[i + 8]) return false;
    if (gy[i] != gy[i + 4] || gy[i] != gy[i + 8]) return false;
  }
  return true;
}

void formatMainTime(char* buf, std::size_t len, int t) {
  std::snprintf(buf, len, "%02d:%02d:%02d", t / 3600, (t / 60) % 60, t % 60);
}

void formatSeconds(char* buf, std::size_t len, int t) { std::snprintf(buf, len, "%02d", t); }
