// The engine against a plain, slow rendering of its rules (plain_engine.h),
// along random games from a table of positions in both orientations: move
// lists and their order, check tests, threat marks, perft, search values and
// node counts in every kind of window, and whole computer moves with their
// report and side effects.
#include <ctime>
#include <random>
#include <sstream>

#include "core/random.h"
#include "engine/position.h"
#include "engine/search_memory.h"
#include "engine_fixture.h"
#include "plain_engine.h"

namespace {
// Time only moves when a test assigns this, so the engine and its twin see the same clock when one
// runs after the other.
std::time_t g_now = 0;
std::time_t fake_clock() { return g_now; }

using Mv = PlainEngine::Mv;

// Mv holds x before y while MMove is built row first, hence the swapped order. Going through
// move_str gives both sides one notation, so lists can be compared as text.
std::string mv_str(const Mv& m) { return move_str(MMove(m.fy, m.fx, m.ty, m.tx, m.k)); }

// The count comes first and the moves follow in list order, so a difference in length, content or
// order makes the texts unequal.
std::string list_str(const MMove* l, int n) {
  std::string s = std::to_string(n) + ":";
  for (int i = 0; i < n; ++i) {
    s += ' ';
    s += move_str(l[i]);
  }
  return s;
}
std::string list_str(const Mv* l, int n) {
  std::string s = std::to_string(n) + ":";
  for (int i = 0; i < n; ++i) {
    s += ' ';
    s += mv_str(l[i]);
  }
  return s;
}

// Has to print exactly what board_text prints for the same board, because the two end up in
// strings compared for equality. A '!' marks a square whose colour does not fit its type, such as
// type 7 with colour 0.
std::string plain_board(const PlainEngine& p) {
  std::string s;
  static const char kLetters[] = "KQRBNPkqrbnp";
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int t = p.b[y][x].t;
      s += t <= 11 ? kLetters[t] : (t == 12 ? '.' : '?');
      if (t <= 11 && p.b[y][x].c != (t < 6 ? 0 : 6)) s += '!';
      if (t == 12 && p.b[y][x].c != 12) s += '!';
    }
    s += '\n';
  }
  return s;
}

// Everything of the game state the two keep, as text.
std::string state_of(const MChess& e) {
  std::ostringstream o;
  o << board_text(MChess::m_pan) << "pass " << e.m_nPassX << "," << e.m_nPassY << " castle";
  // The flags are bytes, and without the cast they would be written as raw characters.
  for (int f = 0; f < 6; ++f) o << int(e.m_bCastle[f]);
  o << " catches " << e.m_nTopCatch << "," << e.m_nBottomCatch << " type " << e.m_nCatchType << " last "
    << e.m_nLastFromY << e.m_nLastFromX << e.m_nLastToY << e.m_nLastToX << " report " << int(e.m_bCatch)
    << int(e.m_bPassCatch) << int(e.m_bCastling) << int(e.m_bPromotion) << int(e.m_bCheck) << int(e.m_bCheckMate)
    << int(e.m_bStaleMate) << int(e.m_bDraw) << " leaf " << e.m_nLeafPly;
  return o.str();
}
std::string state_of(const PlainEngine& p) {
  std::ostringstream o;
  o << plain_board(p) << "pass " << p.passX << "," << p.passY << " castle";
  for (int f = 0; f < 6; ++f) o << int(p.castle[f]);
  o << " catches " << p.topCatch << "," << p.bottomCatch << " type " << p.catchType << " last " << p.lastFromY
    << p.lastFromX << p.lastToY << p.lastToX << " report ";
  // rep is written in index order, so the report flags of the engine's version above must be
  // listed in that same order: catch, passing catch, castling, promotion, check, mate, stalemate,
  // draw.
  for (unsigned char r : p.rep) o << int(r);
  o << " leaf " << p.leafPly;
  return o.str();
}

