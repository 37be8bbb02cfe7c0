// Whole flows of the match scene, tap by tap, on the virtual clock.
#include <cstring>
#include <set>

#include "match_fixture.h"

using namespace vp;

namespace {

constexpr Color3B kCaptureTint(142, 220, 217);

// Piece positions as the board view draws them (design points from the centre).
float pieceYAt(int row) { return pieceY(m_nEquipChessman, row); }

TEST_F(MatchTest, PracticeAsWhiteSelectMoveAndTheComputerAnswers) {
  ChessGame* g = start();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(m_uStone, 0);
  EXPECT_EQ(m_curturn, 1);
  EXPECT_FALSE(g->m_pLastMark->isVisible());
  EXPECT_FLOAT_EQ(g->m_pTurnMark->getPositionX() - driver_->centre().x, -274);
  shot("start");

  tap(sq("e2"));
  EXPECT_TRUE(m_bSelected);
  EXPECT_EQ(countEffects("snd/select.ogg"), 1);
  Sprite* pawn = g->m_pSquare[6][4];
  EXPECT_FLOAT_EQ(pawn->getScale(), 1.2f);
  for (const char* dest : {"e3", "e4"}) {
    const Square s = sq(dest);
    Sprite* copy = g->m_pSquare[s.row][s.col];
    EXPECT_TRUE(copy->isVisible()) << dest;
    EXPECT_EQ(copy->getOpacity(), 120) << dest;
    EXPECT_EQ(copy->getTexture(), g->m_pPieceTex[5]) << dest;
    EXPECT_FLOAT_EQ(copy->getPositionY() - driver_->centre().y, pieceYAt(s.row)) << dest;
  }
  shot("selected");

  tap(sq("e4"));
  EXPECT_EQ(R_GN, 1);
  EXPECT_EQ(R_GX[0], 44);
  EXPECT_EQ(R_GY[0], 46);
  EXPECT_EQ(R_GS[0], 12);
  EXPECT_EQ(m_curturn, 2);
  EXPECT_TRUE(g->m_pThinking->isVisible());
  EXPECT_FLOAT_EQ(g->m_pTurnMark->getPositionX() - driver_->centre().x, 274);
  EXPECT_TRUE(g->m_pLastMark->isVisible());
  EXPECT_FLOAT_EQ(g->m_pLastMark->getPositionY() - driver_->centre().y, 268 - 74 * 4);
  EXPECT_GE(countEffects("snd/move.ogg"), 1);

  // Taps on the computer's turn do nothing.
  tap(sq("d2"));
  EXPECT_FALSE(m_bSelected);

  // The search ends on the worker; the next one-second tick shows the move.
  ASSERT_TRUE(waitForSearch());
  EXPECT_EQ(R_GN, 1);
  driver_->wait(1.0);
  EXPECT_EQ(R_GN, 2);
  EXPECT_EQ(m_curturn, 1);
  EXPECT_FALSE(g->m_pThinking->isVisible());
  EXPECT_FLOAT_EQ(g->m_pTurnMark->getPositionX() - driver_->centre().x, -274);
  const int toRow = R_GY[1] / 10, toCol = R_GX[1] / 10;
  EXPECT_EQ(mChess.get_color(toRow, toCol), 6);
  EXPECT_EQ(mChess.get_color(R_GY[1] % 10, R_GX[1] % 10), 12);
  EXPECT_FLOAT_EQ(g->m_pLastMark->getPositionX() - driver_->centre().x, squareX(toCol));
  EXPECT_FLOAT_EQ(g->m_pLastMark->getPositionY() - driver_->centre().y, 268 - 74 * toRow);
}

TEST_F(MatchTest, SelectionShowsCapturesAndDangerAndMovesBetweenPieces) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  play("e2e4 d7d5");
  tap(sq("e4"));
  const Square d5 = sq("d5"), e5 = sq("e5");
  EXPECT_EQ(g->m_pSquare[d5.row][d5.col]->getColor(), kCaptureTint);
  EXPECT_EQ(g->m_pSquare[d5.row][d5.col]->getOpacity(), 255);
  EXPECT_EQ(g->m_pSquare[e5.row][e5.col]->getOpacity(), 120);

