/*
 * Checks move counts, FEN reading and writing, and the refusal of malformed FEN, all on the
 * fixture's mChess. load_fen fills the shared boards and game state; the tests then read those
 * fields directly or pass the side to move on to perft. Colours are the numbers 0 for white and 6
 * for black, and the bottom argument decides which way round the board lies.
 */
#include "engine/position.h"
#include "engine_fixture.h"

// Published counts for positions without castling or promotion within the
// depth, in both orientations of the engine's board.
TEST(Perft, AgreesWithPublishedCounts) {
  struct Case {
    const char* fen;
    std::uint64_t counts[5];
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281, 4865609}},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238, 674624}},
  };
  for (const Case& c : cases) {
    for (int bottom : {0, 6}) {
      int side = 0;
      ASSERT_TRUE(load_fen(mChess, c.fen, bottom, &side, nullptr));
      const Snapshot before = Snapshot::of(mChess);
      for (int depth = 1; depth <= 5; ++depth)
        EXPECT_EQ(perft(mChess, depth, side), c.counts[depth - 1])
            << c.fen << " bottom " << bottom << " depth " << depth;
      // Perft makes and takes back moves on the shared board itself, so nothing may differ
      // afterwards.
      EXPECT_EQ(Snapshot::of(mChess), before);
    }
  }
}

TEST(Perft, FenOntoTheBoard) {
  int side = -1;
  ASSERT_TRUE(load_fen(mChess, "r3k2r/8/8/2pP4/8/8/8/R3K2R b Kq c6 0 1", 0, &side, nullptr));
  EXPECT_EQ(side, 6);
  EXPECT_EQ(MChess::m_pan[7][4].m_nType, 0);
  EXPECT_EQ(MChess::m_pan[0][0].m_nType, 8);
  EXPECT_EQ(MChess::m_pan[3][3].m_nType, 5);
  // m_dpan is a second board, which loading has to fill along with m_pan.
  EXPECT_EQ(MChess::m_dpan[3][2].m_nType, 11);
  EXPECT_EQ(mChess.m_nPassX, 2);
  EXPECT_EQ(mChess.m_nPassY, 2);
  // A set flag means the right is gone. Kq leaves white the rook on column 7 (flag 2) and black
  // the one on column 0 (flag 4), so flags 1 and 5 are set.
  const unsigned char white[6] = {0, 1, 0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(mChess.m_bCastle, white, 6), 0);
  // Each side has 4 of its 16 pieces left, so both counts are 12.
  EXPECT_EQ(mChess.m_nTopCatch, 16 - 4);
  EXPECT_EQ(mChess.m_nBottomCatch, 16 - 4);
  EXPECT_EQ(to_fen(mChess, side), "r3k2r/8/8/2pP4/8/8/8/R3K2R b Kq c6 0 1");

  // Black at the bottom: the board turned half a turn, the rook letters swap flags.
  ASSERT_TRUE(load_fen(mChess, "r3k2r/8/8/2pP4/8/8/8/R3K2R b Kq c6 0 1", 6, &side, nullptr));
  EXPECT_EQ(MChess::m_pan[0][3].m_nType, 0);  // white king e1 -> (0, 3)
  EXPECT_EQ(MChess::m_pan[7][7].m_nType, 8);  // black rook a8 -> (7, 7)
  EXPECT_EQ(mChess.m_nPassX, 5);
  EXPECT_EQ(mChess.m_nPassY, 5);
  const unsigned char turned[6] = {0, 0, 1, 0, 1, 0};
  EXPECT_EQ(std::memcmp(mChess.m_bCastle, turned, 6), 0);
  EXPECT_EQ(to_fen(mChess, side), "r3k2r/8/8/2pP4/8/8/8/R3K2R b Kq c6 0 1");
  EXPECT_EQ(square_name(mChess, 0, 3), "e1");
}

TEST(Perft, BadFenIsRefusedAndChangesNothing) {
  // One fault each, in order: empty text, seven ranks, a bad side letter, a digit 9, an unknown
  // piece, no white king, two white kings, a bad castling letter, a square off the board, a rank
  // of nine, and 24 white pieces.
  const char* bad[] = {
      "",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/ppppXppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w - - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkz - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",
      "QQQQkQQQ/QQQQQQQQ/QQQQQQQQ/8/8/8/8/4K3 w - - 0 1",
  };
  mChess.init_ready(0, 6);
  const Snapshot before = Snapshot::of(mChess);
  for (const char* fen : bad) {
    std::string error;
    EXPECT_FALSE(load_fen(mChess, fen, 0, nullptr, &error)) << fen;
    EXPECT_FALSE(error.empty()) << fen;
    EXPECT_EQ(Snapshot::of(mChess), before) << fen;
  }
}
