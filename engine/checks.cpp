/*
 * Prints the failed invariant with its source position and aborts, and counts kings for the rule
 * that each colour has exactly one.
 */
#include "engine/checks.h"

#include <cstdio>
#include <cstdlib>

void engine_check_failed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: engine invariant failed: %s\n", file, line, what);
  std::abort();
}

namespace mchess_detail {

bool one_king_each(const MStone board[8][8]) {
  int kings[2] = {0, 0};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int t = board[y][x].m_nType;
      if (t == kWhite + kKing) ++kings[0];
      if (t == kBlack + kKing) ++kings[1];
    }
  // A missing king fails just as a second one does.
  return kings[0] == 1 && kings[1] == 1;
}

}  // namespace mchess_detail