  // Another own piece takes the selection; the queen's g4 is covered by c8.
  tap(sq("d1"));
  EXPECT_EQ(m_selectedY, 7);
  EXPECT_EQ(m_selectedX, 3);
  EXPECT_FLOAT_EQ(g->m_pSquare[4][4]->getScale(), 1.0f);
  EXPECT_EQ(g->m_pSquare[d5.row][d5.col]->getColor(), Color3B::WHITE);
  const Square g4 = sq("g4");
  Sprite* mark = g->m_pSquare[g4.row][g4.col];
  EXPECT_TRUE(mark->isVisible());
  EXPECT_EQ(mark->getTexture(), g->m_pDieTex);
  EXPECT_EQ(mark->getTextureRect(), Rect(0, 0, 70, 70));
  EXPECT_FLOAT_EQ(mark->getPositionY() - driver_->centre().y, 265 - 74 * g4.row);
  for (const char* safe : {"e2", "f3", "h5"}) {
    const Square s = sq(safe);
    EXPECT_EQ(g->m_pSquare[s.row][s.col]->getOpacity(), 120) << safe;
  }
  shot("danger");

  // The same piece again deselects; a piece without moves selects nothing.
  tap(sq("d1"));
  EXPECT_FALSE(m_bSelected);
  tap(sq("e4"));
  tap(sq("a1"));
  EXPECT_FALSE(m_bSelected);
  EXPECT_EQ(g->m_pSquare[e5.row][e5.col]->isVisible(), false);
  // A square that is not a destination leaves the board as it was.
  tap(sq("e4"));
  tap(sq("e6"));
  EXPECT_TRUE(m_bSelected);
  EXPECT_EQ(R_GN, 2);
}

TEST_F(MatchTest, BordersBetweenSquaresBelongToTheUpperRowAndLeftColumn) {
  m_nSelectedMenu = 2;
  start();
  // The border between rows 6 and 7 under the e2 pawn, and between the
  // columns of d2 and e2: both resolve to the upper and left square.
  driver_->tap(squareX(4), 304.0f - 74.0f * 7);
  EXPECT_EQ(m_nY, 6);
  EXPECT_EQ(m_nX, 4);
  driver_->tap(-218.0f + 73.0f * 3, 267.0f - 74.0f * 6);
  EXPECT_EQ(m_nY, 6);
  EXPECT_EQ(m_nX, 3);
  // Off the board nothing changes.
  driver_->tap(0, -400);
  EXPECT_EQ(m_nX, 3);
}

TEST_F(MatchTest, PracticeAsBlackTheComputerMovesFirst) {
  m_nSelectedStone = 1;
  ChessGame* g = start();
  EXPECT_EQ(m_uStone, 6);
  EXPECT_EQ(m_curturn, 2);
  EXPECT_EQ(m_curstone, 0);
  EXPECT_TRUE(g->m_pThinking->isVisible());
  EXPECT_FLOAT_EQ(g->m_pTurnMark->getPositionX() - driver_->centre().x, 274);
  // The player's box is the second-player one with white counters.
  EXPECT_EQ(g->m_pMyCount[0]->getTextColor(), Color4B::WHITE);
  EXPECT_EQ(g->m_pEnemyCount[0]->getTextColor(), Color4B::BLACK);
  shot("black-thinking");
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, 1);
  EXPECT_EQ(m_curturn, 1);
  EXPECT_EQ(m_curstone, 6);
  // White's pieces sit at the top now, and white has moved.
  EXPECT_EQ(mChess.get_color(R_GY[0] / 10, R_GX[0] / 10), 0);
  EXPECT_LT(R_GY[0] / 10, 4);
}

TEST_F(MatchTest, EachBoxCountsThePiecesItsSideTook) {
  // Practice as black: black is at the bottom and its box counts white pieces.
  m_nSelectedStone = 1;
  // Raw squares, black at the bottom: a black pawn takes on (1, 0), then a
  // white knight takes on (6, 7).
  setRecord({"a2a7", "g8h2"});
  ChessGame* g = resume(1, 6);
  EXPECT_EQ(m_aCatched[5], 1);
  EXPECT_EQ(m_aCatched[11], 1);
  EXPECT_EQ(g->m_pMyCount[4]->getString(), "1");
  EXPECT_EQ(g->m_pEnemyCount[4]->getString(), "1");
  EXPECT_EQ(mChess.get_type(1, 0), 11);
  // Practice as white: a black pawn taken by white shows in white's box only.
  m_nSelectedStone = 0;
  setRecord({"d2d7"});
  g = resume(1, 0);
  EXPECT_EQ(g->m_pMyCount[4]->getString(), "1");
  EXPECT_EQ(g->m_pEnemyCount[4]->getString(), "0");
}