// Saved per-slot state of the slots a whole computer move leaves defined.
std::string slots_of(const MChess& e, int s) {
  std::ostringstream o;
  o << e.m_aPassX[s] << "," << e.m_aPassY[s] << " ";
  for (int f = 0; f < 6; ++f) o << int(e.m_bCastleSave[f][s]);
  o << " " << list_str(e.m_plyMoves[s], e.m_plyCount[s]);
  return o.str();
}
std::string slots_of(const PlainEngine& p, int s) {
  std::ostringstream o;
  o << p.aPassX[s] << "," << p.aPassY[s] << " ";
  for (int f = 0; f < 6; ++f) o << int(p.castleSave[f][s]);
  o << " " << list_str(p.ply[s], p.plyCount[s]);
  return o.str();
}

const char* const kStarts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/1P6/8/2pP4/8/8/6p1/R3K2R w KQkq c6 0 1",
    "4k3/8/8/3q4/8/8/3Q4/4K3 b - - 0 1",
    "8/5pk1/6p1/8/3K4/8/5PP1/8 w - - 0 1",
    "6k1/1P3ppp/8/8/8/8/p4PPP/6K1 b - - 0 1",
    "4k3/8/8/8/8/8/8/R3K2R b KQ - 0 1",
    // The side not to move in check: the first root move takes the king.
    "4k3/8/8/8/8/8/3q4/4K3 b - - 0 1",
    "r3k3/8/8/8/8/2n5/3q4/R3K2R b Qq - 0 1",
};

// Moves of the side that do not leave its own king attacked.
int legal_moves(PlainEngine& p, int side, Mv* out) {
  Mv all[256];
  const int n = p.find_allmove(all, 0, side);
  p.save(0);
  int k = 0;
  for (int i = 0; i < n; ++i) {
    p.do_move(all[i], true);
    if (!p.is_check(6 - side)) out[k++] = all[i];
    p.undo_move(all[i], 0);
  }
  return k;
}

// For each move of the piece on (y, x), tells whether the opponent could then land on the square
// it moved to: that square goes into ar and ac, or -1 if not. A pawn that could be taken in
// passing is not marked, since that capture lands on another square. The square must hold a piece,
// as the opponent is worked out from its colour.
void plain_alert(PlainEngine& p, int y, int x, int* rows, int* cols, int* ar, int* ac, int* count) {
  // 27 is the most one piece can have: a queen in the middle of an empty board, 14 straight and 13
  // diagonal moves.
  Mv own[27];
  const int n = p.find_move(own, 0, y, x);
  const int opp = 6 - p.b[y][x].c;
  for (int i = 0; i < n; ++i) {
    rows[i] = own[i].ty;
    cols[i] = own[i].tx;
    p.save(0);
    p.do_move(own[i], true);
    Mv replies[256];
    const int r = p.find_allmove(replies, 0, opp);
    p.undo_move(own[i], 0);
    bool hit = false;
    for (int j = 0; j < r; ++j) hit |= replies[j].ty == own[i].ty && replies[j].tx == own[i].tx;
    ar[i] = hit ? own[i].ty : -1;
    ac[i] = hit ? own[i].tx : -1;
  }
  *count = n;
}

// Keeps the fake clock installed only while one of these tests runs, so that tests after it do not
// run on frozen time.
class PlainCompare : public ::testing::Test {
protected:
  void SetUp() override { rnd_set_clock(&fake_clock); }
  void TearDown() override { rnd_set_clock(nullptr); }
};
}  // namespace

