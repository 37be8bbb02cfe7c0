/*
 * Generates moves, plays and takes them back, searches with alpha-beta and reports results on one
 * 8 by 8 board. Control runs from play_ai through node down to the leaf ply, with find_allmove,
 * do_move, evaluate and undo_move at each step, and then to set_put and set_result. A ply number
 * selects both a move list and a slot of saved flags, so save must come before the first do_move
 * of a ply and undo_move must name the same slot. Colour 6 maximises the score and colour 0
 * minimises it.
 */
#pragma once
// The engine's rules written the slow, obvious way, sharing no code with the
// engine: every piece scanned for the check test, every leaf move made and
// taken back, lists sorted by insertion. The engine's fast paths must give
// exactly what this gives.
#include <cstdint>
#include <cstring>

#include "core/random.h"
#include "engine/mchess.h"

struct PlainEngine {
  // Types are 0 to 5 for colour 0 and 6 to 11 for colour 6, in the order king, queen, rook,
  // bishop, knight, pawn, so t % 6 gives the kind. An empty square has 12 in both fields.
  struct Sq {
    int t, c;
  };
  // k is the type of the captured piece, 12 for a move to an empty square, 13 for a capture in
  // passing and 14 for castling. undo_move rebuilds the captured piece from it.
  struct Mv {
    int fx, fy, tx, ty, k;
  };
  struct Root {
    Mv m;
    int score;
  };

  Sq b[8][8];
  // The ply at which node scores moves without going deeper; a smaller number means a deeper
  // search.
  int leafPly = 0;
  int lastToX = -1, lastToY = -1, lastFromX = -1, lastFromY = -1;
  // Captures made by each side, not losses: set_put adds to the count of the side that moved.
  int topCatch = 0, bottomCatch = 0;
  // The square a pawn has just jumped over, or -1 in both when the last move was no double step.
  int passX = -1, passY = -1;
  int aPassX[8] = {}, aPassY[8] = {};
  // Three flags for each colour, starting at 0 and at 3: no castling at all, none with the column
  // 0 rook, none with the column 7 rook. Set means lost.
  unsigned char castle[6] = {};
  unsigned char castleSave[6][8] = {};
  Mv cur{};
  Mv ply[8][256];
  int plyCount[8] = {};
  Root root[256];
  int rootCount = 0;
  unsigned char rep[8] = {};  // catch, passcatch, castling, promotion, check, mate, stalemate, draw
  int catchType = 12;
  int bottom = 0, top = 6;
  std::uint64_t nodes = 0;

  // Indexed by piece type and also by Mv::k, so the same table values the mover and what it takes.
  // Entries 12 to 14 are the special kinds of move.
  static constexpr int kVal[15] = {99999, 1800, 1000, 610, 590, 200, 99999, 1800, 1000, 610, 590, 200, 0, 200, 150};

