/*
 * Tests the computer player's search by running a second, plainly written search over the same
 * positions, and checks how play_ai sets its depth and scores, sorts and picks the root moves.
 * Black maximises the score and white minimises it. Plies count down from 7 at the root through 6
 * for the reply to m_nLeafPly, so a lower leaf ply means a deeper search. Both searches use the
 * move generator, evaluation and ply lists of mChess, so each must put the board back. A fake
 * clock supplies the time, because the random choices depend on the second.
 */
#include <algorithm>
#include <ctime>
#include <set>
#include <string>

#include "core/random.h"
#include "engine/position.h"
#include "engine_fixture.h"

namespace {
std::time_t g_now = 0;
std::time_t fake_clock() { return g_now; }

// Worth of a move by its m_nKind: 0 to 5 are captured white pieces and 6 to 11 the same black
// ones, king first and pawn last; 12 is a quiet move, 13 en passant, worth a pawn, and 14
// castling.
const int kValue[15] = {99999, 1800, 1000, 610, 590, 200, 99999, 1800, 1000, 610, 590, 200, 0, 200, 150};

// The search written the plain way, every leaf move made, scored and taken
// back, as a reference for the engine's faster one.
struct Reference {
  MChess& e;
  std::uint64_t nodes = 0;

  // Returns the value of the position at ply p, where s is the score gathered on the way down. The
  // result stays inside the window unless a cut-off, a king capture or a lack of moves ends the
  // node early.
  int node(bool black, int p, int alpha, int beta, int s) {
    ++nodes;
    const int me = black ? 6 : 0;
    MMove* list = e.m_plyMoves[p];
    const int n = e.find_allmove(list, 0, me);
    // This has to come before the first move is made; undo_move is given the same p after each
    // one.
    e.s_passrcast(p);
    if (n == 0) return s;
    // Only the first entry is tested, which relies on find_allmove putting a king capture first.
    // The win counts for more the nearer it is to the root: 99998 at ply 6, 99997 at ply 5.
    if (list[0].m_nKind == 6 - me) return black ? 99992 + p : -(99992 + p);
    for (int i = 0; i < n; ++i) {
      const MMove m = list[i];
      e.do_move(MChess::m_pan, m, true);
      int f;
      if (p > e.m_nLeafPly) {
        const int next = black ? s + kValue[m.m_nKind] + e.evaluate(m) : s + e.evaluate(m) - kValue[m.m_nKind];
        f = node(!black, p - 1, alpha, beta, next);
      } else {
        const int t = MChess::m_pan[m.m_nToY][m.m_nToX].m_nType;
        f = s + e.evaluate(m);
        const int lo = black ? 0 : 6;
        if (m.m_nKind >= lo && m.m_nKind <= lo + 4) {
          // At a leaf the worth of the captured piece is not added, only a bonus for taking
          // something other than a pawn: a pawn (200) taking a queen (1800) earns 200, a queen
          // taking a queen 10, since equal worth is not less.
          const int bonus = kValue[t] < kValue[m.m_nKind] ? 200 : 10;
          f += black ? bonus : -bonus;
        }
      }
      // Taken back before the bounds are tested, so the early returns below also leave the board
      // as it was.
      e.undo_move(MChess::m_pan, m, p);
      if (black) {
        // A cut-off returns the same extreme value as a king capture instead of f. With a window
        // of -40 to 40 at ply 5, a black move reaching 50 returns 99997, which is not below 40, so
        // white's node above passes it over.
        if (f >= beta) return 99992 + p;
        if (f > alpha) alpha = f;
      } else {
        if (f <= alpha) return -(99992 + p);
        if (f < beta) beta = f;
      }
    }
    return black ? alpha : beta;
  }
};

// Scores one move as the search does, with the move on the board while evaluate runs. The MMove is
// built first because its kind is read from the target square before the move.
int evaluate_after(int fy, int fx, int ty, int tx) {
  const MMove m(fy, fx, ty, tx);
  mChess.s_passrcast(0);
  mChess.do_move(MChess::m_pan, m, true);
  const int v = mChess.evaluate(m);
  mChess.undo_move(MChess::m_pan, m, 0);
  return v;
}

class SearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_now = 1000;
    rnd_set_clock(&fake_clock);
  }
  void TearDown() override { rnd_set_clock(nullptr); }
};

