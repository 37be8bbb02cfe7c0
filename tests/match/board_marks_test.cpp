// What the board says at a glance: the king in check, both ends of the last
// move, and in VS mode the colour that won.
#include <string>

#include "board/board_frame.h"
#include "engine/position.h"
#include "match/tags.h"
#include "match_fixture.h"

using namespace vp;

namespace {

struct AttackCase {
  const char* fen;
  int king;  // the colour whose king is looked at
  bool attacked;
};

// Each position holds for either colour at the bottom: a pawn's direction is
// its colour's, not the screen's.
const AttackCase kAttacks[] = {
    {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", kWhite, true},   // a black pawn takes towards rank 1
    {"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", kWhite, false},  // ... but not straight ahead
    {"4k3/8/8/8/8/8/8/3pK3 w - - 0 1", kWhite, false},   // ... nor sideways
    {"4k3/8/8/8/4K3/3p4/8/8 w - - 0 1", kWhite, false},  // nor backwards
    {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", kWhite, false},  // and a king's own pawn is no threat
    {"4k3/3P4/8/8/8/8/8/4K3 b - - 0 1", kBlack, true},   // a white pawn takes towards rank 8
    {"4k3/8/3P4/8/8/8/8/4K3 b - - 0 1", kBlack, false},
    {"4k3/8/5N2/8/8/8/8/4K3 b - - 0 1", kBlack, true},
    {"4k3/8/4N3/8/8/8/8/4K3 b - - 0 1", kBlack, false},
    {"4k3/8/8/8/4R3/8/8/4K3 b - - 0 1", kBlack, true},
    {"4k3/4p3/8/8/4R3/8/8/4K3 b - - 0 1", kBlack, false},  // blocked
    {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", kBlack, false},     // a rook does not go diagonally
    {"4k3/8/8/1B6/8/8/8/4K3 b - - 0 1", kBlack, true},
    {"4k3/8/8/4B3/8/8/8/4K3 b - - 0 1", kBlack, false},   // a bishop does not go straight
    {"4k3/5n2/8/7Q/8/8/8/4K3 b - - 0 1", kBlack, false},  // blocked by a piece of the king's own
    {"4k3/8/8/7Q/8/8/8/4K3 b - - 0 1", kBlack, true},
    {"4k3/8/8/8/8/8/8/4K2q w - - 0 1", kWhite, true},
    {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", kWhite, false},  // kings two rows apart
    {"8/8/8/8/8/8/3k4/4K3 w - - 0 1", kWhite, true},
};

TEST(BoardMarksAttack, KingsAttackedOnTheDisplayBoardWhicheverColourIsAtTheBottom) {
  for (int bottom : {kWhite, kBlack}) {
    for (const AttackCase& c : kAttacks) {
      SCOPED_TRACE(std::string(c.fen) + (bottom == kBlack ? " (black at the bottom)" : ""));
      int side = 0;
      std::string error;
      ASSERT_TRUE(load_fen(mChess, c.fen, bottom, &side, &error)) << error;
      int row = -1, col = -1;
      for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
          if (MChess::m_dpan[r][k].m_nType == c.king + kKing) row = r, col = k;
      ASSERT_GE(row, 0);
      EXPECT_EQ(squareAttacked(MChess::m_dpan, row, col, other_colour(c.king), bottom), c.attacked);
    }
  }
}

class BoardMarksTest : public MatchTest {
protected:
  static Sprite* checkMark(int colour) { return game()->m_marks.check[colour == kBlack ? 1 : 0]; }
  void expectOn(Sprite* mark, const char* square) {
    const Square s = sq(square);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible()) << square;
    EXPECT_FLOAT_EQ(mark->getPositionX() - driver_->centre().x, squareX(s.col)) << square;
    EXPECT_FLOAT_EQ(mark->getPositionY() - driver_->centre().y, lastMarkY(s.row)) << square;
  }
};

TEST_F(BoardMarksTest, TheLastMoveMarksItsOriginFaintlyAndItsDestination) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  EXPECT_FALSE(g->m_marks.lastFrom->isVisible());
  move("g1", "f3");
  expectOn(g->m_marks.lastFrom, "g1");
  expectOn(g->m_pLastMark, "f3");
  EXPECT_LT(g->m_marks.lastFrom->getOpacity(), 160);
  EXPECT_EQ(g->m_pLastMark->getOpacity(), 255);
  EXPECT_EQ(g->m_marks.lastFrom->getTexture(), g->m_pLastMark->getTexture());
  // Both lie under the pieces.
  EXPECT_LT(g->m_marks.lastFrom->getLocalZOrder(), g->m_pSquare[0][0]->getLocalZOrder());
  move("e7", "e5");
  expectOn(g->m_marks.lastFrom, "e7");
  expectOn(g->m_pLastMark, "e5");
  // Castling: the king's two squares.
  play("e2e4 b8c6 f1c4 g8f6");
  move("e1", "g1");
  expectOn(g->m_marks.lastFrom, "e1");
  expectOn(g->m_pLastMark, "g1");
  shot("last-move");
}

TEST_F(BoardMarksTest, TheCheckedKingIsMarkedUntilTheCheckIsAnswered) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  play("e2e4 f7f6");
  EXPECT_FALSE(checkMark(kBlack)->isVisible());
  move("d1", "h5");
  expectOn(checkMark(kBlack), "e8");
  EXPECT_FALSE(checkMark(kWhite)->isVisible());
  EXPECT_NE(checkMark(kBlack)->getTexture(), g->m_pLastMark->getTexture());
  EXPECT_LT(checkMark(kBlack)->getLocalZOrder(), g->m_pSquare[0][0]->getLocalZOrder());
  // The notice goes after a second; the mark stays while black thinks.
  driver_->wait(1.2);
  EXPECT_EQ(g->getChildByTag(kTagCheck), nullptr);
  expectOn(checkMark(kBlack), "e8");
  // A selection redraws the board and keeps it.
  tap(sq("g7"));
  ASSERT_TRUE(m_bSelected);
  expectOn(checkMark(kBlack), "e8");
  shot("check");
  tap(sq("g6"));
  EXPECT_FALSE(checkMark(kBlack)->isVisible());
  EXPECT_FALSE(checkMark(kWhite)->isVisible());
}

TEST_F(BoardMarksTest, AMatedKingStaysMarkedAndARebuiltGameInCheckShowsItsMark) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  play("f2f3 e7e5 g2g4 d8h4");
  ASSERT_TRUE(mChess.m_bCheckMate);
  // The turn stays with the side that mated: the mark is on the other king.
  expectOn(checkMark(kWhite), "e1");
  tap(sq("a2"));  // the result
  ASSERT_NE(g->getChildByTag(kTagResult), nullptr);
  expectOn(checkMark(kWhite), "e1");

  // Rebuilt from the record (back from help): no move has just been played,
  // and the king in check is marked all the same.
  Director::getInstance()->replaceScene(Scene::create());
  driver_->frame();
  g = resume({"e2e4", "f7f6", "d1h5"}, 2);
  ASSERT_NE(g, nullptr);
  expectOn(checkMark(kBlack), "e8");
  expectOn(g->m_marks.lastFrom, "d1");
}

struct ResultLineCase {
  int mode;  // m_nSelectedMenu
  int result;
  int country;
  const char* line;  // nullptr: no line under the picture
};

TEST_F(BoardMarksTest, InVsModeTheResultSaysWhichColourWonInThePlayersLanguage) {
  const ResultLineCase kCases[] = {
      {2, 1, 0, "White wins"},
      {2, 2, 0, "Black wins"},
      {2, 1, 1, "백의 승리"},
      {2, 2, 1, "흑의 승리"},
      {2, 1, 2, "白の勝ち"},
      {2, 2, 2, "黒の勝ち"},
      {2, 3, 0, nullptr},  // a draw has no winner to name
      {3, 1, 0, nullptr},  // against the computer "you" is the player
      {3, 2, 1, nullptr},
  };
  for (const ResultLineCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.result) + " " + std::to_string(c.country));
    m_nSelectedMenu = c.mode;
    m_nCountry = c.country;
    ChessGame* g = start();
    g->setResult(c.result);
    Node* popup = g->getChildByTag(kTagResult);
    ASSERT_NE(popup, nullptr);
    auto* line = dynamic_cast<Label*>(popup->getChildByTag(kTagWinnerLine));
    if (!c.line) {
      EXPECT_EQ(line, nullptr);
      continue;
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), c.line);
    // Under the picture, above the save button.
    Sprite* picture = nullptr;
    for (Node* n : popup->getChildren())
      if (auto* s = dynamic_cast<Sprite*>(n); s && s->getFile().find("game/") == 0) picture = s;
    ASSERT_NE(picture, nullptr);
    const float pictureBottom = picture->getPositionY() - picture->getContentSize().height / 2;
    EXPECT_LT(line->getPositionY() + line->getContentSize().height / 2, pictureBottom + 1);
    EXPECT_GT(line->getPositionY() - line->getContentSize().height / 2, popup->getContentSize().height / 2 - 126);
    if (c.result == 2 && c.country == 0) shot("vs-result-black-en");
  }
}

}  // namespace
