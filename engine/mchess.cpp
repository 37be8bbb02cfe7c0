/*
 * Runs the game on two static boards: trial and real moves are played on the working board, and
 * the display board follows once a move stands. A chosen move goes through find_point, is_move,
 * set_move and set_put, while play_ai ends in set_put directly. Each trial saves the en-passant
 * square and castling flags in a numbered slot, plays, looks at the replies and undoes from the
 * same slot, so nested trials need different slots and move lists. init_ready has to run before
 * any of this.
 */
#include "engine/mchess.h"

#include <cstring>

#include "core/random.h"
#include "engine/attacks.h"
#include "engine/bookkeeping.h"
#include "engine/checks.h"
#include "engine/eval_terms.h"
#include "engine/generator.h"
#include "engine/make_move.h"
#include "engine/search_memory.h"
#include "engine/squares.h"

// Static, so every MChess object shares one position. Zero is a piece code, so the zeroed start is
// no empty board until init_ready fills it.
MStone MChess::m_pan[8][8];
MStone MChess::m_dpan[8][8];
int MChess::s_rootCount = 0;
int MChess::s_pieceCount = 0;
std::uint64_t MChess::s_nodeCount = 0;

MChess mChess;

using namespace mchess_detail;

MMove::MMove(int fromY, int fromX, int toY, int toX) { set(fromY, fromX, toY, toX); }

// The kind is whatever stands on the target now, so this must run before the move is played. En
// passant and castling need the five-argument form.
void MMove::set(int fromY, int fromX, int toY, int toX) {
  set(fromY, fromX, toY, toX, MChess::m_pan[toY][toX].m_nType);
}

MChess::MChess() {
  m_nLeafPly = 0;
  std::memset(m_aPassX, 0, sizeof m_aPassX);
  std::memset(m_aPassY, 0, sizeof m_aPassY);
  std::memset(m_bCastleSave, 0, sizeof m_bCastleSave);
  std::memset(m_plyCount, 0, sizeof m_plyCount);
  m_bCatch = m_bPassCatch = m_bCastling = m_bPromotion = 0;
  m_bCheck = m_bCheckMate = m_bStaleMate = m_bDraw = 0;
}

// ---------------------------------------------------------------- setup

int MChess::get_type(int y, int x) {
  // Reads the display board, so a trial on the working board doesn't show.
  if (!on_board(y, x)) return kEmpty;
  return m_dpan[y][x].m_nType;
}

int MChess::get_color(int y, int x) {
  if (!on_board(y, x)) return kEmpty;
  return m_dpan[y][x].m_nColor;
}

void MChess::set_pojin() {
  static const int kBack[8] = {kRook, kKnight, kBishop, kQueen, kKing, kBishop, kKnight, kRook};
  const int T = m_nTopColor, B = m_nBottomColor;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) emptied(m_pan[y][x]);
  for (int x = 0; x < 8; ++x) {
    m_pan[0][x].set(T + kBack[x], T);
    m_pan[1][x].set(T + kPawn, T);
    m_pan[7][x].set(B + kBack[x], B);
    m_pan[6][x].set(B + kPawn, B);
  }
  // Turned half a turn: the queens stay on file d, the kings on file e.
  if (B == kBlack) {
    m_pan[0][3].m_nType = T + kKing;
    m_pan[0][4].m_nType = T + kQueen;
    m_pan[7][3].m_nType = kBlack + kKing;
    m_pan[7][4].m_nType = kBlack + kQueen;
  }
  ENGINE_CHECK(one_king_each(m_pan));
  std::memcpy(m_dpan, m_pan, sizeof m_pan);
}

void MChess::init_ready(int bottomColor, int topColor) {
  m_nCatchType = kEmpty;
  m_nTopCatch = m_nBottomCatch = 0;
  m_nPassX = m_nPassY = -1;
  std::memset(m_bCastle, 0, sizeof m_bCastle);
  m_nLastToX = m_nLastToY = m_nLastFromX = m_nLastFromY = -1;
  // The last game's report may never have been read (a match left on its
  // mate notice); a fresh board owes nothing to it.
  m_bCatch = m_bPassCatch = m_bCastling = m_bPromotion = 0;
  m_bCheck = m_bCheckMate = m_bStaleMate = m_bDraw = 0;
  m_nBottomColor = bottomColor;
  m_nTopColor = topColor;
  set_pojin();
}

