/*
 * Checks which moves the engine lists, in what order, and which of them it accepts. find_move
 * lists the moves of one piece and find_allmove those of a whole side sorted by kind, while
 * is_move tries a single move and refuses it if the mover's king would be in check. The tests draw
 * a position with set_board or take the starting one from init_ready, then compare moves as text.
 * Since set_board sets all castling flags to 1, castling tests clear the ones they need
 * afterwards.
 */
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {
std::vector<std::string> moves_of(MChess& e, int y, int x) {
  // 27 is the most one piece can have: a queen in the centre with 14 rook moves and 13 bishop
  // moves.
  MMove list[27];
  const int n = e.find_move(list, 0, y, x);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(move_str(list[i]));
  return out;
}

// Searches the list of the whole side. The kind has to match too, so a king move counts as
// castling only when it is marked 14.
bool has_move(MChess& e, int color, int fy, int fx, int ty, int tx, int kind) {
  MMove list[256];
  const int n = e.find_allmove(list, 0, color);
  for (int i = 0; i < n; ++i)
    if (list[i].m_nFromY == fy && list[i].m_nFromX == fx && list[i].m_nToY == ty && list[i].m_nToX == tx &&
        list[i].m_nKind == kind)
      return true;
  return false;
}
}  // namespace

TEST(MoveGen, StartingPositionHasTwentyMovesPerSide) {
  for (int bottom : {0, 6}) {
    mChess.init_ready(bottom, 6 - bottom);
    MMove list[256];
    // Eight pawns with two moves each and two knights with two each: 16 + 4 = 20, whichever colour
    // is at the bottom.
    EXPECT_EQ(mChess.find_allmove(list, 0, 0), 20) << bottom;
    EXPECT_EQ(mChess.find_allmove(list, 0, 6), 20) << bottom;
  }
  mChess.init_ready(0, 6);
  MMove list[256];
  mChess.find_allmove(list, 0, 0);
  // All twenty moves are of kind 12, so sorting by kind leaves them in generation order. Row 6
  // comes before row 7, which puts the sixteen pawn moves at 0 to 15 and the first knight move at
  // 16.
  EXPECT_EQ(move_str(list[0]), "(6,0)->(5,0)k12");
  EXPECT_EQ(move_str(list[1]), "(6,0)->(4,0)k12");
  EXPECT_EQ(move_str(list[16]), "(7,1)->(5,0)k12");  // knights after the pawns
}

// The rays hold 3 + 4 + 4 + 3 rook moves and 3 + 3 + 4 + 3 bishop moves, 27 together, so this
// position also fills the array in moves_of to its last element.
TEST(MoveGen, QueenOrderIsRookRaysThenBishopRays) {
  set_board(mChess, 0,
      {{"k.......", "........", "........", "........", "...Q....", "........", "........", ".......K"}});
  const std::vector<std::string> expected = {
      "(4,3)->(4,2)k12", "(4,3)->(4,1)k12", "(4,3)->(4,0)k12",                     // left
      "(4,3)->(4,4)k12", "(4,3)->(4,5)k12", "(4,3)->(4,6)k12", "(4,3)->(4,7)k12",  // right
      "(4,3)->(3,3)k12", "(4,3)->(2,3)k12", "(4,3)->(1,3)k12", "(4,3)->(0,3)k12",  // up
      "(4,3)->(5,3)k12", "(4,3)->(6,3)k12", "(4,3)->(7,3)k12",                     // down
      "(4,3)->(3,2)k12", "(4,3)->(2,1)k12", "(4,3)->(1,0)k12",                     // up-left
      "(4,3)->(5,2)k12", "(4,3)->(6,1)k12", "(4,3)->(7,0)k12",                     // down-left
      "(4,3)->(3,4)k12", "(4,3)->(2,5)k12", "(4,3)->(1,6)k12", "(4,3)->(0,7)k12",  // up-right
      "(4,3)->(5,4)k12", "(4,3)->(6,5)k12", "(4,3)->(7,6)k12",                     // down-right
  };
  EXPECT_EQ(moves_of(mChess, 4, 3), expected);
}

