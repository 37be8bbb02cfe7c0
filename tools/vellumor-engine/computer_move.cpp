/*
 * Runs one search on the shared engine mChess and copies its findings into a fresh ComputerMove.
 * The position is loaded and checked first, then the capture counts and the clock are set, since
 * the search starts from them. Each failure returns before out is written.
 */
#include "tools/vellumor-engine/computer_move.h"

#include <ctime>

#include "core/random.h"
#include "engine/mchess.h"
#include "engine/position.h"

namespace {
std::time_t g_seed = 0;
std::time_t fixed_seconds() { return g_seed; }
}  // namespace

bool computer_move(const std::string& fen, int difficulty, long seed, const int* captures, ComputerMove* out,
    std::string* error) {
  MChess& e = mChess;
  if (!load_fen_computer_to_move(e, fen, error) || !check_reachable(e, e.m_nTopColor, error)) return false;
  if (captures) {
    e.m_nTopCatch = captures[0];
    e.m_nBottomCatch = captures[1];
  }
  // Both branches set the clock, so a seed from an earlier call cannot linger into an unseeded
  // one.
  if (seed >= 0) {
    g_seed = static_cast<std::time_t>(seed);
    rnd_set_clock(&fixed_seconds);
  } else {
    rnd_set_clock(nullptr);
  }
  if (legal_move_count(e, e.m_nTopColor) == 0) {
    *error = std::string("the side to move has no legal move: ") +
             (e.is_check(e.m_nBottomColor) ? "checkmate" : "stalemate");
    return false;
  }
  MChess::s_nodeCount = 0;
  e.play_ai(difficulty);
  *out = ComputerMove{};
  out->leafPly = e.m_nLeafPly;
  out->nodes = MChess::s_nodeCount;
  for (int i = 0; i < MChess::s_rootCount; ++i) {
    const MRootMove& r = e.m_rootMoves[i];
    out->roots.emplace_back(move_text(e, r.move), r.score);
    if (r.move.m_nFromX == e.m_curMove.m_nFromX && r.move.m_nFromY == e.m_curMove.m_nFromY &&
        r.move.m_nToX == e.m_curMove.m_nToX && r.move.m_nToY == e.m_curMove.m_nToY)
      out->score = r.score;
  }
  out->move = move_text(e, e.m_curMove);
  // The match asks for the piece right after the search, as here.
  if (e.m_bPromotion) {
    const int kind = computer_promotion(difficulty);
    e.after_promotion(kind);
    e.m_bPromotion = 0;
    // The kind indexes the string: 1 adds q, 4 adds n, so "e7e8" with kind 1 becomes "e7e8q".
    out->move += "?qrbn"[kind];
  }
  return true;
}