  // Takes over the engine's whole position.
  void copy_from(const MChess& e) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) b[y][x] = {MChess::m_pan[y][x].m_nType, MChess::m_pan[y][x].m_nColor};
    leafPly = e.m_nLeafPly;
    lastToX = e.m_nLastToX, lastToY = e.m_nLastToY, lastFromX = e.m_nLastFromX, lastFromY = e.m_nLastFromY;
    topCatch = e.m_nTopCatch, bottomCatch = e.m_nBottomCatch;
    passX = e.m_nPassX, passY = e.m_nPassY;
    std::memcpy(castle, e.m_bCastle, 6);
    catchType = e.m_nCatchType;
    bottom = e.m_nBottomColor, top = e.m_nTopColor;
    // The per-slot state too: a call that never reaches a slot leaves it as it was.
    for (int s = 0; s < 8; ++s) {
      aPassX[s] = e.m_aPassX[s], aPassY[s] = e.m_aPassY[s];
      for (int f = 0; f < 6; ++f) castleSave[f][s] = e.m_bCastleSave[f][s];
      plyCount[s] = e.m_plyCount[s];
      for (int i = 0; i < 256; ++i) {
        const MMove& m = e.m_plyMoves[s][i];
        ply[s][i] = {m.m_nFromX, m.m_nFromY, m.m_nToX, m.m_nToY, m.m_nKind};
      }
    }
  }

  static bool on(int y, int x) { return y >= 0 && y < 8 && x >= 0 && x < 8; }

  // ------------------------------------------------------------ generation
  int emit(Mv* list, int n, int fy, int fx, int ty, int tx, int k) {
    // Moves past 256 are dropped as they are found, before any sorting, so the scan order decides
    // which ones a crowded board loses.
    if (n < 256) list[n++] = {fx, fy, tx, ty, k};
    return n;
  }

  // Appends the moves of one piece and returns the new length. A move may leave the mover's own
  // king attacked; callers filter that. The order of directions is part of the result, because the
  // engine's lists are compared entry by entry.
  int find_move(Mv* list, int n, int y, int x) {
    const int t = b[y][x].t, c = b[y][x].c;
    if (t == 12) return n;
    const int kind = t % 6;
    auto ray = [&](int dx, int dy) {
      for (int ty = y + dy, tx = x + dx; on(ty, tx); ty += dy, tx += dx) {
        if (b[ty][tx].c == 12) {
          n = emit(list, n, y, x, ty, tx, 12);
          continue;
        }
        if (b[ty][tx].c != c) n = emit(list, n, y, x, ty, tx, b[ty][tx].t);
        break;
      }
    };
    auto step = [&](int dx, int dy) {
      const int ty = y + dy, tx = x + dx;
      // An empty square passes the colour test too, and its type 12 is just the k of a quiet move.
      if (on(ty, tx) && b[ty][tx].c != c) n = emit(list, n, y, x, ty, tx, b[ty][tx].t);
    };
    auto rook = [&] { ray(-1, 0), ray(1, 0), ray(0, -1), ray(0, 1); };
    auto bishop = [&] { ray(-1, -1), ray(-1, 1), ray(1, -1), ray(1, 1); };
    switch (kind) {
      case 0: {
        step(0, -1), step(0, 1), step(1, 0), step(-1, 0), step(1, 1), step(-1, -1), step(-1, 1), step(1, -1);
        const int base = c == 0 ? 0 : 3;
        // No castling while the other side attacks the king, or once the right is gone.
        if (is_check(6 - c) || castle[base]) break;
        // The target stays on the board and off the corner squares.
        bool left = !castle[base + 1] && x - 2 >= 1;
        // Every square between king and corner must be empty. A king on column 4 needs columns 1
        // to 3 on this side and 5 and 6 on the other; on the turned board, from column 3, it needs
        // 1 and 2, and 4 to 6.
        for (int i = 1; left && i <= x - 1; ++i) left = b[y][i].c == 12;
        if (left) n = emit(list, n, y, x, y, x - 2, 14);
        bool right = !castle[base + 2] && x + 2 <= 6;
        for (int i = x + 1; right && i <= 6; ++i) right = b[y][i].c == 12;
        if (right) n = emit(list, n, y, x, y, x + 2, 14);
        break;
      }
      case 1: rook(), bishop(); break;
      case 2: rook(); break;
      case 3: bishop(); break;
      case 4:
        step(-1, -2), step(1, -2), step(-1, 2), step(1, 2), step(-2, -1), step(-2, 1), step(2, -1), step(2, 1);
        break;
      case 5: {
        const int dy = c == bottom ? -1 : 1;
        const int f = y + dy;
        // A pawn left standing on its last row has no square ahead and so no moves.
        if (!on(f, x)) break;
        if (b[f][x].c == 12) {
          n = emit(list, n, y, x, f, x, 12);
          // No range test is needed: from row 6 the second square is row 4, from row 1 it is row
          // 3.
          if (y == (c == bottom ? 6 : 1) && b[f + dy][x].c == 12) n = emit(list, n, y, x, f + dy, x, 12);
        }
        for (int dx : {1, -1}) {
          const int t2 = x + dx;
          if (t2 < 0 || t2 > 7) continue;
          // Otherwise it may be a capture in passing, where the enemy pawn stands beside the
          // mover. A bottom pawn on (3, 3) with an enemy on (3, 2) and the passing square (2, 2)
          // gets a move to (2, 2) of kind 13.
          if (b[f][t2].c == 6 - c) n = emit(list, n, y, x, f, t2, b[f][t2].t);
          else if (b[y][t2].c == 6 - c && passX != -1 && t2 == passX && f == passY) n = emit(list, n, y, x, f, t2, 13);
        }
        break;
      }
    }
    return n;
  }

  int find_allmove(Mv* list, int n, int c) {
    const int start = n;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (b[y][x].c == c) n = find_move(list, n, y, x);
    // Sorts only the part added here, by k ascending. A king capture (k 0 or 6) therefore comes
    // first, which node and result_turn rely on, and quiet moves come after captures of pieces.
    // The strict comparison keeps moves of equal k in scan order.
    for (int i = start + 1; i < n; ++i) {
      const Mv m = list[i];
      int j = i - 1;
      while (j >= start && list[j].k > m.k) {
        list[j + 1] = list[j];
        --j;
      }
      list[j + 1] = m;
    }
    return n;
  }

  // Tells whether colour c attacks the other side's king, not whether c itself is in check. A
  // king's type equals its colour number, so 6 - c serves as both. With that king off the board
  // the answer is 0.
  int is_check(int c) {
    const int king = 6 - c;
    auto holds = [&](int y, int x) { return on(y, x) && b[y][x].t == king; };
    auto ray = [&](int y, int x, int dx, int dy) {
      for (int ty = y + dy, tx = x + dx; on(ty, tx); ty += dy, tx += dx) {
        // Only the first piece met on a line counts; anything but the king blocks it.
        if (b[ty][tx].c == 12) continue;
        return b[ty][tx].t == king;
      }
      return false;
    };
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (b[y][x].c != c) continue;
        bool hit = false;
        switch (b[y][x].t % 6) {
          case 0:
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) hit |= (dx || dy) && holds(y + dy, x + dx);
            break;
          case 1:
          case 2:
          case 3: {
            const int k = b[y][x].t % 6;
            if (k != 3) hit |= ray(y, x, -1, 0) || ray(y, x, 1, 0) || ray(y, x, 0, -1) || ray(y, x, 0, 1);
            if (k != 2) hit |= ray(y, x, -1, -1) || ray(y, x, -1, 1) || ray(y, x, 1, -1) || ray(y, x, 1, 1);
            break;
          }
          case 4: {
            static const int d[8][2] = {{-1, -2}, {1, -2}, {-1, 2}, {1, 2}, {-2, -1}, {-2, 1}, {2, -1}, {2, 1}};
            for (const auto& s : d) hit |= holds(y + s[1], x + s[0]);
            break;
          }
          case 5: {
            // Pawns attack diagonally forward whether or not a piece stands there, so this differs
            // from their moves.
            const int f = y + (c == bottom ? -1 : 1);
            if (f >= 0 && f <= 7) hit = holds(f, x + 1) || holds(f, x - 1);
            break;
          }
        }
        if (hit) return 1;
      }
    }
    return 0;
  }

  // ------------------------------------------------------------ make / unmake
  void do_move(const Mv& m, bool book) {
    b[m.ty][m.tx] = b[m.fy][m.fx];
    b[m.fy][m.fx] = {12, 12};
    // The pawn taken in passing stands on the mover's row, in the target column.
    if (m.k == 13) b[m.fy][m.tx] = {12, 12};
    if (m.k == 14) {
      // The rook goes to the square the king crossed: for a king from 4 to 6 it goes from 7 to 5,
      // for 4 to 2 from 0 to 3.
      if (m.fx < m.tx) {
        b[m.fy][m.tx - 1] = b[m.fy][7];
        b[m.fy][7] = {12, 12};
      } else {
        b[m.fy][m.tx + 1] = b[m.fy][0];
        b[m.fy][0] = {12, 12};
      }
    }
    if (book) update(m);
  }

  // Runs after the board has changed, so the mover is read from its target square. The old passing
  // square is cleared first, as it lasts for one move only.
  void update(const Mv& m) {
    if (passX != -1) passX = passY = -1;
    const int t = b[m.ty][m.tx].t;
    if (t == 5 || t == 11) {
      // The square behind the pawn: a step from row 1 to 3 stores row 2, and one from 6 to 4
      // stores row 5.
      if (m.ty == m.fy + 2) passX = m.fx, passY = m.ty - 1;
      if (m.fy == m.ty + 2) passX = m.fx, passY = m.ty + 1;
    }
    unsigned char* f = castle;
    const bool edge = m.fy == 0 || m.fy == 7;
    if (t == 0 && !f[0]) f[0] = f[1] = f[2] = 1;
    if (t == 6 && !f[3]) f[3] = f[4] = f[5] = 1;
    if (t == 2 && !f[0]) {
      if (!f[1] && m.fx == 0 && edge) f[1] = 1;
      if (!f[2] && m.fx == 7 && edge) f[2] = 1;
    }
    if (t == 8 && !f[3]) {
      if (!f[4] && m.fx == 0 && edge) f[4] = 1;
      if (!f[5] && m.fx == 7 && edge) f[5] = 1;
    }
    const bool toEdge = m.ty == 0 || m.ty == 7;
    // Taking a rook on a corner ends castling with it, even though that rook never moved.
    if (m.k == 2 && toEdge && !f[0]) {
      if (m.tx == 0 && !f[1]) f[1] = 1;
      if (m.tx == 7 && !f[2]) f[2] = 1;
    }
    if (m.k == 8 && toEdge && !f[3]) {
      if (m.tx == 0 && !f[4]) f[4] = 1;
      if (m.tx == 7 && !f[5]) f[5] = 1;
    }
    // With both rooks out, the colour's first flag is set too, which is the one the generator
    // tests first.
    if (f[1] && f[2]) f[0] = 1;
    if (f[4] && f[5]) f[3] = 1;
  }

  // Reverses the latest do_move; the board must be as that move left it, and slot must hold the
  // flags saved before it.
  void undo_move(const Mv& m, int slot) {
    b[m.fy][m.fx] = b[m.ty][m.tx];
    if (m.k == 13) {
      b[m.ty][m.tx] = {12, 12};
      // The mover is already back on its square, so its colour tells which pawn to put back.
      b[m.fy][m.tx] = b[m.fy][m.fx].c == 6 ? Sq{5, 0} : Sq{11, 6};
    } else if (m.k == 14) {
      b[m.ty][m.tx] = {12, 12};
      const int from = m.fx < m.tx ? m.tx - 1 : m.tx + 1, to = m.fx < m.tx ? 7 : 0;
      b[m.fy][to] = b[m.fy][from];
      b[m.fy][from] = {12, 12};
    } else {
      // The captured piece needs no storage of its own: k is its type, and types below 6 have
      // colour 0.
      b[m.ty][m.tx] = {m.k, m.k == 12 ? 12 : (m.k < 6 ? 0 : 6)};
    }
    restore(slot);
  }

  void save(int s) {
    aPassX[s] = passX, aPassY[s] = passY;
    for (int f = 0; f < 6; ++f) castleSave[f][s] = castle[f];
  }
  void restore(int s) {
    passX = aPassX[s], passY = aPassY[s];
    for (int f = 0; f < 6; ++f) castle[f] = castleSave[f][s];
  }

  // ------------------------------------------------------------ evaluation
  static bool centre(int p, int q) {
    if (p <= 2) return q > p || q == 4;
    if (p >= 5) return q < p;
    return q == 3 || q == 4;
  }

  // Scores the move itself, not the position, and must be called after do_move because it reads
  // the mover from the target square. Points are gathered from the mover's view and the sign is
  // turned at the end for colour 0.
  int evaluate(const Mv& m) {
    const int t = b[m.ty][m.tx].t;
    const int col = b[m.ty][m.tx].c;
    const bool isTop = col == top;
    int v = 0;
    // A quiet move has value 0 in the table, so it always loses these 15 points; a pawn taking a
    // pawn does not.
    if (kVal[t] > kVal[m.k]) v -= 15;
    if (t == 5 || t == 11) {
      const int a = isTop ? m.ty - m.fy : m.fy - m.ty;
      if (a > 0) {
        v += 5;
        // A quiet double step on column 4 comes to -15 + 5 + 10 = 0, on column 2 to -5 and on
        // column 0 to -7.
        if (a > 1) v += (m.tx == 3 || m.tx == 4) ? 10 : (m.tx == 2 || m.tx == 5) ? 5 : 3;
      }
      if (m.fx != m.tx) v += centre(m.fx, m.tx) ? 10 : -10;
      if (m.ty == 0 || m.ty == 7) v += 610;
    }
    auto in25 = [](int c) { return c >= 2 && c <= 5; };
    // Row and column must both lie outside 2 to 5 before the move: a knight from (7, 1) to (5, 2)
    // gains, a bishop starting on column 2 does not.
    if ((t == 3 || t == 4 || t == 9 || t == 10) && in25(m.ty) && in25(m.tx) && !in25(m.fy) && !in25(m.fx)) v += 5;
    if ((t == 4 || t == 10) && m.ty >= 1 && m.ty <= 7 && m.tx >= 1 && m.tx <= 7 && (isTop ? m.ty > m.fy : m.ty < m.fy))
      v += 5;
    if (t == 0 || t == 6) {
      const int n = topCatch + bottomCatch;
      if (n <= 8 && m.ty >= 1 && m.ty <= 6) v -= 15;
      if (n >= 24) {
        if (m.fx != m.tx) v += centre(m.fx, m.tx) ? 10 : -10;
        if (m.fy != m.ty) v += centre(m.fy, m.ty) ? 10 : -10;
      }
    }
    return col == 6 ? v : -v;
  }

  // ------------------------------------------------------------ search
  int get_max(int p, int alpha, int beta, int s) { return node(true, p, alpha, beta, s); }
  int get_min(int p, int alpha, int beta, int s) { return node(false, p, alpha, beta, s); }

  int node(bool black, int p, int alpha, int beta, int s) {
    ++nodes;
    const int me = black ? 6 : 0;
    Mv* list = ply[p];
    const int n = find_allmove(list, 0, me);
    plyCount[p] = n;
    save(p);
    // No moves means the running score is returned unchanged; mate and stalemate are not told
    // apart here.
    if (n == 0) return s;
    // The king capture sorts first, so one look is enough. Plies count down, so a capture nearer
    // the root weighs more: 99997 at ply 5, 99996 at ply 4.
    if (list[0].k == 6 - me) return black ? 99992 + p : -(99992 + p);
    for (int i = 0; i < n; ++i) {
      const Mv m = list[i];
      do_move(m, true);
      int f;
      if (p > leafPly) {
        // evaluate has to run before the child does, while the board still shows this move.
        f = black ? get_min(p - 1, alpha, beta, s + kVal[m.k] + evaluate(m))
                  : get_max(p - 1, alpha, beta, s + evaluate(m) - kVal[m.k]);
      } else {
        f = s + evaluate(m);
        const int mover = b[m.ty][m.tx].t;
        const int lo = black ? 0 : 6;
        // Leaf captures get a bonus in place of the piece's value, and pawns are left out. A pawn
        // taking a rook earns 200, a queen taking a rook 10.
        if (m.k >= lo && m.k <= lo + 4) {
          const int bonus = kVal[mover] < kVal[m.k] ? 200 : 10;
          f += black ? bonus : -bonus;
        }
      }
      undo_move(m, p);
      if (black) {
        // A cutoff returns this fixed value, not f. The parent minimises, so a value this high
        // cannot lower its beta and the move leading here is passed over.
        if (f >= beta) return 99992 + p;
        alpha = f > alpha ? f : alpha;
      } else {
        if (f <= alpha) return -(99992 + p);
        beta = f < beta ? f : beta;
      }
    }
    return black ? alpha : beta;
  }

  void play_ai(int d) {
    // d 0 gives leaf ply 6, one ply below the root's moves, and d 4 gives 2. With d 3 and 8
    // captures the 3 becomes 2, and a capture at the root is searched down to ply 1.
    leafPly = d == 4 ? 2 : d == 3 ? 3 : d == 2 ? 4 : d == 1 ? 5 : 6;
    if (topCatch + bottomCatch > 7 && d != 4) --leafPly;
    if (topCatch > 11) leafPly = 1;
    const bool black = top == 6;
    Mv* list = ply[7];
    const int n = find_allmove(list, 0, top);
    plyCount[7] = n;
    save(7);
    int h = black ? -99999 : 99999;
    int best = -1;
    rootCount = 0;
    for (int i = 0; i < n; ++i) {
      const Mv m = list[i];
      do_move(m, true);
      int t = 0;
      // Late in the game a move that stalemates is undone and left out of the root list, and a
      // check is worth 30. result_turn uses slots 1 and 0 only, so the root's slot 7 stays intact.
      if (topCatch > 13) {
        const int r = result_turn(top);
        if (r == 3) {
          undo_move(m, 7);
          continue;
        }
        if (r == 1) t = black ? 30 : -30;
      }
      const int s = black ? t + kVal[m.k] + evaluate(m) : t + evaluate(m) - kVal[m.k];
      const bool extend = (m.k <= 11 || m.k == 13) && d != 4;
      if (extend) --leafPly;
      // The best score so far narrows the window, so for black a move that cannot beat it usually
      // comes back as the cutoff value -99998 and not as its true score.
      const int E = black ? get_min(6, h, 99999, s) : get_max(6, -99999, h, s);
      if (extend) ++leafPly;
      undo_move(m, 7);
      root[rootCount++] = {m, E};
      if (black ? E > h : E < h) {
        best = i;
        h = E;
      } else if (E == h && rnd_two() == 0) {
        best = i;
      }
    }
    // Best score first for the side that moves; equal scores keep the order in which they were
    // searched.
    for (int i = 1; i < rootCount; ++i) {
      const Root r = root[i];
      int j = i - 1;
      while (j >= 0 && (black ? root[j].score < r.score : root[j].score > r.score)) {
        root[j + 1] = root[j];
        --j;
      }
      root[j + 1] = r;
    }
    // best is still -1 if every move was left out above or none improved on the starting bound.
    Mv chosen = best >= 0 ? list[best] : list[0];
    for (int i = 1; i < rootCount; ++i) {
      const int diff = black ? root[0].score - root[i].score : root[i].score - root[0].score;
      // Picks at random among the moves within 9 points of the best. With 50, 45 and 38 the third
      // is 12 behind, so one of the first two is played. If no gap exceeds 9, the choice above
      // stands.
      if (diff > 9) {
        chosen = root[rnd_rand() % i].m;
        break;
      }
    }
    do_move(chosen, true);  // one board here stands for both
    // set_put and set_result find the mover through these, so they must be set first.
    lastToX = chosen.tx, lastToY = chosen.ty, lastFromX = chosen.fx, lastFromY = chosen.fy;
    cur = chosen;
    set_put(cur);
  }

  // ------------------------------------------------------------ results
  void set_put(const Mv& m) {
    rep[0] = rep[1] = rep[2] = rep[3] = 0;
    const Sq mover = b[lastToY][lastToX];
    auto count = [&] { ++(mover.c == bottom ? bottomCatch : topCatch); };
    if (m.k <= 11) {
      count();
      catchType = m.k;
      rep[0] = 1;
    } else if (m.k == 13) {
      // k is 13 here and not a type, so the captured pawn is named from the mover's colour.
      catchType = mover.c == 6 ? 5 : 11;
      count();
      rep[1] = 1;
    } else if (m.k == 14) {
      rep[2] = 1;
    }
    if ((mover.t == 5 || mover.t == 11) && (lastToY == 0 || lastToY == 7)) rep[3] = 1;
    set_result();
  }

  // Colour c has just moved: returns 0 for nothing, 1 for check, 2 for mate and 3 for stalemate.
  // Each reply is tried, and the first one after which c cannot take the king proves that play
  // goes on. Overwrites the lists and slots of plies 1 and 0.
  int result_turn(int c) {
    const int o = 6 - c;
    const int k = is_check(c);
    const int n = find_allmove(ply[1], 0, o);
    plyCount[1] = n;
    save(1);
    for (int i = 0; i < n; ++i) {
      const Mv m = ply[1][i];
      do_move(m, true);
      plyCount[0] = find_allmove(ply[0], 0, c);
      save(0);
      // As captures of the king sort first, the first entry tells whether one exists. The king's
      // type equals o.
      const int first = plyCount[0] > 0 ? ply[0][0].k : 12;
      undo_move(m, 1);
      if (first != o) return k;
    }
    return k == 1 ? 2 : 3;
  }

  void set_result() {
    rep[4] = rep[5] = rep[6] = rep[7] = 0;
    const int r = result_turn(b[lastToY][lastToX].c);
    if (r == 1) rep[4] = 1;
    if (r == 2) rep[5] = 1;
    if (r == 3) rep[6] = 1;
    if (rep[5] || rep[6]) return;
    int score[2] = {0, 0};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int t = b[y][x].t;
        if (t > 11) continue;
        const int kind = t % 6;
        // Queen, rook and pawn count 3, so any one of them rules out a draw. A lone bishop or two
        // knights make 2 and allow it; bishop and knight make 3.
        score[t / 6] += (kind == 1 || kind == 2 || kind == 5) ? 3 : kind == 3 ? 2 : kind == 4 ? 1 : 0;
      }
    if (score[0] <= 2 && score[1] <= 2) rep[7] = 1;
  }

  // Counts move sequences in which no side leaves its king attacked. depth is also the slot, so it
  // must be 1 to 7. A pawn reaching the last row counts as one move, not four, so totals with
  // promotions differ from the usual ones.
  std::uint64_t perft(int depth, int c) {
    Mv* list = ply[depth];
    const int n = find_allmove(list, 0, c);
    save(depth);
    std::uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
      do_move(list[i], true);
      if (!is_check(6 - c)) total += depth == 1 ? 1 : perft(depth - 1, 6 - c);
      undo_move(list[i], depth);
    }
    return total;
  }
};