TEST(MoveGen, PieceOrdersAndStops) {
  // These lists follow the way pieces move and ignore check: the king on (3,4) is given (4,4)
  // although the pawn on (3,3) attacks that square. The number after k is the type taken, so k10
  // is a black knight, k4 a white one and k12 no capture.
  struct Case {
    const char* what;
    Rows rows;
    int y, x;
    std::vector<std::string> expected;
  } cases[] = {
      {"rook stops at a capture and before its own piece",
          {{"k.......", "........", "...p....", "........", ".P.R..n.", "........", "........", ".......K"}}, 4, 3,
          {"(4,3)->(4,2)k12", "(4,3)->(4,4)k12", "(4,3)->(4,5)k12", "(4,3)->(4,6)k10", "(4,3)->(3,3)k12",
              "(4,3)->(2,3)k11", "(4,3)->(5,3)k12", "(4,3)->(6,3)k12", "(4,3)->(7,3)k12"}},
      {"knight order",
          {{"k.......", "........", "........", "........", "...N....", "........", "........", ".......K"}}, 4, 3,
          {"(4,3)->(2,2)k12", "(4,3)->(2,4)k12", "(4,3)->(6,2)k12", "(4,3)->(6,4)k12", "(4,3)->(3,1)k12",
              "(4,3)->(5,1)k12", "(4,3)->(3,5)k12", "(4,3)->(5,5)k12"}},
      {"king order, no castling with its flags set",
          {{"k.......", "........", "........", "...pK...", "........", "........", "........", "........"}}, 3, 4,
          {"(3,4)->(2,4)k12", "(3,4)->(4,4)k12", "(3,4)->(3,5)k12", "(3,4)->(3,3)k11", "(3,4)->(4,5)k12",
              "(3,4)->(2,3)k12", "(3,4)->(4,3)k12", "(3,4)->(2,5)k12"}},
      {"pawn: one, two, capture +x then -x",
          {{"k.......", "........", "........", "........", "........", "..n.b...", "...P....", ".......K"}}, 6, 3,
          {"(6,3)->(5,3)k12", "(6,3)->(4,3)k12", "(6,3)->(5,4)k9", "(6,3)->(5,2)k10"}},
      {"blocked pawn has no advance at all",
          {{"k.......", "........", "........", "........", "........", "...n....", "...P....", ".......K"}}, 6, 3, {}},
      {"pawn on its last row neither moves nor captures",
          {{"rP.....k", "........", "........", "........", "........", "........", "........", ".......K"}}, 0, 1, {}},
      {"top pawn moves down",
          {{".......k", "....p...", "...N....", "........", "........", "........", "........", ".......K"}}, 1, 4,
          {"(1,4)->(2,4)k12", "(1,4)->(3,4)k12", "(1,4)->(2,3)k4"}},
      {"an empty square has no moves",
          {{".......k", "........", "........", "........", "........", "........", "........", ".......K"}}, 4, 4, {}},
  };
  for (const Case& c : cases) {
    set_board(mChess, 0, c.rows);
    // Vectors are compared element by element, so a change in generation order fails here even
    // when the set of moves is the same.
    EXPECT_EQ(moves_of(mChess, c.y, c.x), c.expected) << c.what;
  }
}

