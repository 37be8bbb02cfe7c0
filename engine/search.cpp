// The computer's search: black nodes maximise, white nodes minimise, scores
// accumulate along the line; leaves are scored in leaf.cpp.
#include <cstring>

#include "engine/bookkeeping.h"
#include "engine/checks.h"
#include "engine/eval_terms.h"
#include "engine/generator.h"
#include "engine/leaf.h"
#include "engine/make_move.h"
#include "engine/mchess.h"
#include "engine/occupancy.h"

using namespace mchess_detail;

namespace {

// Collects a node's moves already in the order a stable sort by kind gives:
// captures (sorted among themselves, usually few), then quiet moves, then en
// passant and castling.
struct SortedSink {
  MMove* captures = nullptr;
  int nCaptures = 0;
  MMove quiet[256];
  int nQuiet = 0;
  MMove special[16];
  int nSpecial = 0;

  static void fill(MMove& m, int from, int to, int kind) {
    m.m_nFromX = from & 7;
    m.m_nFromY = from >> 3;
    m.m_nToX = to & 7;
    m.m_nToY = to >> 3;
    m.m_nKind = kind;
  }
  void emit(int from, int to, int kind) {
    if (nCaptures + nQuiet + nSpecial >= 256) return;
    if (is_piece(kind)) {
      MMove m;
      fill(m, from, to, kind);
      int j = nCaptures++;
      while (j > 0 && captures[j - 1].m_nKind > kind) {
        captures[j] = captures[j - 1];
        --j;
      }
      captures[j] = m;
    } else if (kind == kQuiet) {
      fill(quiet[nQuiet++], from, to, kind);
    } else if (nSpecial < 16) {
      MMove m;
      fill(m, from, to, kind);
      int j = nSpecial++;
      while (j > 0 && special[j - 1].m_nKind > kind) {
        special[j] = special[j - 1];
        --j;
      }
      special[j] = m;
    }
  }
  int finish() {
    MMove* out = captures + nCaptures;
    std::memcpy(out, quiet, sizeof(MMove) * nQuiet);
    std::memcpy(out + nQuiet, special, sizeof(MMove) * nSpecial);
    return nCaptures + nQuiet + nSpecial;
  }
};

int generate(MChess& e, MMove* list, int color) {
  const MStone* b = &MChess::m_pan[0][0];
  SortedSink sink;
  sink.captures = list;
  for (std::uint64_t pieces = g_occ[color]; pieces; pieces &= pieces - 1)
    gen_piece(e, b, __builtin_ctzll(pieces), sink);
  return sink.finish();
}

template <int Side>
int node(MChess& e, int ply, int alpha, int beta, int score) {
  ++MChess::s_nodeCount;
  constexpr bool black = Side == kBlack;
  ENGINE_CHECK(ply >= 0 && ply < 8);
  if (ply <= e.m_nLeafPly) return leaf_node(e, Side, ply, alpha, beta, score);
  MMove* list = e.m_plyMoves[ply];
  const int n = generate(e, list, Side);
  e.m_plyCount[ply] = n;
  e.s_passrcast(ply);
  if (n == 0) return score;
  if (list[0].m_nKind == other_colour(Side) + kKing) return black ? 99992 + ply : -(99992 + ply);
  const int catches = e.m_nTopCatch + e.m_nBottomCatch;
  for (int i = 0; i < n; ++i) {
    const MMove mv = list[i];
    const int t = MChess::m_pan[mv.m_nFromY][mv.m_nFromX].m_nType;
    // A king is never taken on the board: the capture ends the node above.
    // So a position with one king of each colour keeps them.
    ENGINE_CHECK(!is_piece(mv.m_nKind) || kind_of(mv.m_nKind) != kKing);
    const UnmakeGuard guard(e, MChess::m_pan);
    make_move(MChess::m_pan, mv);
    bookkeep(e, MChess::m_pan, mv);
    occ_refresh_move(mv);
    const int terms =
        move_terms(e, t, Side, mv.m_nFromY * 8 + mv.m_nFromX, mv.m_nToY * 8 + mv.m_nToX, mv.m_nKind, catches);
    int f;
    if constexpr (black) f = node<kWhite>(e, ply - 1, alpha, beta, score + kValue[mv.m_nKind] + terms);
    else f = node<kBlack>(e, ply - 1, alpha, beta, score + terms - kValue[mv.m_nKind]);
    unmake_move(MChess::m_pan, mv);
    e.o_passrcast(ply);
    occ_refresh_move(mv);
    ENGINE_CHECK(guard.unchanged());
    if constexpr (black) {
      if (f >= beta) return 99992 + ply;
      if (f > alpha) alpha = f;
    } else {
      if (f <= alpha) return -(99992 + ply);
      if (f < beta) beta = f;
    }
  }
  return black ? alpha : beta;
}

}  // namespace

int MChess::get_max(int ply, int alpha, int beta, int score) {
  if (ply < 0 || ply > 7) return score;  // plies index the fixed per-ply arrays
  occ_rebuild();
  return node<kBlack>(*this, ply, alpha, beta, score);
}

int MChess::get_min(int ply, int alpha, int beta, int score) {
  if (ply < 0 || ply > 7) return score;
  occ_rebuild();
  return node<kWhite>(*this, ply, alpha, beta, score);
}