TEST_F(MatchTest, ANewGameStartsWithEmptyBoxesAfterOneWithCaptures) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  play("e2e4 d7d5 e4d5 d8d5");
  ASSERT_EQ(g->m_pMyCount[4]->getString(), "1");
  ASSERT_EQ(g->m_pEnemyCount[4]->getString(), "1");
  // The next match, as the title or the practice setup opens it.
  ex_bInitGame = 1;
  g = start();
  ASSERT_NE(g, nullptr);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(g->m_pMyCount[k]->getString(), "0") << k;
    EXPECT_EQ(g->m_pEnemyCount[k]->getString(), "0") << k;
  }
}

TEST_F(MatchTest, VsModeTwoPeopleAlternateWithoutComputerOrClock) {
  m_nSelectedStone = 1;  // left over from an earlier practice game as black
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  EXPECT_EQ(m_uStone, 0);
  EXPECT_TRUE(m_bPtop);
  const std::string mainTime = g->m_pGameTimeLabel->getString();
  const std::string seconds = g->m_pSecondLabel->getString();
  EXPECT_EQ(g->m_pMyCount[0]->getTextColor(), Color4B::BLACK);
  const float cx = driver_->centre().x;
  const char* moves[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(m_curturn, 1 + i % 2);
    EXPECT_FLOAT_EQ(g->m_pTurnMark->getPositionX() - cx, i % 2 ? 274 : -274);
    move(std::string(moves[i], 2).c_str(), moves[i] + 2);
    EXPECT_EQ(R_GN, i + 1);
    EXPECT_FALSE(ChessGame::computerThinking());
    driver_->wait(3.0);
    EXPECT_FALSE(ChessGame::m_bAiFinish.load());
  }
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), mainTime);
  EXPECT_EQ(g->m_pSecondLabel->getString(), seconds);
  EXPECT_FALSE(g->m_pThinking->isVisible());
}

// One VS game with en passant, castling and a promotion by touch.
const char* kSpecialGame = "e2e4 a7a6 e4e5 d7d5 e5d6 h7h6 g1f3 h6h5 f1c4 h5h4 e1g1 a8a7 d6c7 a6a5 c7b8";

TEST_F(MatchTest, EnPassantCastlingAndPromotionByTouch) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  play("e2e4 a7a6 e4e5 d7d5");
  Audio::getInstance()->clearLog();
  move("e5", "d6");
  EXPECT_EQ(R_GS[4], 13);
  EXPECT_EQ(mChess.get_type(3, 3), 12);  // the passed pawn is gone
  EXPECT_EQ(m_aCatched[11], 1);
  EXPECT_EQ(g->m_pMyCount[4]->getString(), "1");
  EXPECT_EQ(g->m_nEnpassantCount, 1);
  EXPECT_NE(g->getChildByTag(3), nullptr);
  EXPECT_EQ(countEffects("snd/enpassant.ogg"), 1);
  driver_->wait(1.1);
  EXPECT_EQ(g->getChildByTag(3), nullptr);

  play("h7h6 g1f3 h6h5 f1c4 h5h4");
  Audio::getInstance()->clearLog();
  move("e1", "g1");
  EXPECT_EQ(R_GX[10], 64);
  EXPECT_EQ(R_GY[10], 77);
  EXPECT_EQ(R_GS[10], 14);
  EXPECT_EQ(mChess.get_type(7, 5), 2);  // the rook came over
  EXPECT_EQ(g->m_nCastleCount, 1);
  EXPECT_NE(g->getChildByTag(4), nullptr);
  const int castling = effectIndex("snd/castling.ogg");
  ASSERT_GE(castling, 0);
  EXPECT_GT(effectIndex("snd/move.ogg", castling), castling);
  driver_->wait(1.1);
  EXPECT_EQ(g->getChildByTag(4), nullptr);

  play("a8a7 d6c7 a6a5");
  Audio::getInstance()->clearLog();
  move("c7", "b8");
  Node* popup = g->getChildByTag(5);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(g->m_bPopup);
  EXPECT_EQ(R_GN, 14);  // the entry waits for the choice
  EXPECT_EQ(countEffects("snd/promotion.ogg"), 1);
  EXPECT_EQ(g->m_nPromoteCount, 1);
  EXPECT_EQ(m_curturn, 1);
  m_nCountry = 2;
  Label* title = nullptr;
  for (Node* n : popup->getChildren())
    if (auto* l = dynamic_cast<Label*>(n)) title = l;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "Select Stone");
  EXPECT_EQ(g->strPromotionTitle(), "コマを選んでください。");
  m_nCountry = 0;
  shot("promotion");
  // The board ignores taps while the choice is open.
  tap(sq("a7"));
  EXPECT_FALSE(m_bSelected);
  // The knight is the fourth button of the row.
  tapPromotionButton(3);
  EXPECT_EQ(g->getChildByTag(5), nullptr);
  EXPECT_FALSE(g->m_bPopup);
  EXPECT_EQ(R_GN, 15);
  EXPECT_EQ(R_GS[14], 4);
  EXPECT_EQ(mChess.get_type(0, 1), 4);
  EXPECT_EQ(m_curturn, 2);
  EXPECT_EQ(m_aCatched[10], 1);  // the knight taken on b8
}

