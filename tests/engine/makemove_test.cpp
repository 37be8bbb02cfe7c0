/*
 * Checks how the engine plays, takes back and reports moves. Some tests call do_move and undo_move
 * on a board directly, with s_passrcast first saving state in a numbered slot that the undo names
 * again. The others go through find_point, is_move and set_move, with after_promotion for a pawn
 * on its last row. Both ways work on the shared mChess, so each test begins by setting up its own
 * position.
 */
#include <random>

#include "engine/position.h"
#include "engine_fixture.h"

namespace {
MMove mv(int fy, int fx, int ty, int tx) { return MMove(fy, fx, ty, tx); }
}  // namespace

TEST(MakeMove, EnPassantSquareFollowsTwoSquareAdvances) {
  mChess.init_ready(0, 6);
  // Slot 0 is filled only here, before the first move, and the undo at the end reads it. An undo
  // that went back just one move would give row 2, column 3 instead of -1.
  mChess.s_passrcast(0);
  mChess.do_move(MChess::m_pan, mv(6, 4, 4, 4), true);
  EXPECT_EQ(mChess.m_nPassX, 4);
  // This is the square passed over: row 5, between rows 6 and 4.
  EXPECT_EQ(mChess.m_nPassY, 5);
  mChess.do_move(MChess::m_pan, mv(1, 3, 3, 3), true);  // another two-square advance
  EXPECT_EQ(mChess.m_nPassX, 3);
  EXPECT_EQ(mChess.m_nPassY, 2);
  mChess.do_move(MChess::m_pan, mv(7, 6, 5, 5), true);
  EXPECT_EQ(mChess.m_nPassX, -1);
  EXPECT_EQ(mChess.m_nPassY, -1);
  mChess.undo_move(MChess::m_pan, mv(7, 6, 5, 5), 0);
  EXPECT_EQ(mChess.m_nPassX, -1) << "slot 0 held the square from before the first move";
}

// Flags 0 to 2 belong to the white king, its column-0 rook and its column-7 rook, flags 3 to 5 to
// the same black pieces. In the fourth case a queen leaves (7,0), so flag 1 stays 0, while the
// rook it takes on (0,0) sets flag 4.
TEST(MakeMove, CastlingFlags) {
  struct Case {
    const char* what;
    Rows rows;
    int fy, fx, ty, tx;
    const char* flags;  // after the move, flags 0..5
  } cases[] = {
      {"king move ends both white castlings",
          {{"r...k..r", "........", "........", "........", "........", "........", "........", "R...K..R"}}, 7, 4, 6,
          4, "111000"},
      {"rook from (7,7)",
          {{"r...k..r", "........", "........", "........", "........", "........", "........", "R...K..R"}}, 7, 7, 6,
          7, "001000"},
      {"rook from (7,0)",
          {{"r...k..r", "........", "........", "........", "........", "........", "........", "R...K..R"}}, 7, 0, 6,
          0, "010000"},
      {"taking the black rook on (0,0)",
          {{"r...k..r", "........", "........", "........", "........", "........", "........", "Q...K..."}}, 7, 0, 0,
          0, "000010"},
      {"black rook from (0,7)",
          {{"r...k..r", "........", "........", "........", "........", "........", "........", "R...K..R"}}, 0, 7, 1,
          7, "000001"},
  };
  for (const Case& c : cases) {
    set_board(mChess, 0, c.rows);
    // set_board leaves the flags at 1; they must start at 0 for a change to show.
    std::memset(mChess.m_bCastle, 0, 6);
    mChess.do_move(MChess::m_pan, mv(c.fy, c.fx, c.ty, c.tx), true);
    std::string flags;
    for (unsigned char f : mChess.m_bCastle) flags += static_cast<char>('0' + f);
    EXPECT_EQ(flags, c.flags) << c.what;
  }
  // Both black rooks gone: the black king's flag follows.
  set_board(mChess, 0,
      {{"r...k..r", "........", "........", "........", "........", "........", "........", "Q...K..."}});
  std::memset(mChess.m_bCastle, 0, 6);
  // This stands for the column-7 rook being lost already, so taking the other one sets flag 4 and
  // then flag 3.
  mChess.m_bCastle[5] = 1;
  mChess.do_move(MChess::m_pan, mv(7, 0, 0, 0), true);
  EXPECT_EQ(mChess.m_bCastle[4], 1);
  EXPECT_EQ(mChess.m_bCastle[3], 1);
}