// Kind is the captured type, so rising order puts a taken queen (7) before a taken knight (10),
// and captures before plain moves (12). Moves of equal kind must keep their generation order.
TEST(MoveGen, WholeSideIsSortedByKindStably) {
  set_board(mChess, 0,
      {{"....k...", "........", "..q.....", ".P...r..", "........", "...n....", "....P...", "R...K..."}});
  MMove list[256];
  const int n = mChess.find_allmove(list, 0, 0);
  ASSERT_GT(n, 4);
  for (int i = 1; i < n; ++i) {
    ASSERT_LE(list[i - 1].m_nKind, list[i].m_nKind) << i;
    if (list[i - 1].m_nKind == list[i].m_nKind) {  // generation order: row by row, column by column
      // Row * 8 + column numbers the starting squares, so (3,1) is 25 and (6,4) is 52. Equal
      // numbers are allowed because one piece can have several moves of the same kind.
      ASSERT_LE(list[i - 1].m_nFromY * 8 + list[i - 1].m_nFromX, list[i].m_nFromY * 8 + list[i].m_nFromX) << i;
    }
  }
  EXPECT_EQ(move_str(list[0]), "(3,1)->(2,2)k7");  // the queen first
  EXPECT_EQ(move_str(list[1]), "(6,4)->(5,3)k10");
}

TEST(MoveGen, Castling) {
  // The king moves two columns, from 4 to 2 or 6 and from 3 to 1 or 5. In the third case the
  // knight on (7,1) rules out the left side although the king would stop on column 2, so the
  // squares up to the rook's corner must all be empty.
  struct Case {
    const char* what;
    int bottom;
    Rows rows;
    int king;  // column of the king on row 7
    bool left, right;
  } cases[] = {
      {"both sides, passed squares attacked", 0,
          {{"...rkr..", "........", "........", "........", "........", "........", "........", "R...K..R"}}, 4, true,
          true},
      {"nothing while in check", 0,
          {{"....k...", "....r...", "........", "........", "........", "........", "........", "R...K..R"}}, 4, false,
          false},
      {"a piece in between", 0,
          {{"....k...", "........", "........", "........", "........", "........", "........", "RN..K.bR"}}, 4, false,
          false},
      {"black at the bottom, king on column 3", 6,
          {{"...K....", "........", "........", "........", "........", "........", "........", "r..k...r"}}, 3, true,
          true},
      {"the rook itself is not looked at", 0,
          {{"....k...", "........", "........", "........", "........", "........", "........", "....K..."}}, 4, true,
          true},
  };
  for (const Case& c : cases) {
    set_board(mChess, c.bottom, c.rows);
    // The flags of a side lie together as king, column-0 rook, column-7 rook: white from 0, black
    // from 3.
    const int base = c.bottom == 0 ? 0 : 3;
    mChess.m_bCastle[base] = mChess.m_bCastle[base + 1] = mChess.m_bCastle[base + 2] = 0;
    EXPECT_EQ(has_move(mChess, c.bottom, 7, c.king, 7, c.king - 2, 14), c.left) << c.what;
    EXPECT_EQ(has_move(mChess, c.bottom, 7, c.king, 7, c.king + 2, 14), c.right) << c.what;
    // From here flags are only added, so the order of the checks matters: first the right side
    // alone is lost, then the king's flag takes the left side as well.
    mChess.m_bCastle[base + 2] = 1;  // the column-7 rook has moved
    EXPECT_EQ(has_move(mChess, c.bottom, 7, c.king, 7, c.king + 2, 14), false) << c.what;
    EXPECT_EQ(has_move(mChess, c.bottom, 7, c.king, 7, c.king - 2, 14), c.left) << c.what;
    mChess.m_bCastle[base] = 1;  // the king has moved
    EXPECT_EQ(has_move(mChess, c.bottom, 7, c.king, 7, c.king - 2, 14), false) << c.what;
  }
}