// A scene built on the match that takes over its callbacks.
class CountingGame : public ChessGame {
public:
  int touches = 0, keys = 0;
  void onTouchEnded(Touch* t, Event* e) override {
    ++touches;
    ChessGame::onTouchEnded(t, e);
  }
  void onKeyReleased(KeyCode, Event*) override { ++keys; }
  std::string strPromotionTitle() override { return "Pick one"; }
};

TEST_F(MatchTest, ADerivedSceneTakesOverTouchesKeysAndThePromotionTitle) {
  // VS mode, rebuilt with a white pawn already on b7.
  m_nSelectedMenu = 2;
  setRecord({"b7b5", "b2b7"});
  m_uStone = 0;
  m_eStone = 6;
  m_curturn = 1;
  m_curstone = 0;
  m_bPtop = 1;
  ex_bInitGame = 0;
  Scene* scene = Scene::create();
  auto* g = new CountingGame();
  ASSERT_TRUE(g->init());
  g->autorelease();
  scene->addChild(g);
  Director::getInstance()->replaceScene(scene);
  driver_->frame();
  ASSERT_EQ(game(), g);

  move("b7", "a8");
  EXPECT_EQ(g->touches, 2);
  Node* popup = g->getChildByTag(5);
  ASSERT_NE(popup, nullptr);
  Label* title = nullptr;
  for (Node* n : popup->getChildren())
    if (auto* l = dynamic_cast<Label*>(n)) title = l;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "Pick one");
  tapPromotionButton(0);
  EXPECT_EQ(mChess.get_type(0, 0), 1);
  // Back reaches the derived scene alone: no menu opens.
  driver_->back();
  EXPECT_EQ(g->keys, 1);
  EXPECT_EQ(g->getChildByTag(0), nullptr);
}

TEST_F(MatchTest, RebuildFromTheRecordMatchesLivePlay) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  play(kSpecialGame);
  ASSERT_NE(g->getChildByTag(5), nullptr);
  tapPromotionButton(0);
  ASSERT_EQ(R_GN, 15);
  EXPECT_EQ(R_GS[14], 1);
  play("b7b6");
  ASSERT_EQ(R_GN, 16);

  int board[8][8];
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) board[r][c] = mChess.get_type(r, c);
  int caught[12];
  std::memcpy(caught, m_aCatched, sizeof caught);
  auto rights = [] {
    const unsigned char* f = mChess.m_bCastle;
    return std::vector<bool>{!f[0] && !f[1], !f[0] && !f[2], !f[3] && !f[4], !f[3] && !f[5]};
  };
  const std::vector<bool> live = rights();
  EXPECT_EQ(live, (std::vector<bool>{false, false, false, true}));
  const std::string myCounts = g->m_pMyCount[4]->getString();

  // Back from the settings: a new scene over the same record, menu open.
  ex_bInitGame = 0;
  m_bGameInMenu = 1;
  g = start();
  ASSERT_NE(g, nullptr);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(mChess.get_type(r, c), board[r][c]) << r << "," << c;
  EXPECT_EQ(0, std::memcmp(caught, m_aCatched, sizeof caught));
  EXPECT_EQ(rights(), live);
  EXPECT_EQ(g->m_pMyCount[4]->getString(), myCounts);
  EXPECT_EQ(m_curturn, 1);
  EXPECT_NE(g->getChildByTag(0), nullptr);
  EXPECT_FALSE(m_bGameInMenu);
  const Square b6 = sq("b6");
  EXPECT_TRUE(g->m_pLastMark->isVisible());
  EXPECT_FLOAT_EQ(g->m_pLastMark->getPositionX() - driver_->centre().x, squareX(b6.col));
}