// Replays a move on the working board and copies the result to the display board. A piece code as
// kind names what the piece turns into, unlike in MMove, where it names the piece taken, so a
// plain capture has to come as kQuiet.
void MChess::put_stone(int fromY, int fromX, int toY, int toX, int kind) {
  // Moves come from record files: refuse what would index outside the board.
  if (!on_board(fromY, fromX) || !on_board(toY, toX) || kind < 0 || kind > kCastling) return;
  m_nLastToX = toX;
  m_nLastToY = toY;
  m_nLastFromX = fromX;
  m_nLastFromY = fromY;
  m_pan[toY][toX] = m_pan[fromY][fromX];
  emptied(m_pan[fromY][fromX]);
  if (kind == kEnPassant) {
    emptied(m_pan[fromY][toX]);
  } else if (kind == kCastling) {
    if (fromX < toX) {
      m_pan[fromY][toX - 1] = m_pan[fromY][7];
      emptied(m_pan[fromY][7]);
    } else {
      // With both columns 7 this would write column 8, so the rook is not placed then.
      if (toX + 1 <= 7) m_pan[fromY][toX + 1] = m_pan[fromY][0];
      emptied(m_pan[fromY][0]);
    }
  } else if (kind != kQuiet) {
    // A promotion: the piece keeps its colour. A damaged record may name a
    // piece of the other colour or promote an empty square; the square must
    // stay a consistent piece, or making and unmaking moves would change it.
    // Nothing becomes a king: the check test relies on one king per colour.
    MStone& to = m_pan[toY][toX];
    if ((to.m_nColor == kWhite || to.m_nColor == kBlack) && kind_of(kind) != kKing)
      to.m_nType = to.m_nColor + kind_of(kind);
  }
  std::memcpy(m_dpan, m_pan, sizeof m_pan);
}

// ---------------------------------------------------------------- generation

namespace {
struct ListSink {
  MMove* list;
  int n;
  int cap;
  void emit(int from, int to, int kind) {
    if (n >= cap) return;  // only hand-made positions could get here
    MMove& m = list[n++];
    m.m_nFromX = from & 7;
    m.m_nFromY = from >> 3;
    m.m_nToX = to & 7;
    m.m_nToY = to >> 3;
    m.m_nKind = kind;
  }
};

// Stable sort by kind: a counting sort gives exactly the insertion sort's order.
void sort_by_kind(MMove* list, int n) {
  if (n < 2) return;
  int counts[16] = {};  // every move kind, 0..kCastling
  bool sorted = true;
  for (int i = 0; i < n; ++i) {
    ++counts[list[i].m_nKind];
    if (i && list[i].m_nKind < list[i - 1].m_nKind) sorted = false;
  }
  if (sorted) return;
  int start[16];
  int acc = 0;
  // Turns the counts into first places. Kinds 12, 4, 12, 1 give place 0 to 1, place 1 to 4 and
  // place 2 to 12, so the output is 1, 4, 12, 12 with the two 12s in their old order.
  for (int k = 0; k < 16; ++k) {
    start[k] = acc;
    acc += counts[k];
  }
  MMove tmp[256];
  for (int i = 0; i < n; ++i) tmp[start[list[i].m_nKind]++] = list[i];
  std::memcpy(list, tmp, sizeof(MMove) * n);
}
}  // namespace

// Appends one piece's moves from index count on and returns the new total; an empty square leaves
// count as it was. Whether a move exposes the own king is tested later, in is_move.
int MChess::find_move(MMove* list, int count, int y, int x) {
  if (!on_board(y, x)) return count;
  const MStone* b = &m_pan[0][0];
  const int sq = y * 8 + x;
  if (b[sq].m_nColor == kEmpty) return count;
  ListSink sink{list, count, 256};
  gen_piece(*this, b, sq, sink);
  return sink.n;
}

int MChess::find_allmove(MMove* list, int count, int color) {
  const MStone* b = &m_pan[0][0];
  ListSink sink{list, count, 256};
  for (int sq = 0; sq < 64; ++sq)
    if (b[sq].m_nColor == color) gen_piece(*this, b, sq, sink);
  // Sorts from the start of the list, so entries placed before count move too. result_turn relies
  // on this order.
  sort_by_kind(list, sink.n);
  return sink.n;
}

// color is the attacking side: the king tested is the other side's.
int MChess::is_check(int color) { return attacks_king(*this, color) ? 1 : 0; }

int MChess::find_point(int* rows, int* cols, int y, int x) {
  // A queen in the open has 27 moves, the most for one piece and the size of m_pieceMoves. The
  // list and s_pieceCount stay behind for is_move, which needs a find_point on the same square
  // first.
  const int n = find_move(m_pieceMoves, 0, y, x);
  s_pieceCount = n;
  for (int i = 0; i < n; ++i) {
    rows[i] = m_pieceMoves[i].m_nToY;
    cols[i] = m_pieceMoves[i].m_nToX;
  }
  return n;
}