// Every move of many positions, made and taken back on both boards, gives
// back the boards, the en-passant square and the castling flags exactly.
TEST(MakeMove, MakeThenUnmakeRestoresEverything) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/8/8/2pP4/8/8/8/R3K2R w KQkq c6 0 1",
  };
  std::mt19937 rng(12345);
  // Kinds 0 to 11 are the type captured, 12 is a plain move, 13 en passant and 14 castling, hence
  // 15 counters.
  int checked = 0, kinds[15] = {};
  for (const char* fen : fens) {
    for (int bottom : {0, 6}) {
      int side = 0;
      ASSERT_TRUE(load_fen(mChess, fen, bottom, &side, nullptr));
      for (int ply = 0; ply < 40; ++ply) {
        MMove list[256];
        const int n = mChess.find_allmove(list, 0, side);
        if (n == 0) break;
        for (int i = 0; i < n; ++i) {
          const Snapshot before = Snapshot::of(mChess);
          // The two boards share one en-passant square and one set of flags, so a single save
          // before the first do_move serves both undo calls.
          mChess.s_passrcast(3);
          mChess.do_move(MChess::m_pan, list[i], true);
          mChess.do_move(MChess::m_dpan, list[i], false);
          mChess.undo_move(MChess::m_dpan, list[i], 3);
          mChess.undo_move(MChess::m_pan, list[i], 3);
          ASSERT_EQ(Snapshot::of(mChess), before) << move_str(list[i]) << " in " << fen;
          ++kinds[list[i].m_nKind];
          ++checked;
        }
        // Go on with a random move that does not leave the mover in check.
        int pick = -1;
        for (int tries = 0; tries < 20 && pick < 0; ++tries) {
          const int i = static_cast<int>(rng() % n);
          mChess.s_passrcast(0);
          mChess.do_move(MChess::m_pan, list[i], true);
          // is_check takes the attacking side, so 6 - side asks whether the opponent now hits the
          // mover's king. find_allmove does not filter such moves out.
          if (!mChess.is_check(6 - side)) pick = i;
          mChess.undo_move(MChess::m_pan, list[i], 0);
        }
        if (pick < 0) break;
        // Play the move on both boards, because the next round makes and unmakes its moves on
        // m_dpan too.
        mChess.do_move(MChess::m_pan, list[pick], true);
        mChess.do_move(MChess::m_dpan, list[pick], false);
        side = 6 - side;
      }
    }
  }
  // The walks can stop early, so the counts make sure that enough moves, and the rare kinds, were
  // really tried.
  EXPECT_GT(checked, 1000);
  EXPECT_GT(kinds[13], 0) << "en passant was exercised";
  EXPECT_GT(kinds[14], 0) << "castling was exercised";
}