TEST_F(MatchTest, AResumedGameShowsTheTurnMarkerOverTheSideToMove) {
  // VS mode left from the menu with the second person to move.
  m_nSelectedMenu = 2;
  start();
  play("e2e4");
  ex_bInitGame = 0;
  m_bGameInMenu = 1;
  ChessGame* g = start();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(m_curturn, 2);
  const float cx = driver_->centre().x;
  EXPECT_FLOAT_EQ(g->m_pTurnMark->getPositionX() - cx, 274);
  driver_->back();  // closes the reopened menu
  play("e7e5");
  EXPECT_FLOAT_EQ(g->m_pTurnMark->getPositionX() - cx, -274);

  // Practice as black, rebuilt with the player to move: the marker is on the left.
  m_nSelectedMenu = 3;
  m_nSelectedStone = 1;
  m_bGameInMenu = 0;
  setRecord({"e7e5"});  // white, at the top, has moved
  g = resume(1, 6);
  EXPECT_EQ(mChess.get_type(3, 4), 5);
  EXPECT_FLOAT_EQ(g->m_pTurnMark->getPositionX() - cx, -274);
}

TEST_F(MatchTest, RebuildSkipsEmptyAndDamagedEntries) {
  m_nSelectedMenu = 2;
  // e2e4, an entry marked empty, a garbage entry, a rook out and back.
  setRecord({"e2e4", "e7e5", "a2a4", "a1a3", "a3a1"});
  R_GS[1] = 15;
  R_GX[2] = 99;
  R_GY[2] = -5;
  resume(1);
  EXPECT_EQ(mChess.get_type(4, 4), 5);
  EXPECT_EQ(mChess.get_type(1, 4), 11);  // e7 stayed: the entry was skipped
  EXPECT_EQ(mChess.get_type(6, 0), 5);   // a2 stayed: the damaged entry too
  EXPECT_EQ(mChess.get_type(7, 0), 2);
  EXPECT_EQ(mChess.m_bCastle[1], 1);
  EXPECT_EQ(mChess.m_bCastle[2], 0);
  EXPECT_EQ(mChess.m_bCastle[0], 0);
}

TEST_F(MatchTest, ComputerPromotionFollowsItsDifficulty) {
  // Black's pawn on b2 takes on a1 or c1, or goes to b1: every reply promotes.
  const std::vector<std::string> setup = {"b1c3", "a7b2"};
  const struct {
    int diff;
    std::set<int> allowed;
    bool underpromotes;
  } cases[] = {
      {0, {7, 8, 9, 10}, true},
      {1, {7, 8}, false},
      {2, {7, 8, 9}, true},
  };
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int seed = 0; seed < 12; ++seed) {
      static int s_seed;
      s_seed = 5000 + 7 * seed;
      rnd_set_clock([] { return std::time_t(s_seed); });
      m_nSelectedMenu = 3;
      m_nDiff = c.diff;
      ChessGame* g = resume(setup, 2);
      ASSERT_TRUE(driver_->waitComputer()) << c.diff;
      ASSERT_EQ(R_GN, 3) << driver_->dump();
      const int code = R_GS[2];
      seen.insert(code);
      EXPECT_TRUE(c.allowed.count(code)) << "difficulty " << c.diff << " made " << code;
      EXPECT_EQ(mChess.get_type(R_GY[2] / 10, R_GX[2] / 10), code);
      EXPECT_EQ(m_curturn, 1);
      EXPECT_EQ(g->getChildByTag(5), nullptr);
      EXPECT_EQ(g->m_nPromoteCount, 0);  // the computer's, not the player's
    }
    bool under = false;
    for (int code : seen) under |= code == 9 || code == 10;
    EXPECT_EQ(under, c.underpromotes) << "difficulty " << c.diff;
  }
}

TEST_F(MatchTest, CheckmatePulsesStopsTheClockAndTheNextTapEnds) {
  // Queen and bishop brought over; Qxf7 mates.
  ChessGame* g = resume({"d1h5", "f1c4"}, 1);
  const std::string before = g->m_pGameTimeLabel->getString();
  move("h5", "f7");
  Node* notice = g->getChildByTag(6);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(countEffects("snd/checkmate.ogg"), 1);
  EXPECT_EQ(m_nWin, 1);
  EXPECT_EQ(m_curturn, 1);  // the turn is not handed over
  EXPECT_FALSE(ChessGame::computerThinking());
  Node* picture = notice->getChildren().front();
  driver_->wait(0.5);
  EXPECT_NEAR(picture->getScale(), 0.6f, 0.03f);
  driver_->wait(0.5);
  EXPECT_NEAR(picture->getScale(), 0.2f, 0.02f);
  driver_->wait(1.0);
  EXPECT_NEAR(picture->getScale(), 1.0f, 0.02f);
  driver_->wait(1.0);
  EXPECT_NEAR(picture->getScale(), 0.2f, 0.02f);
  driver_->wait(1.0);
  EXPECT_NEAR(picture->getScale(), 1.0f, 0.02f);
  driver_->wait(2.0);
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), before);
  shot("checkmate");
  // The menu button does nothing now; a tap anywhere ends the game.
  driver_->tap(-207, -350);
  EXPECT_EQ(g->getChildByTag(0), nullptr);
  EXPECT_NE(g->getChildByTag(6), nullptr);
  driver_->tap(0, -300);
  EXPECT_EQ(g->getChildByTag(6), nullptr);
  EXPECT_FALSE(mChess.m_bCheckMate);
  EXPECT_TRUE(g->m_bPopup);
  EXPECT_TRUE(g->m_bStopClock);
  EXPECT_EQ(g->m_nGameCount, 1);
  EXPECT_TRUE(g->m_bQuickWin);
}

