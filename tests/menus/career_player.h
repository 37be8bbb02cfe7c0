#pragma once
// The player's side of a tournament match in tests: a small alpha-beta
// search over material on the engine's own boards, four plies deep, so it
// sees mates in two and the tactics a one-ply computer leaves open. It runs
// only while the match is waiting for the player (the worker owns nothing).
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/codes.h"
#include "engine/mchess.h"
#include "engine/position.h"

namespace career {

struct Move {
  int fy = -1, fx = -1, ty = -1, tx = -1;
};

inline int value(int code) {
  static const int kValue[6] = {20000, 900, 500, 330, 320, 100};
  return is_piece(code) ? kValue[kind_of(code)] : 0;
}

// Material and a push towards the end: pawns forward, the lone king to the edge.
inline int evaluate(int us, int bottom) {
  int score = 0, theirMaterial = 0, theirKingY = 0, theirKingX = 0, ourKingY = 0, ourKingX = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The working board: the search plays its lines there.
      const int c = MChess::m_pan[y][x].m_nColor;
      if (c != kWhite && c != kBlack) continue;
      const int t = MChess::m_pan[y][x].m_nType;
      const int kind = kind_of(t);
      const int v = kind == kKing ? 0 : value(t);
      int bonus = 0;
      const int centre = 14 - std::abs(2 * y - 7) - std::abs(2 * x - 7);
      if (kind == kPawn) bonus = 4 * (c == bottom ? 6 - y : y - 1) + (centre > 8 ? 6 : 0);
      if (kind == kKnight || kind == kBishop || kind == kQueen) bonus = 2 * centre;
      if (c == us) score += v + bonus;
      else score -= v + bonus, theirMaterial += v;
      if (kind == kKing) {
        if (c == us) ourKingY = y, ourKingX = x;
        else theirKingY = y, theirKingX = x;
      }
    }
  if (theirMaterial < 1300) {
    const int edge = std::max(std::abs(2 * theirKingY - 7), std::abs(2 * theirKingX - 7));
    const int near = std::max(std::abs(ourKingY - theirKingY), std::abs(ourKingX - theirKingX));
    score += 10 * edge - 6 * near;
  }
  return score;
}

// Negamax on pseudo-legal moves: taking the king ends the line.
inline int search(int colour, int us, int bottom, int depth, int alpha, int beta, int slot, Move* best) {
  MMove* list = mChess.m_plyMoves[slot];
  const int n = mChess.find_allmove(list, 0, colour);
  mChess.s_passrcast(slot);
  const int sign = colour == us ? 1 : -1;
  if (n == 0) return 0;
  for (int i = 0; i < n; ++i)
    if (is_piece(list[i].m_nKind) && kind_of(list[i].m_nKind) == kKing) return 100000 + depth;
  if (depth == 0) return sign * evaluate(us, bottom);
  int bestScore = -1000000;
  for (int i = 0; i < n; ++i) {
    const MMove mv = list[i];
    const Rights before = Rights::save(mChess);
    mChess.do_move(MChess::m_pan, mv, true);
    const int score = -search(other_colour(colour), us, bottom, depth - 1, -beta, -alpha, slot + 1, nullptr);
    mChess.undo_move(MChess::m_pan, mv, slot);
    before.restore(mChess);
    if (score > bestScore) {
      bestScore = score;
      if (best) *best = {mv.m_nFromY, mv.m_nFromX, mv.m_nToY, mv.m_nToX};
    }
    alpha = std::max(alpha, score);
    if (alpha >= beta) break;
  }
  // Every move loses the king: mated if in check now, else stalemate (a draw).
  if (bestScore <= -100000) {
    MMove* replies = mChess.m_plyMoves[slot + 1];
    const int m = mChess.find_allmove(replies, 0, other_colour(colour));
    bool check = false;
    for (int i = 0; i < m; ++i)
      if (is_piece(replies[i].m_nKind) && kind_of(replies[i].m_nKind) == kKing) check = true;
    if (!check) return 0;
  }
  return bestScore;
}

// Positions the player has already left behind: going back to one would
// let the computer repeat the game into a draw.
inline std::set<std::string>& seen() {
  static std::set<std::string> s;
  return s;
}
inline std::string position() {
  std::string k;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      k += static_cast<char>('a' + MChess::m_pan[y][x].m_nType * 2 + (MChess::m_pan[y][x].m_nColor == kBlack));
  return k;
}

// The move for `colour`, whose pieces stand at the bottom when `bottom` is it.
inline Move choose(int colour, int bottom) {
  constexpr int kRoot = 2;
  MMove* list = mChess.m_plyMoves[kRoot];
  const int n = mChess.find_allmove(list, 0, colour);
  mChess.s_passrcast(kRoot);
  Move best;
  int bestScore = -10000000;
  std::string bestKey;
  for (int i = 0; i < n; ++i) {
    const MMove mv = list[i];
    const Rights before = Rights::save(mChess);
    mChess.do_move(MChess::m_pan, mv, true);
    const std::string key = position();
    int score = -search(other_colour(colour), colour, bottom, 3, -1000000, 1000000, kRoot + 1, nullptr);
    if (seen().count(key)) score -= 200;
    mChess.undo_move(MChess::m_pan, mv, kRoot);
    before.restore(mChess);
    if (score > bestScore) {
      bestScore = score;
      best = {mv.m_nFromY, mv.m_nFromX, mv.m_nToY, mv.m_nToX};
      bestKey = key;
    }
  }
  seen().insert(bestKey);
  return best;
}

}  // namespace career
