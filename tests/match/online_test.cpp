// An online match driven by what the host delivers: the opponent's moves,
// passes and promotion choices, the start of a game and a rematch, the
// opponent leaving and the network failing, the turn clock, and bytes from
// the peer that must be refused. Messages go through the real mailbox and
// reach the match on its own ticks.
#include <array>
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

#include "bridge/game_thread.h"
#include "bridge/host_callbacks.h"
#include "bridge/host_command.h"
#include "bridge/host_log.h"
#include "core/savedata.h"
#include "engine/position.h"
#include "match/tags.h"
#include "match_fixture.h"

using namespace vp;

namespace {

class OnlineTest : public MatchTest {
protected:
  void SetUp() override {
    MatchTest::SetUp();
    m_nSelectedMenu = 0;
    loadData();
    resetHostMessages();
    // As the game's loop does: the next message once the last was taken.
    Director::getInstance()->setFrameStartHook(runHandedOverWork);
    registerSceneFactory(SceneId::Title, standIn<SceneId::Title>);
    setHostLog((dir_ / "host.log").string());
  }
  void TearDown() override {
    setHostLog("");
    registerSceneFactory(SceneId::Title, nullptr);
    Director::getInstance()->setFrameStartHook(nullptr);
    resetHostMessages();
    MatchTest::TearDown();
  }

  static void send(std::initializer_list<int> bytes) {
    signed char msg[kHostMessageSize] = {};
    int i = 0;
    for (int b : bytes) msg[i++] = static_cast<signed char>(b);
    doneGooPlayMessage(msg, sizeof msg);
  }
  // One online tick.
  void tick(int n = 1) { driver_->wait(0.2 * n); }

  // A match as the title opens it for `colour`, with its game started.
  ChessGame* startAs(int colour) {
    ex_nMyPiece = colour;
    ChessGame* g = start();
    send({'s'});
    tick();
    return g;
  }
  // Sets the position (white to move unless `blackToMove`) on both boards,
  // this player's colour at the bottom.
  static void position(const char* fen, bool blackToMove) {
    int side = 0;
    std::string error;
    ASSERT_TRUE(load_fen(mChess, fen, m_uStone, &side, &error)) << error;
    m_curstone = blackToMove ? kBlack : kWhite;
    m_curturn = m_curstone == m_uStone ? 1 : 2;
  }
  // A square by name on black's board, where rank 1 is at the top and file a on the right.
  static Square bsq(const char* s) { return {s[1] - '1', 7 - (s[0] - 'a')}; }
  static int at(Square s) { return mChess.get_type(s.row, s.col); }

  static bool showing(SceneId id) {
    Scene* s = Director::getInstance()->getRunningScene();
    return s && s->getChildByTag(kStandInTag + static_cast<int>(id));
  }
  static std::string labelIn(Node* n) {
    if (!n) return "";
    if (auto* l = dynamic_cast<Label*>(n)) return l->getString();
    for (Node* c : n->getChildren())
      if (std::string s = labelIn(c); !s.empty()) return s;
    return "";
  }
  void tapInPopup(Node* popup, float dx, float dy) {
    ASSERT_NE(popup, nullptr);
    const Size s = popup->getContentSize();
    const Vec2 w = popup->convertToWorldSpace(Vec2(s.width / 2 + dx, s.height / 2 + dy));
    driver_->tap(w.x - driver_->centre().x, w.y - driver_->centre().y);
  }
  void tapOk(Node* popup) { tapInPopup(popup, 0, -160); }