TEST(MakeMove, ReportOfPlayedMoves) {
  // A queen going from (7,3) to (2,3) takes a rook and reports type 8 with one bottom capture;
  // type 12 means nothing was taken. En passant raises passFlag but not catchFlag.
  struct Case {
    const char* what;
    Rows rows;
    int passX, passY;
    int fy, fx, ty, tx;
    int bottomCatch, catchType;
    int catchFlag, passFlag, castling, promotion;
  } cases[] = {
      {"en passant reports the pawn, not 13",
          {{"....k...", "........", "........", "...pP...", "........", "........", "........", "....K..."}}, 3, 2, 3,
          4, 2, 3, 1, 11, 0, 1, 0, 0},
      {"capture", {{"....k...", "........", "...r....", "........", "........", "........", "........", "...QK..."}},
          -1, -1, 7, 3, 2, 3, 1, 8, 1, 0, 0, 0},
      {"castling", {{"....k...", "........", "........", "........", "........", "........", "........", "R...K..R"}},
          -1, -1, 7, 4, 7, 6, 0, 12, 0, 0, 1, 0},
      {"pawn reaches row 0",
          {{"....k...", "P.......", "........", "........", "........", "........", "........", "....K..."}}, -1, -1, 1,
          0, 0, 0, 0, 12, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    set_board(mChess, 0, c.rows);
    std::memset(mChess.m_bCastle, 0, 6);
    mChess.m_nPassX = c.passX;
    mChess.m_nPassY = c.passY;
    int rows[27], cols[27];
    mChess.find_point(rows, cols, c.fy, c.fx);
    // An accepted move stays played on m_pan; after set_move, m_dpan must show it as well.
    ASSERT_EQ(mChess.is_move(c.fy, c.fx, c.ty, c.tx), 1) << c.what;
    mChess.set_move(c.fy, c.fx, c.ty, c.tx);
    EXPECT_EQ(board_text(MChess::m_dpan), board_text(MChess::m_pan)) << c.what;
    EXPECT_EQ(mChess.m_nBottomCatch, c.bottomCatch) << c.what;
    EXPECT_EQ(mChess.m_nTopCatch, 0) << c.what;
    EXPECT_EQ(mChess.m_nCatchType, c.catchType) << c.what;
    EXPECT_EQ(mChess.m_bCatch, c.catchFlag) << c.what;
    EXPECT_EQ(mChess.m_bPassCatch, c.passFlag) << c.what;
    EXPECT_EQ(mChess.m_bCastling, c.castling) << c.what;
    EXPECT_EQ(mChess.m_bPromotion, c.promotion) << c.what;
    EXPECT_EQ(mChess.m_nLastToY, c.ty);
    EXPECT_EQ(mChess.m_nLastToX, c.tx);
  }
}

TEST(MakeMove, PromotionChoice) {
  set_board(mChess, 0,
      {{"....k...", "P.......", "........", "........", "........", "........", "........", "....K..."}});
  int rows[27], cols[27];
  mChess.find_point(rows, cols, 1, 0);
  ASSERT_EQ(mChess.is_move(1, 0, 0, 0), 1);
  mChess.set_move(1, 0, 0, 0);
  ASSERT_EQ(mChess.m_bPromotion, 1);
  // A refused choice must leave the pawn, type 5, on both boards, and must not stop the valid
  // choice that follows.
  for (int bad : {0, 5, 6, 7, 12, -3}) {  // a choice from a peer may be anything
    mChess.after_promotion(bad);
    EXPECT_EQ(MChess::m_pan[0][0].m_nType, 5) << bad;
    EXPECT_EQ(MChess::m_dpan[0][0].m_nType, 5) << bad;
  }
  mChess.after_promotion(1);
  EXPECT_EQ(MChess::m_pan[0][0].m_nType, 1);
  EXPECT_EQ(MChess::m_dpan[0][0].m_nType, 1);
  EXPECT_EQ(MChess::m_pan[0][0].m_nColor, 0);
  EXPECT_EQ(mChess.m_bCheck, 1) << "the new queen checks along row 0";
  // A black pawn becomes a black knight.
  set_board(mChess, 0,
      {{"....k...", "........", "........", "........", "........", "........", ".......p", "K......."}});
  mChess.find_point(rows, cols, 6, 7);
  ASSERT_EQ(mChess.is_move(6, 7, 7, 7), 1);
  mChess.set_move(6, 7, 7, 7);
  // The choice carries no colour: 4 is the knight, and black adds 6, which gives type 10.
  mChess.after_promotion(4);
  EXPECT_EQ(MChess::m_dpan[7][7].m_nType, 10);
}