TEST_F(PlainCompare, GenerationChecksAndThreatMarksAlongRandomGames) {
  // A fixed seed makes each run play the same games, so a failure can be repeated.
  std::mt19937 rng(12345);
  int positions = 0;
  for (const char* fen : kStarts) {
    for (int bottom : {0, 6}) {
      int side = 0;
      ASSERT_TRUE(load_fen(mChess, fen, bottom, &side, nullptr)) << fen;
      for (int step = 0; step < 40; ++step) {
        PlainEngine p;
        p.copy_from(mChess);
        const std::string where = std::string(fen) + " bottom " + std::to_string(bottom) + " step " +
                                  std::to_string(step) + "\n" + board_text(MChess::m_pan);
        // Both colours are asked, not just the one to move, so lists and check tests are also
        // compared for the side that is waiting.
        for (int c : {0, 6}) {
          MMove got[256];
          Mv want[256];
          const int ng = mChess.find_allmove(got, 0, c);
          const int nw = p.find_allmove(want, 0, c);
          ASSERT_EQ(list_str(got, ng), list_str(want, nw)) << where << "colour " << c;
          ASSERT_EQ(mChess.is_check(c), p.is_check(c)) << where << "colour " << c;
        }
        // The step test sits in the loop condition but does not depend on y: the whole scan runs
        // on steps 0, 3, 6 and so on, and is skipped on the others.
        for (int y = 0; y < 8 && step % 3 == 0; ++y) {
          for (int x = 0; x < 8; ++x) {
            if (MChess::m_pan[y][x].m_nColor != side) continue;
            int r1[27], c1[27], a1[27], b1[27], r2[27], c2[27], a2[27], b2[27], n2 = 0;
            // find_alert has to try moves to find its answer, so the state is compared to show
            // that they were all taken back.
            const std::string before = state_of(mChess);
            const int n1 = mChess.find_alert(r1, c1, y, x, a1, b1);
            ASSERT_EQ(state_of(mChess), before) << where;
            plain_alert(p, y, x, r2, c2, a2, b2, &n2);
            ASSERT_EQ(n1, n2) << where << y << "," << x;
            for (int i = 0; i < n1; ++i) {
              ASSERT_EQ(r1[i], r2[i]) << where;
              ASSERT_EQ(c1[i], c2[i]) << where;
              ASSERT_EQ(a1[i], a2[i]) << where << y << "," << x << " move " << i;
              ASSERT_EQ(b1[i], b2[i]) << where;
            }
          }
        }
        if (step % 8 == 0) {
          // Perft runs on steps 0, 8, 16, 24 and 32 to depth 2, and to depth 3 on step 8 only,
          // because the twin's cost grows quickly with depth.
          for (int depth = 1; depth <= (step == 8 ? 3 : 2); ++depth) {
            PlainEngine q;
            q.copy_from(mChess);
            ASSERT_EQ(perft(mChess, depth, side), q.perft(depth, side)) << where << "depth " << depth;
          }
        }
        ++positions;
        Mv legal[256];
        const int n = legal_moves(p, side, legal);
        // Mate and stalemate both end the game here, as neither leaves a legal move.
        if (n == 0) break;
        const Mv m = legal[rng() % n];
        const MMove mm(m.fy, m.fx, m.ty, m.tx, m.k);
        mChess.do_move(MChess::m_pan, mm, true);
        MStone& to = MChess::m_pan[m.ty][m.tx];
        // do_move leaves a pawn on the last row as a pawn, so the test promotes it. Types follow
        // the colour number: for colour 6 the sum runs from 7 to 10, queen, rook, bishop or
        // knight, never king or pawn.
        if ((to.m_nType == 5 || to.m_nType == 11) && (m.ty == 0 || m.ty == 7)) to.m_nType = to.m_nColor + 1 + rng() % 4;
        // The move was made on m_pan alone, so the second board is brought level by hand before
        // the next step.
        std::memcpy(MChess::m_dpan, MChess::m_pan, sizeof MChess::m_pan);
        side = 6 - side;
      }
    }
  }
  // Games may stop early, so this guards against a run that passes because it compared almost
  // nothing. The limit is 13 starts, 2 orientations and 40 steps, 1040 positions.
  EXPECT_GT(positions, 500);
}