// Tests refer to these by index, and NodesAgreeWithThePlainSearch multiplies by their number, 7,
// so a new position belongs at the end and changes that product. Index 5 offers castling, en
// passant on c6 and promotion at once.
const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/1P6/8/2pP4/8/8/6p1/R3K2R w KQkq c6 0 1",
    "4k3/8/8/3q4/8/8/3Q4/4K3 b - - 0 1",
};
}  // namespace

// Low is good for white: the pawn reaching row 0 scores -600. The king step from (7,4) to (6,4)
// shows the effect of the capture count, 30 with no captures and 15 with 9, so the early king term
// is 15.
TEST_F(SearchTest, EvaluationExamples) {
  struct Case {
    const char* what;
    int bottom;
    Rows rows;
    int catches;
    int fy, fx, ty, tx;
    int expected;
  } cases[] = {
      {"white pawn two squares to the centre", 0,
          {{"rnbqkbnr", "pppppppp", "........", "........", "........", "........", "PPPPPPPP", "RNBQKBNR"}}, 0, 6, 4,
          4, 4, 0},
      {"white pawn one square", 0,
          {{"rnbqkbnr", "pppppppp", "........", "........", "........", "........", "PPPPPPPP", "RNBQKBNR"}}, 0, 6, 3,
          5, 3, 10},
      {"black knight to the centre", 0,
          {{"rnbqkbnr", "pppppppp", "........", "........", "........", "........", "PPPPPPPP", "RNBQKBNR"}}, 0, 0, 1,
          2, 2, -5},
      {"black pawn two squares on the edge", 0,
          {{"rnbqkbnr", "pppppppp", "........", "........", "........", "........", "PPPPPPPP", "RNBQKBNR"}}, 0, 1, 0,
          3, 0, -7},
      {"white king leaves the edge row early", 0,
          {{"....k...", "........", "........", "........", "........", "........", "........", "....K..."}}, 0, 7, 4,
          6, 4, 30},
      {"no king term between 9 and 23 captures", 0,
          {{"....k...", "........", "........", "........", "........", "........", "........", "....K..."}}, 9, 7, 4,
          6, 4, 15},
      {"late king steps to the centre", 0,
          {{"....k...", "........", "........", "........", "........", "........", "........", "....K..."}}, 24, 7, 4,
          6, 3, -5},
      {"white pawn queens by a quiet move", 0,
          {{"....k...", "P.......", "........", "........", "........", "........", "........", "....K..."}}, 0, 1, 0,
          0, 0, -600},
      {"pawn takes towards the centre, a queen: no exchange penalty", 0,
          {{"....k...", "........", "........", "........", ".q......", "P.......", "........", "....K..."}}, 0, 5, 0,
          4, 1, -15},
      {"knight from the edge, centre needs both coordinates outside", 0,
          {{"....k...", "........", "........", "........", "........", "........", "........", ".N..K..."}}, 0, 7, 1,
          5, 2, 5},
      {"knight from a centre column gets no centre term", 0,
          {{"....k...", "........", "........", "........", "........", "........", "........", "...NK..."}}, 0, 7, 3,
          5, 4, 10},
      {"black at the bottom: its pawn advances up", 6,
          {{"...K....", "........", "........", "........", "........", "........", "pppppppp", "rnbkqbnr"}}, 0, 6, 3,
          4, 3, 0},
      {"rook capture of a cheaper piece", 0,
          {{"....k...", "........", "........", "........", "........", "...n....", "........", "...RK..."}}, 0, 7, 3,
          5, 3, 15},
  };
  for (const Case& c : cases) {
    set_board(mChess, c.bottom, c.rows);
    mChess.m_nTopCatch = c.catches;
    EXPECT_EQ(evaluate_after(c.fy, c.fx, c.ty, c.tx), c.expected) << c.what;
  }
}

