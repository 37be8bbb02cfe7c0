// The match kept as bytes while the player is in help, settings or the shop:
// what it takes back, and what it refuses.
#include <cstring>
#include <functional>

#include "match/match_snapshot.h"
#include "match_fixture.h"

using namespace vp;

namespace {

// Index into the snapshot's flat board, with row 0 as the eighth rank: a4 is row 4, column 0, so 8
// * 4 + 0 = 32.
int at(const char* square) {
  const Square s = sq(square);
  return 8 * s.row + s.col;
}

class SnapshotTest : public MatchTest {
protected:
  void TearDown() override {
    // g_leftMatch is global and outlives the scene, so it is emptied here lest a later test resume
    // from it.
    clearSnapshot(g_leftMatch);
    MatchTest::TearDown();
  }
  // VS mode after 1. e4 Nf6 2. e5 d5: white to move, and may take en passant on d6.
  MatchSnapshot played() {
    // In this mode play() makes the moves of both sides, so no computer reply can change the four
    // entries.
    m_nSelectedMenu = 2;
    start();
    play("e2e4 g8f6 e4e5 d7d5");
    EXPECT_EQ(R_GN, 4);
    return captureMatch();
  }
};

TEST_F(SnapshotTest, TakesBackEveryByteItKept) {
  const MatchSnapshot kept = played();
  std::string why;
  ASSERT_TRUE(snapshotValid(kept, &why)) << why;
  // The square kept is the one the capturing pawn lands on, d6 (row 2, column 3), not d5 where the
  // black pawn stands.
  EXPECT_EQ(kept.position.passRow, sq("d6").row);
  EXPECT_EQ(kept.position.passCol, sq("d6").col);
  // Another game in between: nothing of it may remain.
  ex_bInitGame = 1;
  start();
  // Three plies with a capture leave black to move, so the side to move, the record length and the
  // taken pieces differ from the kept match.
  play("d2d4 e7e5 d4e5");
  ASSERT_TRUE(restoreMatch(kept, &why)) << why;
  const MatchSnapshot again = captureMatch();
  // The comparison covers the whole struct, so unused record entries and any padding must come
  // back equal too.
  EXPECT_EQ(std::memcmp(&again, &kept, sizeof kept), 0);
}

TEST_F(SnapshotTest, RefusesWhatNoGameLeavesAndChangesNothingOfTheMatch) {
  const MatchSnapshot good = played();
  struct Fault {
    const char* name;
    bool bytesPass;  // only the engine's check of the position refuses it
    std::function<void(MatchSnapshot&)> spoil;
  };
  // Rows marked true hold values in range that contradict each other. For example, a white queen
  // on e7 attacks the king on e8 while white is to move.
  const Fault kFaults[] = {
      {"no tag", false, [](MatchSnapshot& s) { s.tag[3] = 1; }},
      {"online", false, [](MatchSnapshot& s) { s.mode = 0; }},
      {"not a piece", false, [](MatchSnapshot& s) { s.position.board[at("a4")] = 13; }},
      {"two white kings", false, [](MatchSnapshot& s) { s.position.board[at("a2")] = kWhite + kKing; }},
      {"castling flag", false, [](MatchSnapshot& s) { s.position.castle[0] = 2; }},
      {"en passant off the board", false, [](MatchSnapshot& s) { s.position.passRow = 8; }},
      {"last move off the board", false, [](MatchSnapshot& s) { s.position.lastToCol = -2; }},
      {"mate and stalemate", false, [](MatchSnapshot& s) { s.position.checkMate = s.position.staleMate = 1; }},
      {"no such side", false, [](MatchSnapshot& s) { s.turn = 3; }},
      {"colour not the side to move", false, [](MatchSnapshot& s) { s.colourToMove = kBlack; }},
      {"negative clock", false, [](MatchSnapshot& s) { std::memset(s.mainTime, 0xFF, 4); }},
      {"long record", false, [](MatchSnapshot& s) { s.recordCount[0] = kGiboMaxMoves + 1; }},
      {"pawn on the last row", true, [](MatchSnapshot& s) { s.position.board[at("g8")] = kWhite + kPawn; }},
      {"castling without its rook", true, [](MatchSnapshot& s) { s.position.board[at("h1")] = kEmpty; }},
      {"en passant without its pawn", true,
          [](MatchSnapshot& s) { s.position.passCol = static_cast<std::int8_t>(sq("c6").col); }},
      {"side not to move in check", true, [](MatchSnapshot& s) { s.position.board[at("e7")] = kWhite + kQueen; }},
  };
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.name);
    // Each fault starts from a fresh copy, so a refusal can come from that fault alone.
    MatchSnapshot s = good;
    f.spoil(s);
    std::string why;
    EXPECT_EQ(snapshotValid(s, &why), f.bytesPass) << why;
    // These values differ from the snapshot's, which has turn 1 and four entries, so even a partly
    // done restore would show below.
    m_curturn = 2;
    m_nGameTime = 123;
    m_aCatched[kBlack + kPawn] = 7;
    R_GN = 3;
    EXPECT_FALSE(restoreMatch(s, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(m_curturn, 2);
    EXPECT_EQ(m_nGameTime, 123);
    EXPECT_EQ(m_aCatched[kBlack + kPawn], 7);
    EXPECT_EQ(R_GN, 3);
  }
}

TEST_F(SnapshotTest, AMatchWithoutAUsableSnapshotComesBackFromItsRecord) {
  const struct {
    const char* name;
    std::function<void(MatchSnapshot&)> spoil;
  } kCases[] = {
      {"damaged", [](MatchSnapshot& s) { s.position.board[at("a2")] = kWhite + kKing; }},
      {"of another game", [](MatchSnapshot& s) { s.recordX[0] = 33; }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The previous round left this at 0, which would resume the old match instead of starting a
    // new one.
    ex_bInitGame = 1;
    MatchSnapshot s = played();
    c.spoil(s);
    g_leftMatch = s;
    // With 0, start() resumes; the four plies are still in the record to rebuild from.
    ex_bInitGame = 0;
    ChessGame* g = start();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(mChess.get_type(sq("e5").row, sq("e5").col), kWhite + kPawn);
    // A pawn here shows that the damaged snapshot's king on a2 was not taken over.
    EXPECT_EQ(mChess.get_type(sq("a2").row, sq("a2").col), kWhite + kPawn);
    EXPECT_FALSE(snapshotValid(g_leftMatch));  // used once, whatever it held
    play("f2f4");
    EXPECT_EQ(R_GN, 5);
  }
}

}  // namespace