TEST(MoveGen, CastlingNeverTargetsACornerOrLeavesTheBoard) {
  // Kings away from their start squares with the flags clear (hand-made positions).
  for (int kx = 1; kx <= 6; ++kx) {
    Rows rows{{"....k...", "........", "........", "........", "........", "........", "........", "........"}};
    // rows.r[7] will point into this string, so it must stay alive and unchanged until set_board
    // has read it.
    std::string last = "........";
    last[kx] = 'K';
    rows.r[7] = last.c_str();
    set_board(mChess, 0, rows);
    mChess.m_bCastle[0] = mChess.m_bCastle[1] = mChess.m_bCastle[2] = 0;
    MMove list[27];
    const int n = mChess.find_move(list, 0, 7, kx);
    for (int i = 0; i < n; ++i) {
      if (list[i].m_nKind != 14) continue;
      EXPECT_GE(list[i].m_nToX, 1) << kx;
      EXPECT_LE(list[i].m_nToX, 6) << kx;
    }
  }
}

TEST(MoveGen, EnPassant) {
  // Black pawn (4,3) beside the white pawn that just came from (6,4).
  set_board(mChess, 0,
      {{"....k...", "........", "........", "........", "...pP...", "........", "........", "....K..."}});
  // The square lies behind the white pawn, at (5,4) between (6,4) and (4,4). The capture goes
  // there and not to the pawn's own square, and its kind is 13 instead of the type taken.
  mChess.m_nPassX = 4;
  mChess.m_nPassY = 5;
  EXPECT_EQ(moves_of(mChess, 4, 3), (std::vector<std::string>{"(4,3)->(5,3)k12", "(4,3)->(5,4)k13"}));
  // The pawns have not moved; without the square the same position must no longer offer the
  // capture.
  mChess.m_nPassX = mChess.m_nPassY = -1;
  EXPECT_EQ(moves_of(mChess, 4, 3), (std::vector<std::string>{"(4,3)->(5,3)k12"}));
  // Black at the bottom: the bottom (black) pawn takes towards row 0.
  set_board(mChess, 6,
      {{"...K....", "........", "........", "..pP....", "........", "........", "........", "...k...."}});
  // Here the white pawn plays downwards, so the square behind the one on (3,3) is (2,3).
  mChess.m_nPassX = 3;
  mChess.m_nPassY = 2;
  EXPECT_EQ(moves_of(mChess, 3, 2), (std::vector<std::string>{"(3,2)->(2,2)k12", "(3,2)->(2,3)k13"}));
}

TEST(MoveGen, CheckDetection) {
  // color is the side giving check, not the side in check: 0 asks whether white attacks the black
  // king. Pawn direction depends on bottom: with 6 there, the black pawn on (3,4) attacks (2,3),
  // one row up.
  struct Case {
    const char* what;
    int bottom;
    Rows rows;
    int color;
    int expected;
  } cases[] = {
      {"knight check", 0,
          {{"....k...", "........", "...N....", "........", "........", "........", "........", "....K..."}}, 0, 1},
      {"rook check along the file", 0,
          {{"....k...", "........", "........", "........", "....R...", "........", "........", "....K..."}}, 0, 1},
      {"blocked rook", 0,
          {{"....k...", "........", "....n...", "........", "....R...", "........", "........", "....K..."}}, 0, 0},
      {"bishop check", 0,
          {{"....k...", "........", "..B.....", "........", "........", "........", "........", "....K..."}}, 0, 1},
      {"bishop blocked by its own side", 0,
          {{"....k...", "...N....", "..B.....", "........", "........", "........", "........", "....K..."}}, 0, 0},
      {"queen on a diagonal", 0,
          {{"....k...", "........", "........", ".Q......", "........", "........", "........", "....K..."}}, 0, 1},
      {"white pawn attacks forward (up)", 0,
          {{"........", "....k...", ".....P..", "........", "........", "........", "........", "....K..."}}, 0, 1},
      {"white pawn does not attack backwards", 0,
          {{"........", "........", "........", "........", "...P....", "....k...", "........", "K......."}}, 0, 0},
      {"white pawn does not attack straight ahead", 0,
          {{"........", "....k...", "....P...", "........", "........", "........", "........", "K......."}}, 0, 0},
      {"black pawn attacks down", 0,
          {{"....k...", "........", "........", "........", "........", "...p....", "....K...", "........"}}, 6, 1},
      {"kings side by side", 0,
          {{"........", "........", "...kK...", "........", "........", "........", "........", "........"}}, 6, 1},
      {"black at the bottom: its pawn attacks up", 6,
          {{"........", "........", "...K....", "....p...", "........", "........", "........", "...k...."}}, 6, 1},
      {"nothing", 0, {{"....k...", "........", "........", "........", "........", "........", "........", "....K..."}},
          0, 0},
  };
  for (const Case& c : cases) {
    set_board(mChess, c.bottom, c.rows);
    EXPECT_EQ(mChess.is_check(c.color), c.expected) << c.what;
  }
}