// The search keeps what it found below a node through one computer move and
// answers the node from it when it meets it again (the same squares, window
// and score, moves played in another order), also across searches: each
// answer must be the fresh search's, value and nodes.
TEST_F(PlainCompare, RememberedNodesAnswerAsAFreshSearch) {
  static const char* const kLate[] = {
      "4r1k1/1P6/8/3q4/8/2B2N2/1Q3PP1/6K1 w - - 0 1",
      "3r2k1/8/8/3q4/8/2B2N2/1Q3PPP/4R1K1 b - - 0 1",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
  };
  // The full window comes twice so that the same nodes are met again within one position. The last
  // two windows have an edge at 99992 or 99993, beside the values 99992 + ply that a cutoff or a
  // king capture returns.
  static const int kWindows[][2] = {{-99999, 99999}, {-30, 30}, {200, 99999}, {-99999, -200}, {40, 41}, {500, 100},
      {-99999, 99999}, {-60, 10}, {-99999, 99992}, {99993, 99999}};
  const std::uint64_t answeredBefore = mchess_detail::searches_answered();
  // Cleared once, before the loops and not inside them, so that what one search stored can answer
  // a later one.
  mchess_detail::forget_searches();
  for (const char* fen : kLate) {
    for (int bottom : {0, 6}) {
      int side = 0;
      ASSERT_TRUE(load_fen(mChess, fen, bottom, &side, nullptr)) << fen;
      // 12 and 4 add up to 16, which lies between the limits 8 and 24 where the twin's evaluate
      // treats king moves specially.
      mChess.m_nTopCatch = 12;
      mChess.m_nBottomCatch = 4;
      for (int depth = 3; depth <= 4; ++depth) {
        // The search is entered at ply 6 and does not go below m_nLeafPly, so depth 3 gives 4 and
        // the plies 6, 5 and 4.
        mChess.m_nLeafPly = 7 - depth;
        for (const int score : {0, 35}) {
          for (const auto& w : kWindows) {
            PlainEngine p;
            p.copy_from(mChess);
            MChess::s_nodeCount = 0;
            // Colour 6 maximises and colour 0 minimises, so the side to move picks the entry
            // point. The twin is called with the same arguments.
            const int got = side == 6 ? mChess.get_max(6, w[0], w[1], score) : mChess.get_min(6, w[0], w[1], score);
            const int want = side == 6 ? p.get_max(6, w[0], w[1], score) : p.get_min(6, w[0], w[1], score);
            const std::string where = std::string(fen) + " bottom " + std::to_string(bottom) + " depth " +
                                      std::to_string(depth) + " window " + std::to_string(w[0]) + "," +
                                      std::to_string(w[1]) + " score " + std::to_string(score);
            ASSERT_EQ(got, want) << where;
            // A remembered answer must add the nodes it saved, or this count would fall short of
            // the twin's.
            ASSERT_EQ(MChess::s_nodeCount, p.nodes) << where;
          }
        }
      }
    }
  }
  // Equal values alone would also be seen if no node were ever answered from memory, so the
  // counter must have grown.
  EXPECT_GT(mchess_detail::searches_answered(), answeredBefore);
}

