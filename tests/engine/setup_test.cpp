/*
 * Tests how boards and moves come into the engine: the starting position, the cleared state of a
 * new object, the kind a move takes from the board, and put_stone, which replays stored moves
 * without asking whether they are legal. The put_stone tests first lay out a known board in the
 * global mChess, since that object keeps what earlier tests left in it. Piece codes run from 0 to
 * 5 for white and 6 to 11 for black, with 12 for an empty square.
 */
#include <memory>

#include "engine_fixture.h"

// With black at the bottom the whole board is turned round, so king and queen change places within
// the row: columns 3 and 4 hold K and Q, not Q and K.
TEST(Setup, StartingPositionInBothOrientations) {
  struct Case {
    int bottom;
    const char* expected;
  } cases[] = {
      {0, "rnbqkbnr\npppppppp\n........\n........\n........\n........\nPPPPPPPP\nRNBQKBNR\n"},
      {6, "RNBKQBNR\nPPPPPPPP\n........\n........\n........\n........\npppppppp\nrnbkqbnr\n"},
  };
  for (const Case& c : cases) {
    // Leftovers as from an earlier game, so that the checks below show init_ready clearing them
    // and not merely finding them clear.
    mChess.m_nPassX = 3;
    mChess.m_bCastle[2] = 1;
    mChess.m_bCheckMate = mChess.m_bStaleMate = mChess.m_bDraw = mChess.m_bPromotion = 1;
    mChess.init_ready(c.bottom, 6 - c.bottom);
    EXPECT_EQ(board_text(MChess::m_pan), c.expected) << "bottom " << c.bottom;
    EXPECT_EQ(board_text(MChess::m_dpan), c.expected) << "bottom " << c.bottom;
    EXPECT_EQ(mChess.m_nBottomColor, c.bottom);
    EXPECT_EQ(mChess.m_nTopColor, 6 - c.bottom);
    EXPECT_EQ(mChess.m_nPassX, -1);
    EXPECT_EQ(mChess.m_nPassY, -1);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(mChess.m_bCastle[f], 0) << f;
    EXPECT_EQ(mChess.m_bCheckMate + mChess.m_bStaleMate + mChess.m_bDraw + mChess.m_bPromotion, 0);
    EXPECT_EQ(mChess.m_nLastToX, -1);
    EXPECT_EQ(mChess.m_nLastFromY, -1);
    EXPECT_EQ(mChess.m_nCatchType, 12);
    EXPECT_EQ(mChess.m_nTopCatch + mChess.m_nBottomCatch, 0);
  }
  mChess.init_ready(0, 6);
  EXPECT_EQ(mChess.get_type(4, 4), 12);
  EXPECT_EQ(mChess.get_color(4, 4), 12);
  EXPECT_EQ(mChess.get_type(7, 3), 1);
  EXPECT_EQ(mChess.get_color(0, 4), 6);
  EXPECT_EQ(mChess.get_type(-1, 9), 12);  // off the board reads as empty
}

TEST(Setup, ConstructorClearsSearchStateAndReport) {
  // A new object, because mChess may carry state from other tests.
  auto e = std::make_unique<MChess>();
  EXPECT_EQ(e->m_nLeafPly, 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(e->m_plyCount[i], 0);
    EXPECT_EQ(e->m_aPassX[i], 0);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(e->m_bCastleSave[f][i], 0);
  }
  EXPECT_EQ(e->m_bCatch + e->m_bPassCatch + e->m_bCastling + e->m_bPromotion + e->m_bCheck + e->m_bCheckMate +
                e->m_bStaleMate + e->m_bDraw,
      0);
  // 8 bytes fit a type and a colour at four bytes each, and 20 fit four coordinates and a kind, so
  // an added field is noticed here.
  EXPECT_EQ(sizeof(MStone), 8u);
  EXPECT_EQ(sizeof(MMove), 20u);
}

TEST(Setup, MoveTakesItsKindFromTheWorkingBoard) {
  mChess.init_ready(0, 6);
  // The move need not be legal: the kind is whatever stands on the target at that moment, so the
  // board has to be set up first.
  const MMove capture(6, 4, 1, 3);  // onto the black pawn
  EXPECT_EQ(capture.m_nFromX, 4);
  EXPECT_EQ(capture.m_nFromY, 6);
  EXPECT_EQ(capture.m_nToX, 3);
  EXPECT_EQ(capture.m_nToY, 1);
  EXPECT_EQ(capture.m_nKind, 11);
  MMove quiet;
  quiet.set(6, 4, 4, 4);
  EXPECT_EQ(quiet.m_nKind, 12);
}