TEST_F(MatchTest, StalemateEndsDrawn) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  play("e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6");
  Audio::getInstance()->clearLog();
  move("c7", "d7");  // check
  ASSERT_NE(g->getChildByTag(2), nullptr);
  EXPECT_TRUE(g->m_bInCheck);
  EXPECT_EQ(g->m_nCheckCount, 1);
  EXPECT_EQ(countEffects("snd/check.ogg"), 1);
  driver_->wait(1.1);
  EXPECT_EQ(g->getChildByTag(2), nullptr);
  play("e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 f7g6");
  EXPECT_EQ(g->m_nCheckCount, 1);  // black's checks count for nobody's box
  EXPECT_EQ(g->getChildByTag(7), nullptr);
  move("c8", "e6");
  ASSERT_NE(g->getChildByTag(7), nullptr);
  EXPECT_EQ(m_nWin, 3);
  EXPECT_EQ(g->m_nStaleCount, 1);
  EXPECT_EQ(countEffects("snd/stalemate.ogg"), 1);
  driver_->tap(100, 100);
  EXPECT_EQ(g->getChildByTag(7), nullptr);
  EXPECT_TRUE(g->m_bPopup);
  EXPECT_EQ(g->m_nGameCount, 1);
}

TEST_F(MatchTest, BareMaterialEndsDrawnWithoutNotice) {
  // The black queen sweeps white's pieces, the white king black's, and the
  // king goes home: king and bishop c1 against king, knight b8 and a pawn on h6.
  std::vector<std::string> e;
  for (const char* s : {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2", "a1", "b1", "h1", "g1", "f1", "d1"})
    e.push_back(std::string(e.empty() ? "d8" : e.back().substr(2, 2)) + s);
  std::string king = "e1";
  for (const char* s : {"d1", "a7", "b7", "c7", "d7", "e7", "f7", "g7", "a8", "c8", "f8", "g8", "h8", "e1"}) {
    e.push_back(king + s);
    king = s;
  }
  e.push_back("h7h6");
  m_nSelectedMenu = 2;
  ChessGame* g = resume(e, 1);
  EXPECT_EQ(mChess.get_type(7, 4), 0);
  EXPECT_EQ(mChess.get_type(7, 2), 3);
  move("c1", "h6");
  EXPECT_EQ(m_nWin, 3);
  EXPECT_EQ(g->m_nDrawCount, 1);
  EXPECT_TRUE(g->m_bPopup);
  EXPECT_TRUE(g->m_bStopClock);
  for (int tag : {6, 7}) EXPECT_EQ(g->getChildByTag(tag), nullptr);
  EXPECT_EQ(m_curturn, 1);
}

TEST_F(MatchTest, APromotionThatLeavesBareMaterialEndsTheGame) {
  // Teleports clear the board down to the kings, a black knight on a8 and a
  // white pawn on h7.
  std::vector<std::string> e;
  for (const char* s : {"b1", "c1", "d1", "f1", "g1", "h1", "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2"})
    e.push_back(std::string(s) + "a1");
  e.push_back("a1h7");
  for (const char* s : {"c8", "d8", "f8", "h8", "a7", "b7", "c7", "d7", "e7", "f7", "g7", "b8", "g8"})
    e.push_back(std::string(s) + "a8");
  m_nSelectedMenu = 2;
  ChessGame* g = resume(e, 1);
  ASSERT_EQ(mChess.get_type(1, 7), 5);
  ASSERT_EQ(mChess.get_type(0, 0), 10);
  move("h7", "h8");
  ASSERT_NE(g->getChildByTag(5), nullptr);
  tapPromotionButton(2);  // a bishop: king and bishop against king and knight
  EXPECT_EQ(g->getChildByTag(5), nullptr);
  EXPECT_EQ(mChess.get_type(0, 7), 3);
  EXPECT_EQ(m_nWin, 3);
  EXPECT_EQ(g->m_nDrawCount, 1);
  EXPECT_TRUE(g->m_bStopClock);
  // The game is over: the board takes no further move.
  EXPECT_TRUE(g->m_bPopup);
  const int entries = R_GN;
  move("e1", "d1");
  EXPECT_EQ(mChess.get_type(7, 4), 0);
  EXPECT_EQ(R_GN, entries);
}

TEST_F(MatchTest, FourMovesThreeTimesIsADraw) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  const std::string cycle = "g1f3 g8f6 f3g1 f6g8 ";
  play(cycle + cycle + "g1f3 g8f6 f3g1");
  EXPECT_EQ(R_GN, 11);
  EXPECT_FALSE(g->m_bPopup);
  play("f6g8");
  EXPECT_EQ(R_GN, 12);
  EXPECT_EQ(m_nWin, 3);
  EXPECT_EQ(g->m_nDrawCount, 1);
  EXPECT_TRUE(g->m_bPopup);
  // The game is over: the board takes no further move.
  play("g1f3");
  EXPECT_EQ(R_GN, 12);
}

TEST_F(MatchTest, ClockRunsOnThePlayersTurnsThenPerMoveThenOutOfTime) {
  ChessGame* g = start();
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), "00:15:00");
  EXPECT_EQ(g->m_pSecondLabel->getString(), "30");
  driver_->wait(10.2);
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), "00:14:50");
  move("e2", "e4");
  ASSERT_TRUE(driver_->waitComputer());
  const int left = m_nGameTime;
  EXPECT_GE(left, 888);
  EXPECT_LE(left, 890);

  // The main time used up: the per-move seconds count from 30.
  ASSERT_EQ(driver_->runLine("set m_nGameTime 2"), "");
  ASSERT_TRUE(driver_->waitUntil([&] { return g->m_pGameTimeLabel->getString() == "00:00:00"; }, 3));
  driver_->wait(5.5);
  EXPECT_EQ(g->m_pSecondLabel->getString(), "25");
  move("d2", "d4");
  EXPECT_EQ(m_nGameSecondTime, 30);
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(g->getChildByTag(8), nullptr);
  ASSERT_TRUE(driver_->waitUntil([&] { return g->getChildByTag(8) != nullptr; }, 31));
  EXPECT_EQ(g->m_pSecondLabel->getString(), "00");
  // Time is up: the board refuses moves while the notice shows.
  move("g1", "f3");
  EXPECT_EQ(mChess.get_type(7, 6), 4);
  driver_->wait(2.1);
  EXPECT_EQ(g->getChildByTag(8), nullptr);
  EXPECT_TRUE(g->m_bPopup);
  EXPECT_TRUE(g->m_bStopClock);
  EXPECT_EQ(g->m_nGameCount, 1);
}

