// Any text as the engine command line's position: what it accepts is set up
// with either colour at the bottom, generated, walked and searched two plies
// deep, and given back unchanged; what it refuses says why.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/mchess.h"
#include "engine/position.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200) return 0;  // a position is a line; longer adds nothing
  const std::string fen(reinterpret_cast<const char*>(data), size);
  for (int bottom : {kWhite, kBlack}) {
    int side = -1;
    std::string error;
    if (!load_fen(mChess, fen, bottom, &side, &error) || !check_reachable(mChess, side, &error)) {
      FUZZ_CHECK(!error.empty());
      continue;
    }
    FUZZ_CHECK(side == kWhite || side == kBlack);
    const std::string before = to_fen(mChess, side);
    const int legal = legal_move_count(mChess, side);
    FUZZ_CHECK(perft(mChess, 1, side) == static_cast<std::uint64_t>(legal));
    perft(mChess, 2, side);
    FUZZ_CHECK(to_fen(mChess, side) == before);
    // A shallow search of the side to move: two plies, then the leaf scorer.
    mChess.m_nLeafPly = 0;
    const int v = side == kBlack ? mChess.get_max(2, -99999, 99999, 0) : mChess.get_min(2, -99999, 99999, 0);
    FUZZ_CHECK(v >= -99999 && v <= 99999);
    FUZZ_CHECK(to_fen(mChess, side) == before);
    // What it writes reads back as the same position.
    int again = -1;
    FUZZ_CHECK(load_fen(mChess, before, bottom, &again, &error) && again == side);
    FUZZ_CHECK(check_reachable(mChess, side, &error));
    FUZZ_CHECK(to_fen(mChess, side) == before);
    // The piece by piece queries the match uses.
    int rows[27], cols[27], alertRows[27], alertCols[27];
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (MChess::m_pan[y][x].m_nColor == side) {
          const int n = mChess.find_alert(rows, cols, y, x, alertRows, alertCols);
          FUZZ_CHECK(n >= 0 && n <= 27);
        }
    FUZZ_CHECK(to_fen(mChess, side) == before);
  }
  return 0;
}