// The stored kind decides what else changes. With 14 the rook moves too, from column 7 to 5 or
// from 0 to 2; with 13 the pawn beside the start square, here (3,4), goes; a queen code on the
// last row replaces the pawn. With the king codes 0 and 6 the moving piece keeps its type.
TEST(Setup, PutStonePlaysStoredMovesWithoutRules) {
  struct Case {
    const char* what;
    int bottom;
    Rows before;
    int fy, fx, ty, tx, kind;
    const char* after;
  } cases[] = {
      {"castling towards column 7", 0,
          {{"....k...", "........", "........", "........", "........", "........", "........", "R...K..R"}}, 7, 4, 7,
          6, 14, "....k...\n........\n........\n........\n........\n........\n........\nR....RK.\n"},
      {"castling towards column 0, black at the bottom", 6,
          {{"...K....", "........", "........", "........", "........", "........", "........", "r..k...r"}}, 7, 3, 7,
          1, 14, "...K....\n........\n........\n........\n........\n........\n........\n.kr....r\n"},
      {"en passant removes the passed pawn", 0,
          {{"....k...", "........", "........", "...Pp...", "........", "........", "........", "....K..."}}, 3, 3, 2,
          4, 13, "....k...\n........\n....P...\n........\n........\n........\n........\n....K...\n"},
      {"promotion to a queen", 0,
          {{"....k...", "P.......", "........", "........", "........", "........", "........", "....K..."}}, 1, 0, 0,
          0, 1, "Q...k...\n........\n........\n........\n........\n........\n........\n....K...\n"},
      {"a capture is stored as a plain move", 0,
          {{"....k...", "........", "...r....", "........", "........", "...R....", "........", "....K..."}}, 5, 3, 2,
          3, 12, "....k...\n........\n...R....\n........\n........\n........\n........\n....K...\n"},
      // Damaged records: no second king, whichever king code is stored.
      {"a rook move stored with the king code stays a rook", 0,
          {{"....k...", "........", "........", "........", "........", "...R....", "........", "....K..."}}, 5, 3, 2,
          3, 0, "....k...\n........\n...R....\n........\n........\n........\n........\n....K...\n"},
      {"a pawn reaching the last row with the black king code stays a pawn", 0,
          {{"....k...", "P.......", "........", "........", "........", "........", "........", "....K..."}}, 1, 0, 0,
          0, 6, "P...k...\n........\n........\n........\n........\n........\n........\n....K...\n"},
  };
  for (const Case& c : cases) {
    set_board(mChess, c.bottom, c.before);
    mChess.m_nPassX = 4;
    mChess.m_nPassY = 2;
    mChess.put_stone(c.fy, c.fx, c.ty, c.tx, c.kind);
    EXPECT_EQ(board_text(MChess::m_pan), c.after) << c.what;
    EXPECT_EQ(board_text(MChess::m_dpan), c.after) << c.what;
    EXPECT_EQ(mChess.m_nLastFromY, c.fy);
    EXPECT_EQ(mChess.m_nLastFromX, c.fx);
    EXPECT_EQ(mChess.m_nLastToY, c.ty);
    EXPECT_EQ(mChess.m_nLastToX, c.tx);
    EXPECT_EQ(mChess.m_nPassX, 4) << "put_stone leaves the en-passant square alone";
    EXPECT_EQ(mChess.m_bCastle[0], 1) << "and the castling flags";
    EXPECT_EQ(mChess.m_nTopCatch + mChess.m_nBottomCatch, 0) << "and the capture counts";
  }
}

TEST(Setup, PutStoneRefusesMovesOffTheBoard) {
  mChess.init_ready(0, 6);
  const std::string before = board_text(MChess::m_pan);
  struct Bad {
    int fy, fx, ty, tx, kind;
  } bad[] = {{8, 0, 0, 0, 12}, {0, -1, 0, 0, 12}, {6, 4, 4, 9, 12}, {6, 4, 4, 4, 15}, {6, 4, 4, 4, -1}};
  for (const Bad& b : bad) {
    mChess.put_stone(b.fy, b.fx, b.ty, b.tx, b.kind);
    EXPECT_EQ(board_text(MChess::m_pan), before);
    EXPECT_EQ(mChess.m_nLastToX, -1);
  }
}

// Stored moves come from files that may be damaged: whatever put_stone is
// given, the engine keeps working on a board of valid codes.
TEST(Setup, DamagedRecordsNeverBreakTheEngine) {
  // The fixed seed makes a failure repeatable. Unsigned arithmetic wraps by definition, and the
  // shift drops the low bits, which repeat soonest in such a generator. Both ends are included:
  // next(-2, 9) has 12 possible results, 4 of them off the board.
  std::uint32_t seed = 2024;
  auto next = [&](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  mChess.init_ready(0, 6);
  for (int step = 0; step < 3000; ++step) {
    mChess.put_stone(next(-2, 9), next(-2, 9), next(-2, 9), next(-2, 9), next(-3, 17));
    // Every fiftieth step, 60 times in all, the board goes through move generation, the result
    // test and a search of plies 6 and 5. The side asked for its moves alternates: 6 at step 0, 0
    // at step 50.
    if (step % 50 == 0) {
      MMove list[256];
      EXPECT_LE(mChess.find_allmove(list, 0, step % 100 ? 0 : 6), 256);
      mChess.set_result();
      mChess.m_nLeafPly = 5;
      const std::string before = board_text(MChess::m_pan);
      mChess.get_max(6, -99999, 99999, 0);
      EXPECT_EQ(board_text(MChess::m_pan), before) << "the search gives the board back";
    }
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int t = MChess::m_pan[y][x].m_nType, c = MChess::m_pan[y][x].m_nColor;
      // Empty, or a piece whose code matches its colour.
      EXPECT_TRUE((t == 12 && c == 12) || (t >= 0 && t < 6 && c == 0) || (t >= 6 && t < 12 && c == 6))
          << y << "," << x << ": " << t << "/" << c;
    }
  }
}