TEST_F(MatchTest, LayoutOfTheSecondPlayerBoxes) {
  // A tournament against a lower-rated opponent gives the player black.
  m_nSelectedMenu = 1;
  m_nTournaCurrent = 0;
  m_nTournaState = 1;
  m_nCharElo[1] = 1200;
  m_nCharElo[2] = 1000;
  ChessGame* g = start();
  EXPECT_EQ(m_nSelectedStone, 1);
  EXPECT_EQ(m_uStone, 6);
  EXPECT_EQ(m_nDiff, 0);
  const std::string d = driver_->dump();
  EXPECT_NE(d.find("game/1p_box2.png"), std::string::npos);
  EXPECT_NE(d.find("game/2p_box2.png"), std::string::npos);
  EXPECT_EQ(d.find("game/1p_box1.png"), std::string::npos);
  EXPECT_FLOAT_EQ(g->m_pTurnMark->getPositionX() - driver_->centre().x, 274);
  EXPECT_TRUE(ChessGame::computerThinking());
}

TEST_F(MatchTest, AFullRecordStopsGrowingButMovesGoOn) {
  m_nSelectedMenu = 2;
  // 202 entries that replay as nothing (kind 15), all different.
  for (int i = 0; i < kGiboMaxMoves; ++i) {
    R_GX[i] = static_cast<signed char>(i % 78);
    R_GY[i] = static_cast<signed char>(i / 78);
    R_GS[i] = 15;
  }
  R_GN = kGiboMaxMoves;
  ChessGame* g = resume(1);
  move("e2", "e4");
  EXPECT_EQ(R_GN, kGiboMaxMoves);
  EXPECT_EQ(mChess.get_type(4, 4), 5);
  EXPECT_EQ(m_curturn, 2);
  move("e7", "e5");
  EXPECT_EQ(mChess.get_type(3, 4), 11);
  EXPECT_EQ(R_GS[kGiboMaxMoves - 1], 15);
  EXPECT_FALSE(g->m_bPopup);
}