TEST_F(PlainCompare, SearchValuesAndNodeCountsInEveryWindow) {
  std::mt19937 rng(777);
  // Wide, narrow, one-sided, and inverted windows (which the root makes
  // after a move that takes a king).
  static const int kWindows[][2] = {{-99999, 99999}, {-30, 30}, {200, 99999}, {-99999, -200}, {500, 100}, {-100, -500},
      {100000, 99999}, {-99999, -100000}};
  int compared = 0;
  for (const char* fen : kStarts) {
    for (int bottom : {0, 6}) {
      int side = 0;
      ASSERT_TRUE(load_fen(mChess, fen, bottom, &side, nullptr)) << fen;
      for (int step = 0; step < 12; ++step) {
        // 0 to 29 captures cover both limits on king moves in the twin's evaluate, at most 8 and
        // at least 24. An odd total gives the extra one to the bottom: 29 becomes 14 and 15.
        const int catches = static_cast<int>(rng() % 30);
        mChess.m_nTopCatch = catches / 2;
        mChess.m_nBottomCatch = catches - catches / 2;
        for (int depth = 1; depth <= 3; ++depth) {
          for (const auto& w : kWindows) {
            mChess.m_nLeafPly = 7 - depth;
            const int score = static_cast<int>(rng() % 401) - 200;
            PlainEngine p;
            p.copy_from(mChess);
            const std::string before = state_of(mChess);
            MChess::s_nodeCount = 0;
            const int got = side == 6 ? mChess.get_max(6, w[0], w[1], score) : mChess.get_min(6, w[0], w[1], score);
            const int want = side == 6 ? p.get_max(6, w[0], w[1], score) : p.get_min(6, w[0], w[1], score);
            ASSERT_EQ(got, want) << fen << " bottom " << bottom << " step " << step << " depth " << depth << " window "
                                 << w[0] << "," << w[1] << " score " << score << "\n"
                                 << board_text(MChess::m_pan);
            ASSERT_EQ(MChess::s_nodeCount, p.nodes)
                << fen << " depth " << depth << " window " << w[0] << "," << w[1] << " score " << score << " catches "
                << catches << " step " << step << " side " << side << " pass " << mChess.m_nPassX << ","
                << mChess.m_nPassY << "\n"
                << board_text(MChess::m_pan);
            // The search works on the live board, so the position, flags and counts must all be
            // back, after a cutoff too.
            ASSERT_EQ(state_of(mChess), before);
            ++compared;
          }
        }
        PlainEngine p;
        p.copy_from(mChess);
        Mv legal[256];
        const int n = legal_moves(p, side, legal);
        if (n == 0) break;
        const Mv m = legal[rng() % n];
        mChess.do_move(MChess::m_pan, MMove(m.fy, m.fx, m.ty, m.tx, m.k), true);
        // Unlike the generation test, no piece is chosen on the last row: the pawn stays there as
        // a pawn, and both searches must cope with one that has no row ahead of it.
        std::memcpy(MChess::m_dpan, MChess::m_pan, sizeof MChess::m_pan);
        side = 6 - side;
      }
    }
  }
  EXPECT_GT(compared, 1000);
}

TEST_F(PlainCompare, CrowdedBoardsSearchAsThePlainTwin) {
  // Hand-made boards with a dozen queens: a side's moves may not all fit a
  // list of 256, so the search builds such lists in one go, in generation
  // order.
  static const char* const kCrowded[] = {
      "kn6/pp6/8/8/QQQQQQQQ/4QQQQ/8/7K w - - 0 1",
      "7k/8/qqqq4/qqqqqqqq/8/8/PP6/KN6 b - - 0 1",
      "kn6/pp6/8/8/QQQQQQQQ/QQQQQQQ1/8/7K w - - 0 1",
  };
  int compared = 0;
  for (const char* fen : kCrowded) {
    // Turning the board changes the scan order, and with it which moves are left out when a list
    // reaches its limit of 256, so both orientations matter here.
    for (int bottom : {0, 6}) {
      int side = 0;
      ASSERT_TRUE(load_fen(mChess, fen, bottom, &side, nullptr)) << fen;
      for (int depth : {1, 2}) {
        for (const auto& w : {std::pair{-99999, 99999}, std::pair{-50, 50}}) {
          mChess.m_nLeafPly = 7 - depth;
          PlainEngine p;
          p.copy_from(mChess);
          const std::string before = state_of(mChess);
          MChess::s_nodeCount = 0;
          const int got = side == 6 ? mChess.get_max(6, w.first, w.second, 0) : mChess.get_min(6, w.first, w.second, 0);
          const int want = side == 6 ? p.get_max(6, w.first, w.second, 0) : p.get_min(6, w.first, w.second, 0);
          ASSERT_EQ(got, want) << fen << " bottom " << bottom << " depth " << depth;
          ASSERT_EQ(MChess::s_nodeCount, p.nodes) << fen << " bottom " << bottom << " depth " << depth;
          ASSERT_EQ(state_of(mChess), before);
          ++compared;
        }
      }
    }
  }
  // Three boards, two orientations, two depths and two windows. Nothing leaves the loops early, so
  // the count is exact.
  EXPECT_EQ(compared, 3 * 2 * 2 * 2);
}