  // White, at the bottom, is mated in two (f3, g4; e5, Qh4) and taps the
  // notice away: the result shows.
  void mateWhite() {
    move("f2", "f3");
    send({'m', 4, 1, 4, 3});
    tick();
    move("g2", "g4");
    send({'m', 3, 0, 7, 4});
    tick();
    ASSERT_TRUE(mChess.m_bCheckMate);
    ASSERT_FALSE(game()->m_bNetGame);
    tap(sq("e4"));
    ASSERT_NE(game()->getChildByTag(kTagResult), nullptr);
  }
};

using Board = std::array<int, 128>;
Board boards() {
  Board b{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      b[r * 8 + c] = MChess::m_dpan[r][c].m_nType;
      b[64 + r * 8 + c] = MChess::m_pan[r][c].m_nType;
    }
  return b;
}

TEST_F(OnlineTest, WhitesMoveTravelsTurnedAndBlackPlaysItAsItComes) {
  ChessGame* g = startAs(kWhite);
  EXPECT_TRUE(g->m_bNetGame);
  EXPECT_TRUE(g->m_pTouchListener->isEnabled());
  move("e2", "e4");
  EXPECT_EQ(hostCallCount("doPieceMove 3 1 3 3"), 1);
  EXPECT_FALSE(g->m_pTouchListener->isEnabled());  // until the answer
  EXPECT_EQ(R_GN, 1);

  Director::getInstance()->replaceScene(Scene::create());
  g = startAs(kBlack);
  EXPECT_FALSE(g->m_pTouchListener->isEnabled());  // white moves first
  const int moves = countEffects("snd/move.ogg");
  send({'m', 3, 1, 3, 3});
  tick();
  EXPECT_EQ(at(bsq("e4")), kWhite + kPawn);
  EXPECT_EQ(at(bsq("e2")), kEmpty);
  EXPECT_EQ(countEffects("snd/move.ogg"), moves + 1);
  EXPECT_TRUE(g->m_pTouchListener->isEnabled());
  EXPECT_EQ(m_curstone, kBlack);
  EXPECT_EQ(R_GN, 0);  // the opponent's moves are not recorded
  // Black's answer travels turned as well: e7e5 is column 4, row 1 to row 3 on white's board.
  tap(bsq("e7"));
  tap(bsq("e5"));
  EXPECT_EQ(hostCallCount("doPieceMove 4 1 4 3"), 1);
  EXPECT_EQ(m_curstone, kWhite);
}

// A dragged move travels as a tapped one does, and the touch lock holds
// until the answer: a drag on the opponent's turn lifts nothing. A turn that
// passes under the finger takes the lifted piece back.
TEST_F(OnlineTest, ADraggedMoveTravelsAndTheTouchLockHoldsUntilTheAnswer) {
  auto drag = [this](const char* from, const char* to) {
    const Square f = sq(from), t = sq(to);
    driver_->drag(squareX(f.col), touchCentreY(f.row), squareX(t.col), touchCentreY(t.row));
  };
  ChessGame* g = startAs(kWhite);
  drag("e2", "e4");
  EXPECT_EQ(hostCallCount("doPieceMove 3 1 3 3"), 1);
  EXPECT_FALSE(g->m_pTouchListener->isEnabled());
  drag("d2", "d4");
  EXPECT_EQ(R_GN, 1);
  EXPECT_FALSE(g->m_pDragPiece->isVisible());
  EXPECT_EQ(at(sq("d2")), kWhite + kPawn);
  send({'m', 4, 1, 4, 3});  // e7e5
  tick();
  ASSERT_TRUE(g->m_pTouchListener->isEnabled());
  drag("d2", "d4");
  EXPECT_EQ(hostCallCount("doPieceMove 4 1 4 3"), 1);
  EXPECT_EQ(R_GN, 2);

  send({'m', 3, 1, 3, 3});  // d7d5
  tick();
  const Square g1 = sq("g1");
  driver_->touchDown(squareX(g1.col), touchCentreY(g1.row));
  driver_->touchMove(squareX(g1.col) + 30, touchCentreY(g1.row) + 60);
  ASSERT_TRUE(g->m_pDragPiece->isVisible());
  driver_->wait(61);
  EXPECT_EQ(hostCallCount("doPieceMove 10 10 10 10"), 1);
  EXPECT_FALSE(g->m_pDragPiece->isVisible());
  EXPECT_EQ(g->m_pSquare[g1.row][g1.col]->getOpacity(), 255);
  driver_->touchUp(squareX(g1.col) + 30, touchCentreY(g1.row) + 60);
  EXPECT_EQ(at(g1), kWhite + kKnight);
  EXPECT_EQ(R_GN, 2);
}

// Out-of-range bytes, moves the rules refuse, moves out of turn and choices
// with no promotion pending: each is dropped and nothing changes.
TEST_F(OnlineTest, BytesThePeerMayNotSendAreDropped) {
  ChessGame* g = startAs(kBlack);
  struct Case {
    const char* what;
    std::array<int, 5> msg;
  };
  const Case kOpponentsTurn[] = {
      {"column 8", {'m', 8, 1, 3, 3}},
      {"column -1", {'m', -1, 1, 3, 3}},
      {"row 8", {'m', 3, 1, 3, 8}},
      {"row -128", {'m', 3, 1, 3, -128}},
      {"all 127", {'m', 127, 127, 127, 127}},
      {"the pass value as a destination", {'m', 3, 1, 10, 3}},
      {"the pass value as an origin row", {'m', 3, 10, 3, 3}},
      {"the player's own pawn", {'m', 3, 6, 3, 4}},
      {"a pawn three squares", {'m', 3, 1, 3, 4}},
      {"an empty origin", {'m', 3, 3, 3, 4}},
      {"a choice with no promotion", {'p', 0}},
      {"a button out of range", {'p', 9}},
      {"a second start", {'s'}},
      {"an unknown kind", {'x', 1, 1, 1, 1}},
  };
  auto expectDropped = [&](const Case& c) {
    SCOPED_TRACE(c.what);
    const Board before = boards();
    const int turn = m_curstone;
    const bool touch = g->m_pTouchListener->isEnabled();
    send({c.msg[0], c.msg[1], c.msg[2], c.msg[3], c.msg[4]});
    tick();
    EXPECT_EQ(boards(), before);
    EXPECT_EQ(m_curstone, turn);
    EXPECT_EQ(g->m_pTouchListener->isEnabled(), touch);
    EXPECT_FALSE(g->m_pTimeoutMark->isVisible());
    EXPECT_TRUE(g->m_bNetGame);
  };
  for (const Case& c : kOpponentsTurn) expectDropped(c);

  // The game goes on; now it is this player's turn, and the opponent can
  // neither move nor pass.
  send({'m', 3, 1, 3, 3});
  tick();
  ASSERT_EQ(m_curstone, kBlack);
  const Case kPlayersTurn[] = {
      {"a white move out of turn", {'m', 4, 1, 4, 3}},
      {"a pass out of turn", {'m', 10, 10, 10, 10}},
  };
  for (const Case& c : kPlayersTurn) expectDropped(c);
}

// A promoting move is two messages back to back; both arrive in one tick
// and each is played on a tick of its own.
TEST_F(OnlineTest, AMoveAndItsPromotionInOneTick) {
  ChessGame* g = startAs(kBlack);
  position("4k3/1P5p/8/8/8/8/8/4K3 w - - 0 1", false);
  g->setStone();
  const Square b7 = bsq("b7"), b8 = bsq("b8");
  send({'m', b7.col, b7.row, b8.col, b8.row});
  send({'p', 3});
  tick();
  // The opponent's choice is shown, its buttons off, until it arrives.
  Node* popup = g->getChildByTag(kTagPromotion);
  ASSERT_NE(popup, nullptr);
  for (Node* n : popup->getChildren())
    if (auto* menu = dynamic_cast<Menu*>(n)) {
      EXPECT_FALSE(menu->isEnabled());
    }
  tick();
  EXPECT_EQ(at(b8), kWhite + kKnight);
  EXPECT_EQ(g->getChildByTag(kTagPromotion), nullptr);
  EXPECT_FALSE(g->m_bPopup);
  EXPECT_EQ(m_curstone, kBlack);
  EXPECT_TRUE(g->m_pTouchListener->isEnabled());
  EXPECT_EQ(R_GN, 0);
}

TEST_F(OnlineTest, AChoiceOutOfRangeLeavesThePromotionWaiting) {
  ChessGame* g = startAs(kBlack);
  position("4k3/1P5p/8/8/8/8/8/4K3 w - - 0 1", false);
  const Square b7 = bsq("b7"), b8 = bsq("b8");
  send({'m', b7.col, b7.row, b8.col, b8.row});
  tick();
  for (int button : {4, -1, 127, -128}) {
    send({'p', button});
    tick();
    EXPECT_EQ(at(b8), kWhite + kPawn) << button;
    EXPECT_NE(g->getChildByTag(kTagPromotion), nullptr) << button;
  }
  // A move while the choice is pending is refused too.
  send({'m', 1, 6, 1, 4});
  tick();
  EXPECT_EQ(at(bsq("g7")), kEmpty);
  send({'p', 0});
  tick();
  EXPECT_EQ(at(b8), kWhite + kQueen);
}

TEST_F(OnlineTest, APassedTurnShowsTheMarkAndHandsTheTurnOver) {
  ChessGame* g = startAs(kBlack);
  send({'m', 10, 10, 10, 10});
  tick();
  EXPECT_EQ(m_curstone, kBlack);
  EXPECT_TRUE(g->m_pTouchListener->isEnabled());
  EXPECT_TRUE(g->m_pTimeoutMark->isVisible());
  // The clock stands while the mark shows (about two seconds), then runs.
  tick(9);
  EXPECT_TRUE(g->m_pTimeoutMark->isVisible());
  EXPECT_EQ(g->m_fTurnTime, 0);
  tick(2);
  EXPECT_FALSE(g->m_pTimeoutMark->isVisible());
  tick(5);
  EXPECT_GT(g->m_fTurnTime, 0.5f);
  // The player moves, as after any opponent's move.
  tap(bsq("e7"));
  tap(bsq("e5"));
  EXPECT_EQ(hostCallCount("doPieceMove 4 1 4 3"), 1);
}

TEST_F(OnlineTest, TheTurnClockPassesTheTurnAndLosesItInCheck) {
  ChessGame* g = startAs(kWhite);
  driver_->wait(58.5);
  EXPECT_EQ(hostCallCount("doPieceMove 10 10 10 10"), 0);
  driver_->wait(1.2);
  EXPECT_EQ(hostCallCount("doPieceMove 10 10 10 10"), 1);
  EXPECT_TRUE(g->m_pTimeoutMark->isVisible());
  EXPECT_FALSE(g->m_pTouchListener->isEnabled());
  EXPECT_EQ(m_curstone, kBlack);
  // The opponent's turn running out here sends nothing: its own device passes.
  driver_->wait(65);
  EXPECT_EQ(hostCallCount("doPieceMove 10 10 10 10"), 1);
  EXPECT_LT(m_nGameSecondTime, 0);
  EXPECT_TRUE(g->m_bNetGame);

  // In check when the time runs out: the game is lost.
  Director::getInstance()->replaceScene(Scene::create());
  g = startAs(kWhite);
  position("r3k3/8/8/8/8/8/8/4K3 b - - 0 1", true);
  const int losses = ex_nUserLose;
  send({'m', 0, 0, 0, 7});  // the rook to a1: check
  tick();
  ASSERT_TRUE(g->m_bInCheck);
  driver_->wait(61);
  EXPECT_FALSE(g->m_bNetGame);
  EXPECT_NE(g->getChildByTag(kTagResult), nullptr);
  EXPECT_EQ(ex_nUserLose, losses + 1);
  EXPECT_EQ(hostCallCount("doPieceMove 10 10 10 10"), 1);  // only the first scene's
}

TEST_F(OnlineTest, APromotionLeftOpenBecomesAQueenWhenTheTimeRunsOut) {
  ChessGame* g = startAs(kWhite);
  position("4k3/P6p/8/8/8/8/8/4K3 w - - 0 1", false);
  move("a7", "a8");
  ASSERT_NE(g->getChildByTag(kTagPromotion), nullptr);
  EXPECT_EQ(hostCallCount("doPieceMove 7 6 7 7"), 1);
  driver_->wait(58);
  EXPECT_EQ(hostCallCount("doPromotion 0"), 0);
  driver_->wait(1.5);
  EXPECT_EQ(hostCallCount("doPromotion 0"), 1);
  EXPECT_EQ(at(sq("a8")), kWhite + kQueen);
  EXPECT_EQ(g->getChildByTag(kTagPromotion), nullptr);
  EXPECT_EQ(R_GS[0], kWhite + kQueen);  // recorded as a tapped choice is
  EXPECT_EQ(R_GN, 1);
  EXPECT_EQ(m_curstone, kBlack);
}

// The opponent leaving mid-game is a win, reported with its sixteen values;
// leaving after the end reports nothing more.
TEST_F(OnlineTest, TheOpponentLeavingCountsAWinOnlyDuringAGame) {
  ex_nUserWin = 3;
  ex_nUserLose = 2;
  ChessGame* g = startAs(kWhite);
  move("e2", "e4");
  send({'m', 3, 1, 3, 3});  // d7d5
  tick();
  move("e4", "d5");
  send({'m', 3, 0, 3, 3});  // the queen takes back: a pawn this player lost
  tick();
  send({'o'});
  tick();
  EXPECT_EQ(ex_nUserWin, 4);
  EXPECT_EQ(hostCallCount("doMutiPlayResult 4 2 0 1 0 0 0 0 0 0 0 0 0 0 0 0"), 1);
  Node* popup = g->getChildByTag(kTagOtherLeft);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(g->m_bPopup);
  EXPECT_FALSE(g->m_pTouchListener->isEnabled());
  // Later trouble is not acted upon.
  send({'d'});
  send({'o'});
  tick(2);
  EXPECT_EQ(g->getChildByTag(kTagNetwork), nullptr);
  EXPECT_EQ(hostCallCount("doMutiPlayResult"), 1);
  tapOk(popup);
  EXPECT_EQ(hostCallCount("doMutlPlayEnd"), 1);
  EXPECT_EQ(hostCallCount("doFullAdView 40"), 1);
  driver_->wait(0.6);
  EXPECT_TRUE(showing(SceneId::Title));

  // Leaving over the checkmate notice: the result is shown and replaced at once.
  g = startAs(kBlack);
  position("4k3/8/8/8/8/1r6/r7/7K w - - 0 1", false);
  send({'m', 10, 10, 10, 10});  // white passes
  tick();
  ASSERT_EQ(m_curstone, kBlack);
  tap(bsq("b3"));
  tap(bsq("b1"));
  ASSERT_TRUE(mChess.m_bCheckMate);
  const int wins = ex_nUserWin;
  send({'o'});
  tick();
  EXPECT_EQ(ex_nUserWin, wins + 1);  // the mate, counted once by its result
  EXPECT_EQ(g->getChildByTag(kTagResult), nullptr);
  EXPECT_NE(g->getChildByTag(kTagOtherLeft), nullptr);
  EXPECT_EQ(hostCallCount("doMutiPlayResult"), 1);  // still only the first scene's
}

// The popups that end an online match, in the three languages.
TEST_F(OnlineTest, EndingPopupsSpeakThePlayersLanguage) {
  struct Case {
    int kind, country, tag;
    const char* text;
  };
  const Case kCases[] = {
      {'o', 0, kTagOtherLeft, "Opponent's connection has been lost.\n"},
      {'o', 1, kTagOtherLeft, "상대방과 연결이\n끊어졌습니다."},
      {'o', 2, kTagOtherLeft, "相手との接続が切れました"},
      {'d', 0, kTagNetwork, "The Network is unstable"},
      {'d', 1, kTagNetwork, "네트워크 연결이\n불안정합니다."},
      {'d', 2, kTagNetwork, "ネットワークの連結が非常に不安定です"},
      {'e', 0, kTagNetwork, "Network Error"},
      {'e', 1, kTagNetwork, "네트워크 에러"},
      {'e', 2, kTagNetwork, "ネットワークエラー"},
      {'e', 7, kTagNetwork, "Network Error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)) + " in " + std::to_string(c.country));
    m_nCountry = c.country;
    ChessGame* g = startAs(kWhite);
    send({c.kind});
    tick();
    EXPECT_EQ(labelIn(g->getChildByTag(c.tag)), c.text);
    // No turn is passed or lost behind the popup.
    driver_->wait(61);
    EXPECT_EQ(hostCallCount("doPieceMove 10 10 10 10"), 0);
    EXPECT_EQ(g->getChildByTag(kTagResult), nullptr);
    Director::getInstance()->replaceScene(Scene::create());
    driver_->frame();
  }
}

TEST_F(OnlineTest, ARematchSwapsTheColoursAndItsStartResetsTheBoard) {
  ex_nUserWin = ex_nUserLose = 0;
  ChessGame* g = startAs(kWhite);
  mateWhite();
  // A start nobody asked for is ignored while the result shows.
  send({'s'});
  tick();
  ASSERT_NE(g->getChildByTag(kTagResult), nullptr);
  tapOk(g->getChildByTag(kTagResult));
  EXPECT_EQ(hostCallCount("doMutiPlayResult 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0"), 1);
  EXPECT_EQ(hostCallCount("doReMutlPlayStart"), 1);
  EXPECT_TRUE(g->m_pWaitLabel->isVisible());
  EXPECT_EQ(ex_nMyPiece, kBlack);
  // The old position stays until the start.
  EXPECT_EQ(at(sq("h4")), kBlack + kQueen);
  send({'s'});
  tick();
  EXPECT_FALSE(g->m_pWaitLabel->isVisible());
  EXPECT_TRUE(g->m_bNetGame);
  EXPECT_EQ(m_uStone, kBlack);
  EXPECT_EQ(R_GN, 0);
  EXPECT_EQ(at(bsq("e2")), kWhite + kPawn);
  EXPECT_EQ(at(bsq("e8")), kBlack + kKing);
  EXPECT_FALSE(g->m_pTouchListener->isEnabled());  // now black: white moves first
  send({'m', 3, 1, 3, 3});
  tick();
  EXPECT_EQ(at(bsq("e4")), kWhite + kPawn);
  EXPECT_TRUE(g->m_pTouchListener->isEnabled());
}

TEST_F(OnlineTest, AResultLeftUnansweredLeavesAfterAHundredTicks) {
  ChessGame* g = startAs(kWhite);
  mateWhite();
  tick(98);
  EXPECT_NE(g->getChildByTag(kTagResult), nullptr);
  EXPECT_EQ(hostCallCount("doMutlPlayEnd"), 0);
  tick(4);
  EXPECT_EQ(hostCallCount("doMutiPlayResult"), 1);
  EXPECT_EQ(hostCallCount("doMutlPlayEnd"), 1);
  EXPECT_EQ(hostCallCount("doFullAdView 40"), 1);
  driver_->wait(0.6);
  EXPECT_TRUE(showing(SceneId::Title));
}

// The driver's wait for the host: a message sent from the host's thread is
// awaited, each only once, and on the virtual clock the game's time stands
// while nothing has come.
TEST_F(OnlineTest, ScriptsWaitForTheHostsMessages) {
  markGameThread();  // host callbacks from other threads now wait for this one's frames
  vp::driver::registerCommand("wait-message", runWaitMessage);
  ex_nMyPiece = kBlack;
  ChessGame* g = start();
  auto later = [](std::initializer_list<int> bytes, int ms) {
    return std::thread([bytes = std::vector<int>(bytes), ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      signed char msg[kHostMessageSize] = {};
      for (std::size_t i = 0; i < bytes.size() && i < sizeof msg; ++i) msg[i] = static_cast<signed char>(bytes[i]);
      doneGooPlayMessage(msg, sizeof msg);
    });
  };
  std::thread host = later({'s'}, 0);
  host.join();
  EXPECT_EQ(driver_->runLine("wait-message s 10"), "");
  EXPECT_TRUE(g->m_bNetGame);
  // That start has been waited for: a second wait needs a second one.
  const std::string err = driver_->runLine("wait-message s 0.2");
  EXPECT_NE(err.find("no host message 's'"), std::string::npos) << err;

  const double before = Director::getInstance()->totalTime();
  host = later({'m', 3, 1, 3, 3}, 300);
  EXPECT_EQ(driver_->runLine("wait-message m 10"), "");
  host.join();
  EXPECT_EQ(at(bsq("e4")), kWhite + kPawn);
  EXPECT_LT(Director::getInstance()->totalTime() - before, 1.0);  // not the 0.3 s of waiting and more

  for (const char* bad : {"wait-message", "wait-message s", "wait-message s x", "wait-message s -1",
           "wait-message ss 1", "wait-message s 4000"})
    EXPECT_NE(driver_->runLine(bad).find("needs KIND SECONDS"), std::string::npos) << bad;
}

// Against another process the headless clock keeps to the wall clock.
TEST_F(OnlineTest, OnTheWallClockAWaitTakesItsTime) {
  Director* d = Director::getInstance();
  d->setWallClock(true);
  const auto start = std::chrono::steady_clock::now();
  const double before = d->totalTime();
  driver_->wait(0.3);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  d->setWallClock(false);
  EXPECT_GE(wall, 0.3);
  EXPECT_GE(d->totalTime() - before, 0.3 - 1.0 / 60);
  // The first frame counts one interval, as if the last frame were just before it.
  EXPECT_LE(d->totalTime() - before, wall + 1.0 / 60 + 1e-3);
}

}  // namespace