TEST_F(MatchTest, ChessSetsDrawTheirOwnPieceSizesAndHeights) {
  const struct {
    int set;
    int y;  // piece centre of row 0 above the screen centre
    int wRookW, wRookH, bRookW;
  } cases[] = {{0, 290, 61, 104, 61}, {3, 265, 68, 68, 69}, {6, 290, 62, 112, 62}};
  for (const auto& c : cases) {
    m_nEquipChessman = c.set;
    ChessGame* g = start();
    Sprite* whiteRook = g->m_pSquare[7][0];
    Sprite* blackRook = g->m_pSquare[0][0];
    EXPECT_EQ(whiteRook->getTextureRect(), Rect(0, 0, c.wRookW, c.wRookH)) << "set " << c.set;
    EXPECT_FLOAT_EQ(blackRook->getTextureRect().size.width, c.bRookW) << "set " << c.set;
    EXPECT_FLOAT_EQ(blackRook->getPositionY() - driver_->centre().y, c.y) << "set " << c.set;
    EXPECT_FLOAT_EQ(whiteRook->getPositionY() - driver_->centre().y, c.y - 74 * 7) << "set " << c.set;
    char file[32];
    std::snprintf(file, sizeof file, "chessman/%d_3.png", 2 * c.set + 2);
    EXPECT_EQ(blackRook->getTexture()->getPath().find(file) != std::string::npos, true) << file;
    shot("set" + std::to_string(c.set));
  }
}

TEST_F(MatchTest, OnlineBuildsWithoutWorkerAndWaitsForTheStart) {
  m_nSelectedMenu = 0;
  ex_nMyPiece = 6;
  m_nMyChar = 0;
  m_nEnemyChar = 0;
  ChessGame* g = start();
  EXPECT_FALSE(g->m_hThread.joinable());
  EXPECT_EQ(m_uStone, 6);
  EXPECT_EQ(m_curturn, 2);
  EXPECT_EQ(g->m_pGameTimeLabel, nullptr);
  EXPECT_EQ(g->m_pSecondLabel->getString(), "60");
  EXPECT_FALSE(g->m_pTouchListener->isEnabled());
  // Black's plate and portrait go on the right.
  const float cx = driver_->centre().x;
  EXPECT_FLOAT_EQ(g->m_pUserLabel->getPositionX() - cx, 275);
  EXPECT_FLOAT_EQ(g->m_pOpponentLabel->getPositionX() - cx, -250);
  EXPECT_GT(g->m_pMyPhoto->getPositionX(), cx);
  EXPECT_LT(g->m_pEnemyPhoto->getPositionX(), cx);
  const std::string d = driver_->dump();
  EXPECT_NE(d.find("photo/p1.png"), std::string::npos);
  EXPECT_NE(d.find("photo/p2.png"), std::string::npos);
  // No game has started: the board ignores taps and nothing is asked of a computer.
  driver_->wait(2.0);
  tap(sq("e7"));
  EXPECT_FALSE(m_bSelected);
  EXPECT_FALSE(ChessGame::computerThinking());
}

TEST_F(MatchTest, IdsAndBoardOutOfRangeShowTheFirstPortraitAndBoard) {
  const struct { int mode, board, me, them; } cases[] = {{3, 6, 17, -1}, {2, -2, 40, 99}, {0, 9, -5, 17}};
  for (const auto& c : cases) {
    m_nSelectedMenu = c.mode;
    m_nEquipBoard = c.board;
    m_nMyChar = c.me;
    m_nEnemyChar = c.them;
    ChessGame* g = start();
    const std::string d = driver_->dump();
    int portraits = 0;
    for (std::size_t at = d.find("photo/p0.png"); at != std::string::npos; at = d.find("photo/p0.png", at + 1))
      ++portraits;
    EXPECT_EQ(portraits, 2) << "mode " << c.mode;
    EXPECT_EQ(g->m_pBoard->getFile(), "board/board1.png") << "mode " << c.mode;
  }
}

}  // namespace