TEST_F(PlainCompare, WholeComputerMoves) {
  std::mt19937 rng(4242);
  int compared = 0;
  // The computer plays the top colour. After each move the position is written with the bottom
  // colour to move and loaded again for the computer, so the two sides take turns in that role.
  for (const char* fen : kStarts) {
    std::string current = fen;
    for (int step = 0; step < 8; ++step) {
      std::string error;
      // A game whose king was taken ends here.
      if (!load_fen_computer_to_move(mChess, current, &error)) {
        // Only a position reached by play may be refused; a start from the table must load.
        ASSERT_GT(step, 0) << current << " " << error;
        break;
      }
      // Late-game counts (the stalemate guard, the check bonus, the deepest
      // search) where few pieces are left; elsewhere counts that keep the
      // search at the depth of the difficulty, or one ply deeper.
      int pieces = 0;
      for (const auto& row : MChess::m_pan)
        for (const MStone& s : row) pieces += s.m_nColor != 12;
      mChess.m_nTopCatch = pieces <= 5 ? 12 + static_cast<int>(rng() % 4) : static_cast<int>(rng() % 12);
      mChess.m_nBottomCatch = static_cast<int>(rng() % (pieces <= 5 ? 16 : 12));
      MMove probe[256];
      // With no move to choose from, the twin's play_ai would fall back on a leftover first entry
      // of its list, so the game stops before that.
      if (mChess.find_allmove(probe, 0, mChess.m_nTopColor) == 0) break;
      const int d = static_cast<int>(rng() % (pieces > 20 ? 3 : 5));  // the plain search is slow
      g_now = static_cast<std::time_t>(rng() % 1000);
      PlainEngine p;
      // The copy must be taken before the engine moves, as the twin starts from the same position
      // later.
      p.copy_from(mChess);
      MChess::s_nodeCount = 0;
      mChess.play_ai(d);
      const std::string where = current + " difficulty " + std::to_string(d);
      // The plain search is slow: big searches are left to the node-count
      // comparisons above.
      if (MChess::s_nodeCount <= 50000) {
        p.play_ai(d);
        ASSERT_EQ(MChess::s_nodeCount, p.nodes) << where;
        ASSERT_EQ(MChess::s_rootCount, p.rootCount) << where;
        for (int i = 0; i < p.rootCount; ++i) {
          // The root lists are compared in their final sorted order, so ties have to be placed
          // alike as well.
          ASSERT_EQ(move_str(mChess.m_rootMoves[i].move), mv_str(p.root[i].m)) << where << " entry " << i;
          ASSERT_EQ(mChess.m_rootMoves[i].score, p.root[i].score) << where << " entry " << i;
        }
        ASSERT_EQ(move_str(mChess.m_curMove), mv_str(p.cur)) << where;
        ASSERT_EQ(state_of(mChess), state_of(p)) << where;
        ASSERT_EQ(board_text(MChess::m_dpan), board_text(MChess::m_pan)) << where;
        // Slot 7 belongs to the root and slots 1 and 0 to the mate test that closes the move; the
        // slots between hold whatever the search left.
        for (int s : {0, 1, 7}) ASSERT_EQ(slots_of(mChess, s), slots_of(p, s)) << where << " slot " << s;
        ++compared;
      }
      // Must follow the comparison, since the twin only reports a promotion and leaves the pawn on
      // the last row. It must come before to_fen, so that the next position has the finished move.
      if (mChess.m_bPromotion) mChess.after_promotion(1);
      if (mChess.m_bCheckMate || mChess.m_bStaleMate) break;
      current = to_fen(mChess, mChess.m_nBottomColor);
    }
  }
  // Searches over the limit are not compared, so enough of the small ones must have been.
  EXPECT_GT(compared, 30);
}