TEST(MoveGen, PinnedPieceCannotMoveAndTheBoardStays) {
  set_board(mChess, 0,
      {{"....r..k", "........", "........", "........", "........", "........", "....N...", "....K..."}});
  // The flags start at 0 so that the king move at the end can be seen to set all three, which add
  // up to 3.
  mChess.m_bCastle[0] = mChess.m_bCastle[1] = mChess.m_bCastle[2] = 0;
  const std::string before = board_text(MChess::m_pan);
  int rows[27], cols[27];
  // find_point still lists the moves of the pinned knight; refusing them is left to is_move. A
  // knight cannot stay on column 4 when it moves, so each of its moves opens the line from the
  // rook on (0,4) to the king on (7,4).
  const int n = mChess.find_point(rows, cols, 6, 4);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(mChess.is_move(6, 4, rows[i], cols[i]), 0);
    // A refused move must be taken back, or the next try would start from a wrong board.
    EXPECT_EQ(board_text(MChess::m_pan), before);
  }
  EXPECT_EQ(mChess.is_move(6, 4, 0, 0), 0) << "not among the piece's moves";
  // The king may step aside; the move stays played on the working board.
  mChess.find_point(rows, cols, 7, 4);
  EXPECT_EQ(mChess.is_move(7, 4, 7, 3), 1);
  EXPECT_EQ(MChess::m_pan[7][3].m_nType, 0);
  EXPECT_EQ(mChess.m_curMove.m_nToX, 3);
  EXPECT_EQ(mChess.m_bCastle[0] + mChess.m_bCastle[1] + mChess.m_bCastle[2], 3) << "a king move ends castling";
}

TEST(MoveGen, ThreatMarks) {
  // White rook on (4,0): stepping to (4,4) walks into the black pawn's capture.
  set_board(mChess, 0,
      {{"k.......", "........", "........", "...p....", "R.......", "........", "........", ".......K"}});
  int rows[27], cols[27], ar[27], ac[27];
  // ar and ac run parallel to rows and cols. An entry repeats the target square when the moved
  // piece could be taken there, and is -1 otherwise: (4,4) gives 4 and 4, while (4,5) gives -1 and
  // -1.
  const int n = mChess.find_alert(rows, cols, 4, 0, ar, ac);
  ASSERT_GT(n, 0);
  const std::string before = board_text(MChess::m_pan);
  for (int i = 0; i < n; ++i) {
    // (4,2) and (4,4) are the pawn's captures, (1,0) is beside the king.
    const bool threatened = (rows[i] == 4 && cols[i] == 4) || (rows[i] == 4 && cols[i] == 2) ||
                            (rows[i] == 1 && cols[i] == 0);
    if (threatened) {
      EXPECT_EQ(ar[i], rows[i]);
      EXPECT_EQ(ac[i], cols[i]);
    } else {
      EXPECT_EQ(ar[i], -1) << rows[i] << "," << cols[i];
      EXPECT_EQ(ac[i], -1);
    }
  }
  // Working out the marks must leave no trial move behind on m_pan.
  EXPECT_EQ(board_text(MChess::m_pan), before);
}
