/*
 * Checks the flags the engine reports once a move is on the board: check, mate, stalemate, a draw
 * for lack of material and a pending promotion. The tests lay out a position in the shared mChess
 * with set_board and send moves through play, so the flags come from set_move or, for a promotion,
 * from after_promotion. Rows count from the top, and capitals are white, colour 0.
 */
#include "engine_fixture.h"

namespace {
// Plays a move through the legality test and the report, as the match does.
void play(int fy, int fx, int ty, int tx) {
  // 27 is the most squares one piece can reach, a queen in the middle of an empty board. A failed
  // ASSERT leaves only this helper, so the calling test goes on with the move not played.
  int rows[27], cols[27];
  mChess.find_point(rows, cols, fy, fx);
  ASSERT_EQ(mChess.is_move(fy, fx, ty, tx), 1);
  mChess.set_move(fy, fx, ty, tx);
}
}  // namespace

// Check and mate exclude one another in the report: the back-rank mate leaves m_bCheck at 0.
TEST(Result, CheckMateStaleMateAndCheck) {
  struct Case {
    const char* what;
    Rows rows;
    int fy, fx, ty, tx;
    int check, mate, stale;
  } cases[] = {
      {"back-rank mate",
          {{"......k.", ".....ppp", "........", "........", "........", "........", "........", "R.....K."}}, 7, 0, 0,
          0, 0, 1, 0},
      {"stalemate: king in the corner, queen a knight's jump away",
          {{"k.......", "........", ".K......", "........", "........", "..Q.....", "........", "........"}}, 5, 2, 1,
          2, 0, 0, 1},
      {"check answered by taking the checker",
          {{"......k.", ".....ppp", "..n.....", "........", "........", "........", "........", "...R..K."}}, 7, 3, 0,
          3, 1, 0, 0},
      {"check the king can step out of",
          {{"....k...", "........", "........", "........", "........", "........", "........", "R.....K."}}, 7, 0, 0,
          0, 1, 0, 0},
      {"nothing", {{"....k...", "........", "........", "........", "........", "........", "........", "R.....K."}}, 7,
          0, 6, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    set_board(mChess, 0, c.rows);
    play(c.fy, c.fx, c.ty, c.tx);
    EXPECT_EQ(mChess.m_bCheck, c.check) << c.what;
    EXPECT_EQ(mChess.m_bCheckMate, c.mate) << c.what;
    EXPECT_EQ(mChess.m_bStaleMate, c.stale) << c.what;
  }
  set_board(mChess, 0,
      {{"k.......", "..Q.....", ".K......", "........", "........", "........", "........", "........"}});
  const std::string before = board_text(MChess::m_pan);
  // The argument is the side that has just moved, and 3 means the other side is stalemated: the
  // queen on (1,2) covers (0,1), (1,0) and (1,1) but not the king on (0,0).
  EXPECT_EQ(mChess.result_turn(0), 3);
  EXPECT_EQ(board_text(MChess::m_pan), before) << "result_turn leaves the board as it was";
}

TEST(Result, DrawForLackOfMaterial) {
  struct Case {
    const char* what;
    Rows rows;
    int draw;
  } cases[] = {
      {"king and bishop against king",
          {{"....k...", "........", "........", "........", "........", "........", "..B.....", "....K..."}}, 1},
      {"a pawn anywhere keeps it going",
          {{"....k...", "p.......", "........", "........", "........", "........", "..B.....", "....K..."}}, 0},
      {"king and two knights against king",
          {{"....k...", "........", "........", "........", "........", "........", ".NN.....", "....K..."}}, 1},
      {"king, bishop and knight against king",
          {{"....k...", "........", "........", "........", "........", "........", ".BN.....", "....K..."}}, 0},
      {"bishop against bishop",
          {{"....k...", "...b....", "........", "........", "........", "........", "..B.....", "....K..."}}, 1},
      {"two bishops",
          {{"....k...", "........", "........", "........", "........", "........", ".BB.....", "....K..."}}, 0},
      {"a rook", {{"....k...", "........", "........", "........", "........", "........", ".R......", "....K..."}}, 0},
  };
  for (const Case& c : cases) {
    set_board(mChess, 0, c.rows);
    // A king move leaves the material as it is and triggers the count.
    play(7, 4, 7, 5);
    EXPECT_EQ(mChess.m_bDraw, c.draw) << c.what;
  }
}

TEST(Result, PromotionThatMatesIsReportedAfterTheChoice) {
  set_board(mChess, 0,
      {{"......k.", "P....ppp", "........", "........", "........", "........", "........", "......K."}});
  play(1, 0, 0, 0);
  EXPECT_EQ(mChess.m_bPromotion, 1);
  EXPECT_EQ(mChess.m_bCheckMate, 0) << "a pawn on row 0 attacks nothing";
  // Mate can be found only now: as a queen, type 1, the piece on (0,0) attacks along row 0 to the
  // king on (0,6), whose own pawns block row 1.
  mChess.after_promotion(1);
  EXPECT_EQ(mChess.m_bCheckMate, 1);
  EXPECT_EQ(mChess.m_bCheck, 0);
}