// The engine's search, leaves and inner nodes, gives the values and node
// counts of the plain search in positions along real games.
TEST_F(SearchTest, NodesAgreeWithThePlainSearch) {
  int compared = 0;
  for (const char* fen : kPositions) {
    for (int bottom : {0, 6}) {
      int side = 0;
      ASSERT_TRUE(load_fen(mChess, fen, bottom, &side, nullptr));
      for (int catches : {0, 10, 26}) {
        mChess.m_nTopCatch = catches / 2;
        mChess.m_nBottomCatch = catches - catches / 2;
        for (int depth : {1, 2, 3}) {
          // The node under test is at ply 6, so depth 1 makes it a leaf node and depth 3 ends at
          // ply 4.
          mChess.m_nLeafPly = 7 - depth;
          // Full, narrow, and lopsided windows that let leaves be decided by their bounds.
          static const int kWindows[4][2] = {{-99999, 99999}, {-40, 40}, {300, 99999}, {-99999, -300}};
          for (int window = 0; window < 4; ++window) {
            const int alpha = kWindows[window][0], beta = kWindows[window][1];
            const Snapshot before = Snapshot::of(mChess);
            Reference ref{mChess};
            const int expected = ref.node(side == 6, 6, alpha, beta, 0);
            MChess::s_nodeCount = 0;
            const int got = side == 6 ? mChess.get_max(6, alpha, beta, 0) : mChess.get_min(6, alpha, beta, 0);
            ASSERT_EQ(got, expected) << fen << " bottom " << bottom << " depth " << depth << " window " << window;
            // Equal counts show that both searches cut off alike, which equal values alone would
            // not.
            ASSERT_EQ(MChess::s_nodeCount, ref.nodes) << fen << " depth " << depth;
            ASSERT_EQ(Snapshot::of(mChess), before) << "the search restores the position";
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_EQ(compared, 7 * 2 * 3 * 3 * 4);
}

// The captures add up: 4 and 3 make 7 and change nothing, 4 and 4 make 8 and lower the leaf ply by
// one, except at difficulty 4. With 12 by the computer's side alone the leaf ply is 1 at each
// difficulty.
TEST_F(SearchTest, DepthByDifficultyAndCaptures) {
  struct Case {
    int top, bottom;
    int leaf[5];  // difficulty 0..4
  } cases[] = {
      {0, 0, {6, 5, 4, 3, 2}},
      {4, 3, {6, 5, 4, 3, 2}},
      {4, 4, {5, 4, 3, 2, 2}},
      {11, 4, {5, 4, 3, 2, 2}},
      {12, 0, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    for (int d = 0; d < 5; ++d) {
      // play_ai leaves its move on the board, so the position is loaded anew each time. The counts
      // are set afterwards, since loading derives its own from the position.
      ASSERT_TRUE(load_fen_computer_to_move(mChess, "4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1", nullptr));
      mChess.m_nTopCatch = c.top;
      mChess.m_nBottomCatch = c.bottom;
      mChess.play_ai(d);
      EXPECT_EQ(mChess.m_nLeafPly, c.leaf[d]) << c.top << "," << c.bottom << " difficulty " << d;
    }
  }
}

// The root rules written out plainly (depth, capture extension, the late-game
// stalemate guard and check bonus, the window from the best so far, the
// sort) give the engine's candidate list.
TEST_F(SearchTest, RootCandidatesFollowThePlainRootRules) {
  struct Case {
    const char* fen;
    int difficulty;
    int top, bottom;  // captures; -1 keeps those the position implies
  } cases[] = {
      {kPositions[0], 4, -1, -1},
      {kPositions[0], 0, -1, -1},
      {kPositions[1], 0, -1, -1},
      {kPositions[2], 1, -1, -1},
      {kPositions[3], 2, 4, 4},
      {kPositions[4], 3, -1, -1},
      {kPositions[5], 0, 3, 2},
      {kPositions[6], 4, -1, -1},
      {kPositions[6], 2, -1, -1},
      {"8/8/8/8/5q2/6k1/8/7K b - - 0 1", 1, -1, -1},
      {"8/8/8/8/5q2/6k1/8/7K b - - 0 1", 4, -1, -1},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 0, 14, 10},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(load_fen_computer_to_move(mChess, c.fen, nullptr));
    if (c.top >= 0) {
      mChess.m_nTopCatch = c.top;
      mChess.m_nBottomCatch = c.bottom;
    }
    const int top = mChess.m_nTopCatch, d = c.difficulty;
    const bool black = mChess.m_nTopColor == 6;
    int leaf = d == 4 ? 2 : d == 3 ? 3 : d == 2 ? 4 : d == 1 ? 5 : 6;
    if (top + mChess.m_nBottomCatch > 7 && d != 4) --leaf;
    if (top > 11) leaf = 1;
    mChess.m_nLeafPly = leaf;

    MRootMove expected[256];
    int count = 0;
    Reference ref{mChess};
    MMove* list = mChess.m_plyMoves[7];
    const int n = mChess.find_allmove(list, 0, mChess.m_nTopColor);
    mChess.s_passrcast(7);
    int h = black ? -99999 : 99999;
    for (int i = 0; i < n; ++i) {
      const MMove m = list[i];
      mChess.do_move(MChess::m_pan, m, true);
      int t = 0;
      // The late rules start at 14 captures by the computer. A stalemating move (3) is taken back
      // before it is skipped and stays out of the list; a check (1) earns 30 points in the mover's
      // favour.
      if (top > 13) {
        const int r = mChess.result_turn(mChess.m_nTopColor);
        if (r == 3) {
          mChess.undo_move(MChess::m_pan, m, 7);
          continue;
        }
        if (r == 1) t = black ? 30 : -30;
      }
      const int s = black ? t + kValue[m.m_nKind] + mChess.evaluate(m) : t + mChess.evaluate(m) - kValue[m.m_nKind];
      // A captured piece or en passant (13) extends the search by one ply for this move alone;
      // quiet moves (12) and castling (14) do not.
      const bool extend = (m.m_nKind <= 11 || m.m_nKind == 13) && d != 4;
      if (extend) --mChess.m_nLeafPly;
      // The best score so far, h, forms one side of the window. A black move that allows a reply
      // at or below h therefore comes back as -99998, not as its exact value, and cannot displace
      // the best.
      const int E = black ? ref.node(false, 6, h, 99999, s) : ref.node(true, 6, -99999, h, s);
      if (extend) ++mChess.m_nLeafPly;
      mChess.undo_move(MChess::m_pan, m, 7);
      expected[count++] = {m, E};
      if (black ? E > h : E < h) h = E;
    }
    // Equal scores must keep the order in which they were generated, because the lists are
    // compared entry by entry below.
    std::stable_sort(expected, expected + count,
        [&](const MRootMove& a, const MRootMove& b) { return black ? a.score > b.score : a.score < b.score; });

    // The reference took back all its moves, so the engine starts from the same position. It has
    // to run last, as play_ai changes the board.
    MChess::s_nodeCount = 0;
    mChess.play_ai(d);
    EXPECT_EQ(mChess.m_nLeafPly, leaf) << c.fen;
    EXPECT_EQ(MChess::s_nodeCount, ref.nodes) << c.fen << " difficulty " << d;
    ASSERT_EQ(MChess::s_rootCount, count) << c.fen << " difficulty " << d;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(move_str(mChess.m_rootMoves[i].move), move_str(expected[i].move)) << c.fen << " entry " << i;
      EXPECT_EQ(mChess.m_rootMoves[i].score, expected[i].score) << c.fen << " entry " << i;
    }
  }
}

TEST_F(SearchTest, ChoosesAmongCloseMovesBySecond) {
  // White to move in the starting position: a few moves within 9 points of the best.
  std::set<std::string> picks;
  for (std::time_t t = 0; t < 8; ++t) {
    g_now = t;
    std::string first;
    for (int repeat = 0; repeat < 2; ++repeat) {
      ASSERT_TRUE(load_fen_computer_to_move(mChess, kPositions[0], nullptr));
      mChess.play_ai(4);
      const std::string chosen = move_str(mChess.m_curMove);
      if (repeat == 0) first = chosen;
      else EXPECT_EQ(chosen, first) << "same second, same move";
    }
    picks.insert(first);
    // The pick is among the entries within 9 points of the best one.
    const int e0 = mChess.m_rootMoves[0].score;
    bool among = false;
    for (int i = 0; i < MChess::s_rootCount && mChess.m_rootMoves[i].score - e0 <= 9; ++i)
      among |= move_str(mChess.m_rootMoves[i].move) == first;
    EXPECT_TRUE(among) << first;
  }
  EXPECT_GT(picks.size(), 1u);
}

TEST_F(SearchTest, RootOrderAndScoresFollowTheRules) {
  for (const char* fen : kPositions) {
    for (int d : {0, 2, 4}) {
      ASSERT_TRUE(load_fen_computer_to_move(mChess, fen, nullptr));
      const bool black = mChess.m_nTopColor == 6;
      const std::string pan = board_text(MChess::m_pan);
      mChess.play_ai(d);
      ASSERT_GT(MChess::s_rootCount, 0);
      for (int i = 1; i < MChess::s_rootCount; ++i) {
        const int a = mChess.m_rootMoves[i - 1].score, b = mChess.m_rootMoves[i].score;
        ASSERT_TRUE(black ? a >= b : a <= b) << fen << " entry " << i;
      }
      // The move was played on both boards and reported.
      EXPECT_NE(board_text(MChess::m_pan), pan);
      EXPECT_EQ(board_text(MChess::m_pan), board_text(MChess::m_dpan));
      EXPECT_EQ(mChess.m_nLastToX, mChess.m_curMove.m_nToX);
      EXPECT_EQ(mChess.m_nLastFromY, mChess.m_curMove.m_nFromY);
      EXPECT_EQ(MChess::m_pan[mChess.m_nLastToY][mChess.m_nLastToX].m_nColor, mChess.m_nTopColor);
    }
  }
}

TEST_F(SearchTest, MoveThatExposesTheKingScoresAsLost) {
  // Black (top) rook pinned on the king's file by the white rook.
  ASSERT_TRUE(load_fen_computer_to_move(mChess, "4k3/4r3/8/8/8/8/8/4RK2 b - - 0 1", nullptr));
  mChess.play_ai(0);
  bool sawExposing = false;
  for (int i = 0; i < MChess::s_rootCount; ++i) {
    const MMove& m = mChess.m_rootMoves[i].move;
    if (m.m_nFromY == 1 && m.m_nFromX == 4 && m.m_nToX != 4) {  // the rook leaves the king's file
      sawExposing = true;
      // White's reply at ply 6 takes the king, so that node returns at once, whatever the leaf
      // ply.
      EXPECT_EQ(mChess.m_rootMoves[i].score, -(99992 + 6)) << move_str(m);
    }
  }
  EXPECT_TRUE(sawExposing);
  // The chosen move keeps the king safe.
  EXPECT_EQ(mChess.is_check(mChess.m_nBottomColor), 0);
}

TEST_F(SearchTest, LateInTheGameNoStalemateAndChecksCount) {
  // Black computer: king and queen against a bare king; Qf2 (the queen to the
  // square beside the white king's escape squares) would stalemate.
  const char* fen = "8/8/8/8/5q2/6k1/8/7K b - - 0 1";
  for (int d = 0; d < 5; ++d) {
    ASSERT_TRUE(load_fen_computer_to_move(mChess, fen, nullptr));
    // White has 1 of its 16 men left, hence 15. The late rules need more than 13.
    ASSERT_EQ(mChess.m_nTopCatch, 15);
    mChess.play_ai(d);
    EXPECT_EQ(mChess.m_bStaleMate, 0) << "difficulty " << d;
    for (int i = 0; i < MChess::s_rootCount; ++i) {
      const MMove& m = mChess.m_rootMoves[i].move;
      EXPECT_FALSE(m.m_nToY == 6 && m.m_nToX == 5 && m.m_nFromY == 4) << "a stalemating move was recorded";
    }
  }
  // Fewer captures: the stalemating move is searched like any other.
  ASSERT_TRUE(load_fen_computer_to_move(mChess, fen, nullptr));
  // 13 is the highest count that leaves the stalemate guard off; it is still above 11, so the leaf
  // ply remains 1.
  mChess.m_nTopCatch = 13;
  mChess.play_ai(0);
  bool recorded = false;
  for (int i = 0; i < MChess::s_rootCount; ++i) {
    const MMove& m = mChess.m_rootMoves[i].move;
    recorded |= m.m_nToY == 6 && m.m_nToX == 5 && m.m_nFromY == 4;
  }
  EXPECT_TRUE(recorded);
}

TEST_F(SearchTest, EqualScoresKeepTheMoveTheCoinFlipsTo) {
  // Black is mated: every root move loses the king and scores the same, so
  // the tie-break decides. Heads (1) keeps the first move, tails (0) takes each
  // later equal one. Sorted generation: Kxg7 first, then h7, then g8.
  const char* fen = "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1";
  bool seen[2] = {false, false};
  for (std::time_t t = 0; t < 20 && !(seen[0] && seen[1]); ++t) {
    g_now = t;
    // Drawing the coin here foretells the one play_ai gets, because the clock stands still and the
    // result depends on the second.
    const int coin = rnd_two();
    ASSERT_TRUE(load_fen_computer_to_move(mChess, fen, nullptr));
    mChess.play_ai(0);
    ASSERT_EQ(MChess::s_rootCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mChess.m_rootMoves[i].score, -(99992 + 6));
    EXPECT_EQ(mChess.m_curMove.m_nFromY, 0);
    EXPECT_EQ(mChess.m_curMove.m_nFromX, 7);
    if (coin == 1) {
      EXPECT_EQ(move_str(mChess.m_curMove), "(0,7)->(1,6)k1") << "t=" << t;
    } else {
      EXPECT_EQ(move_str(mChess.m_curMove), "(0,7)->(0,6)k12") << "t=" << t;
    }
    seen[coin] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}