// Plays each of the piece's moves in turn and marks the targets that an enemy reply could then
// reach. The others get -1 in both arrays.
int MChess::find_alert(int* rows, int* cols, int y, int x, int* alertRows, int* alertCols) {
  const int n = find_point(rows, cols, y, x);
  const int opp = other_colour(m_pan[y][x].m_nColor);
  for (int i = 0; i < n; ++i) {
    const MMove mv = m_pieceMoves[i];
    s_passrcast(0);
    const UnmakeGuard guard(*this, m_pan);
    do_move(m_pan, mv, true);
    const int replies = find_allmove(m_plyMoves[0], 0, opp);
    m_plyCount[0] = replies;
    undo_move(m_pan, mv, 0);
    ENGINE_CHECK(guard.unchanged());
    bool threatened = false;
    for (int j = 0; j < replies && !threatened; ++j)
      threatened = m_plyMoves[0][j].m_nToY == mv.m_nToY && m_plyMoves[0][j].m_nToX == mv.m_nToX;
    alertRows[i] = threatened ? mv.m_nToY : -1;
    alertCols[i] = threatened ? mv.m_nToX : -1;
  }
  return n;
}

// Looks the target up in the last find_point list, plays it and tests the own king. On 1 the move
// stays on the working board and in m_curMove for set_move to finish; on 0 the board is as before.
int MChess::is_move(int fromY, int fromX, int toY, int toX) {
  if (!on_board(fromY, fromX)) return 0;
  const int m = m_pan[fromY][fromX].m_nColor;
  int found = -1;
  for (int i = 0; i < s_pieceCount; ++i) {
    if (m_pieceMoves[i].m_nToY == toY && m_pieceMoves[i].m_nToX == toX) {
      found = i;
      break;
    }
  }
  if (found < 0) return 0;
  m_curMove = m_pieceMoves[found];
  s_passrcast(0);
  const UnmakeGuard guard(*this, m_pan);
  do_move(m_pan, m_curMove, true);
  if (is_check(other_colour(m))) {
    undo_move(m_pan, m_curMove, 0);
    ENGINE_CHECK(guard.unchanged());
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------- make / unmake

void MChess::do_move(MStone board[8][8], MMove mv, bool bookkeeping) {
  make_move(board, mv);
  // The en-passant square and castling flags are shared by both boards, so a real move updates
  // them once, on the working board, and is played on the display board without this step.
  if (bookkeeping) update_passrcast(board, mv);
}

void MChess::undo_move(MStone board[8][8], MMove mv, int slot) {
  unmake_move(board, mv);
  // The slot must have been filled before the matching do_move, or an older position's flags come
  // back.
  o_passrcast(slot);
}

void MChess::update_passrcast(MStone board[8][8], MMove mv) { bookkeep(*this, board, mv); }

void MChess::s_passrcast(int slot) {
  ENGINE_CHECK(slot >= 0 && slot < 8);
  m_aPassX[slot] = m_nPassX;
  m_aPassY[slot] = m_nPassY;
  for (int f = 0; f < 6; ++f) m_bCastleSave[f][slot] = m_bCastle[f];
}

void MChess::o_passrcast(int slot) {
  ENGINE_CHECK(slot >= 0 && slot < 8);
  m_nPassX = m_aPassX[slot];
  m_nPassY = m_aPassY[slot];
  for (int f = 0; f < 6; ++f) m_bCastle[f] = m_bCastleSave[f][slot];
}

// Finishes what is_move accepted: m_curMove is the move played, and the arguments only record the
// last move.
void MChess::set_move(int fromY, int fromX, int toY, int toX) {
  do_move(m_dpan, m_curMove, false);
  m_nLastToX = toX;
  m_nLastToY = toY;
  m_nLastFromX = fromX;
  m_nLastFromY = fromY;
  set_put(m_curMove);
}

// Sets the report flags and capture counts for a move already on the working board. The mover is
// read off its target, so the last-move fields must be set before the call.
void MChess::set_put(MMove mv) {
  m_bCatch = m_bPassCatch = m_bCastling = m_bPromotion = 0;
  if (!on_board(m_nLastToY, m_nLastToX)) return;
  const MStone mover = m_pan[m_nLastToY][m_nLastToX];
  auto count_capture = [&] {
    if (mover.m_nColor == m_nBottomColor) ++m_nBottomCatch;
    else ++m_nTopCatch;
  };
  if (is_piece(mv.m_nKind)) {
    count_capture();
    m_nCatchType = mv.m_nKind;
    m_bCatch = 1;
  } else if (mv.m_nKind == kEnPassant) {
    m_nCatchType = other_colour(mover.m_nColor) + kPawn;
    count_capture();
    m_bPassCatch = 1;
  } else if (mv.m_nKind == kCastling) {
    m_bCastling = 1;
  }
  const bool pawn = mover.m_nType == kWhite + kPawn || mover.m_nType == kBlack + kPawn;
  // The piece is still a pawn here; after_promotion changes it and judges the position again,
  // since the new piece may give check.
  if (pawn && (m_nLastToY == 0 || m_nLastToY == 7)) m_bPromotion = 1;
  set_result();
}

void MChess::after_promotion(int kind) {
  // The choice may come from a peer: only queen, rook, bishop or knight.
  if (kind < kQueen || kind > kKnight || !on_board(m_nLastToY, m_nLastToX)) return;
  MStone& sq = m_pan[m_nLastToY][m_nLastToX];
  if (sq.m_nColor != kWhite && sq.m_nColor != kBlack) return;
  sq.m_nType = kind + sq.m_nColor;
  m_dpan[m_nLastToY][m_nLastToX].m_nType = sq.m_nType;
  set_result();
}

// ---------------------------------------------------------------- evaluation and search

int MChess::evaluate(MMove mv) {
  // Reads the mover from its target square, so the move must have been played first.
  const MStone& mover = m_pan[mv.m_nToY][mv.m_nToX];
  if (!is_piece(mover.m_nType)) return 0;
  return move_terms(*this, mover.m_nType, mover.m_nColor, mv.m_nFromY * 8 + mv.m_nFromX, mv.m_nToY * 8 + mv.m_nToX,
      mv.m_nKind, m_nTopCatch + m_nBottomCatch);
}

void MChess::play_ai(int difficulty) {
  // Plies count down from 7 at the root, so a lower leaf ply searches deeper: 2 at difficulty 4, 6
  // by default. More than 7 captures lower it by one except at difficulty 4, and more than 11 by
  // the top side set it to 1.
  switch (difficulty) {
    case 4: m_nLeafPly = 2; break;
    case 3: m_nLeafPly = 3; break;
    case 2: m_nLeafPly = 4; break;
    case 1: m_nLeafPly = 5; break;
    default: m_nLeafPly = 6; break;
  }
  if (m_nTopCatch + m_nBottomCatch > 7 && difficulty != 4) --m_nLeafPly;
  if (m_nTopCatch > 11) m_nLeafPly = 1;
  forget_searches();

  const int me = m_nTopColor;
  const bool black = me == kBlack;
  // The root keeps list and slot 7 to itself, because result_turn overwrites 0 and 1 while a root
  // move is still on the board.
  MMove* list = m_plyMoves[7];
  const int n = find_allmove(list, 0, me);
  m_plyCount[7] = n;
  s_passrcast(7);
  s_rootCount = 0;
  if (n == 0) return;  // the match never asks without a legal move

  // High scores favour black, so black raises h from -99999 and white lowers it from 99999. h also
  // serves as the search bound for the moves that follow.
  int h = black ? -99999 : 99999;
  int best = -1;
  for (int i = 0; i < n; ++i) {
    const MMove mv = list[i];
    const UnmakeGuard guard(*this, m_pan);
    do_move(m_pan, mv, true);
    int t = 0;
    // Once the top side has taken more than 13 pieces, a move that leaves stalemate is dropped,
    // and one that gives check without mate earns 30.
    if (m_nTopCatch > 13) {
      const int r = result_turn(me);
      if (r == 3) {
        undo_move(m_pan, mv, 7);
        ENGINE_CHECK(guard.unchanged());
        continue;
      }
      if (r == 1) t = black ? 30 : -30;
    }
    const int s = black ? t + kValue[mv.m_nKind] + evaluate(mv) : t + evaluate(mv) - kValue[mv.m_nKind];
    const bool extend = (is_piece(mv.m_nKind) || mv.m_nKind == kEnPassant) && difficulty != 4;
    // Captures are searched one ply further. The change is taken back after the search, or the
    // depth would drift from move to move.
    if (extend) --m_nLeafPly;
    const int E = black ? get_min(6, h, 99999, s) : get_max(6, -99999, h, s);
    if (extend) ++m_nLeafPly;
    undo_move(m_pan, mv, 7);
    ENGINE_CHECK(guard.unchanged());
    m_rootMoves[s_rootCount].move = mv;
    m_rootMoves[s_rootCount].score = E;
    ++s_rootCount;
    if (black ? E > h : E < h) {
      best = i;
      h = E;
    } else if (E == h) {
      if (rnd_two() == 0) best = i;
    }
  }

  // Stable insertion sort of the candidates, best first.
  for (int i = 1; i < s_rootCount; ++i) {
    const MRootMove e = m_rootMoves[i];
    int j = i - 1;
    while (j >= 0 && (black ? m_rootMoves[j].score < e.score : m_rootMoves[j].score > e.score)) {
      m_rootMoves[j + 1] = m_rootMoves[j];
      --j;
    }
    m_rootMoves[j + 1] = e;
  }

  // best stays -1 when every move was dropped as stalemate; the first move in the list is played
  // then.
  MMove chosen = best >= 0 ? list[best] : list[0];
  if (s_rootCount > 0) {
    const int e0 = m_rootMoves[0].score;
    // Finds the first candidate more than 9 behind the best and draws among those before it. For
    // black, scores 40, 35, 31, 28 lie 0, 5, 9 and 12 behind, so i is 3 and one of the first three
    // is played. Without such a gap, best stands.
    for (int i = 1; i < s_rootCount; ++i) {
      const int diff = black ? e0 - m_rootMoves[i].score : m_rootMoves[i].score - e0;
      if (diff > 9) {
        chosen = m_rootMoves[rnd_rand() % i].move;
        break;
      }
    }
  }

  do_move(m_pan, chosen, true);
  do_move(m_dpan, chosen, false);
  m_nLastToX = chosen.m_nToX;
  m_nLastToY = chosen.m_nToY;
  m_nLastFromX = chosen.m_nFromX;
  m_nLastFromY = chosen.m_nFromY;
  m_curMove = chosen;
  set_put(m_curMove);
}

// ---------------------------------------------------------------- results

int MChess::result_turn(int color) {
  // color is the side that has just moved. The other side's moves are tried until one leaves no
  // reply that takes its king: the result is then 0, or 1 in check. If none does, it is 2 for mate
  // or 3 for stalemate.
  const int o = other_colour(color);
  const int k = is_check(color);
  MMove* own = m_plyMoves[1];
  const int n = find_allmove(own, 0, o);
  m_plyCount[1] = n;
  s_passrcast(1);
  for (int i = 0; i < n; ++i) {
    const MMove mv = own[i];
    const UnmakeGuard guard(*this, m_pan);
    do_move(m_pan, mv, true);
    const int replies = find_allmove(m_plyMoves[0], 0, color);
    m_plyCount[0] = replies;
    s_passrcast(0);
    // Sorted by kind, a reply taking the king comes first.
    const int first = replies > 0 ? m_plyMoves[0][0].m_nKind : kQuiet;
    undo_move(m_pan, mv, 1);
    ENGINE_CHECK(guard.unchanged());
    if (first != o + kKing) return k;
  }
  return k == 1 ? 2 : 3;
}

void MChess::set_result() {
  m_bCheck = m_bCheckMate = m_bStaleMate = m_bDraw = 0;
  if (!on_board(m_nLastToY, m_nLastToX)) return;
  const int c = m_pan[m_nLastToY][m_nLastToX].m_nColor;
  if (c != kWhite && c != kBlack) return;
  const int r = result_turn(c);
  if (r == 1) m_bCheck = 1;
  if (r == 2) m_bCheckMate = 1;
  if (r == 3) m_bStaleMate = 1;
  if (m_bCheckMate || m_bStaleMate) return;
  int score[2] = {0, 0};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int t = m_pan[y][x].m_nType;
      if (!is_piece(t)) continue;
      const int kind = kind_of(t);
      const int add = (kind == kQueen || kind == kRook || kind == kPawn) ? 3
                      : kind == kBishop                                  ? 2
                      : kind == kKnight                                  ? 1
                                                                         : 0;
      score[colour_of(t) / kBlack] += add;
    }
  }
  // Both sides must be at 2 or less: two knights or a lone bishop count 2, while bishop and
  // knight, or a single pawn, count 3 and keep the game going.
  if (score[0] <= 2 && score[1] <= 2) m_bDraw = 1;
}

int computer_promotion(int difficulty) {
  int choice;
  switch (difficulty) {
    case 0: choice = rnd_rand(0, 3); break;
    case 2: choice = rnd_rand(0, 2); break;
    default: choice = rnd_two(); break;
  }
  // The draw is an offset from the queen's code, and one outside 0 to 3 falls back to the queen.
  return kQueen + (choice < 0 || choice > 3 ? 0 : choice);
}
