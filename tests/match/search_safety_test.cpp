// Buttons and items that change or leave the position while the computer's
// search runs: each waits for the search, and the move it finds never
// reaches the changed position or the next match. Run under TSan as well.
// Also: a notice shown twice within its second stays a full second.
#include <array>
#include <atomic>
#include <cstring>

#include "core/savedata.h"
#include "core/scenes.h"
#include "match/tags.h"
#include "match_fixture.h"

using namespace vp;

namespace {

// A search that takes a while, as a deep one does, and counts its runs.
std::atomic<int> s_searches{0};
std::atomic<bool> s_started{false};
void slowSearch(int) {
  s_started = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The first legal reply: a pawn one step, whichever can.
  for (int c = 0; c < 8; ++c) {
    int rows[27], cols[27];
    mChess.find_point(rows, cols, 1, c);
    if (mChess.is_move(1, c, 2, c)) {
      mChess.set_move(1, c, 2, c);
      break;
    }
  }
  ++s_searches;
}

// The computer castles at once.
void castleAtOnce(int) {
  int rows[27], cols[27];
  mChess.find_point(rows, cols, 0, 4);
  if (mChess.is_move(0, 4, 0, 6)) mChess.set_move(0, 4, 0, 6);
}

class SafetyTest : public MatchTest {
protected:
  void SetUp() override {
    MatchTest::SetUp();
    loadData();
    registerSceneFactory(SceneId::Title, standIn<SceneId::Title>);
    registerSceneFactory(SceneId::Tournament, standIn<SceneId::Tournament>);
    registerSceneFactory(SceneId::Help, standIn<SceneId::Help>);
    registerSceneFactory(SceneId::Setting, standIn<SceneId::Setting>);
    registerSceneFactory(SceneId::ChessShop, standIn<SceneId::ChessShop>);
    s_searches = 0;
    s_started = false;
  }
  void TearDown() override {
    ChessGame::setSearch(nullptr);
    for (int i = 0; i < static_cast<int>(SceneId::Count); ++i) registerSceneFactory(static_cast<SceneId>(i), nullptr);
    MatchTest::TearDown();
  }
  static bool showing(SceneId id) {
    Scene* s = Director::getInstance()->getRunningScene();
    return s && s->getChildByTag(kStandInTag + static_cast<int>(id));
  }
  void tapInPopup(Node* popup, float dx, float dy) {
    ASSERT_NE(popup, nullptr);
    const Size s = popup->getContentSize();
    const Vec2 at = popup->convertToWorldSpace(Vec2(s.width / 2 + dx, s.height / 2 + dy)) - driver_->centre();
    driver_->tap(at.x, at.y);
  }
  Node* menuPopup() {
    Node* dim = game()->getChildByTag(kTagMenu);
    return dim && !dim->getChildren().empty() ? dim->getChildren().front() : nullptr;
  }
  // Until the worker is inside its search (a request not yet taken is
  // simply dropped: no search, no move).
  static void searchStarted() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!s_started && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(s_started);
    s_started = false;
  }
  // The player's first move, the computer thinking behind the menu the
  // background opened.
  ChessGame* thinkingBehindTheMenu() {
    ChessGame::setSearch(slowSearch);
    ChessGame* g = start();
    s_started = false;
    s_searches = 0;
    move("e2", "e4");
    EXPECT_TRUE(ChessGame::workerBusy());
    searchStarted();
    NotificationCenter::getInstance()->postNotification("gameinmenu");
    EXPECT_NE(menuPopup(), nullptr);
    return g;
  }
  static int blackPawnsMoved() {
    int n = 0;
    for (int c = 0; c < 8; ++c) n += mChess.get_type(1, c) != kBlack + kPawn;
    return n;
  }
};

struct Leave {
  const char* name;
  float x, y;  // the button in the menu popup
  SceneId scene;
};

TEST_F(SafetyTest, LeavingWhileTheComputerThinksWaitsAndDropsItsMove) {
  const Leave kLeaves[] = {{"give up", 0, 140, SceneId::Title}, {"help", 0, 35, SceneId::Help},
      {"settings", 0, -70, SceneId::Setting}, {"shop", 200, -160, SceneId::ChessShop}};
  for (const Leave& l : kLeaves) {
    SCOPED_TRACE(l.name);
    ChessGame* g = thinkingBehindTheMenu();
    tapInPopup(menuPopup(), l.x, l.y);
    // Giving up asks first: yes. (The others leave at once: the match is gone.)
    if (l.scene == SceneId::Title) {
      Node* menu = g->getChildByTag(kTagMenu);
      ASSERT_NE(menu, nullptr);
      tapInPopup(menu->getChildByTag(kTagGiveup), -100, -140);
    }
    // The search was over before the button acted, and its move is dropped.
    EXPECT_EQ(s_searches.load(), 1);
    EXPECT_FALSE(ChessGame::workerBusy());
    EXPECT_FALSE(ChessGame::computerThinking());
    EXPECT_FALSE(ChessGame::m_bAiFinish.load());
    // Giving up waits half a second; the others have already switched.
    if (l.scene == SceneId::Title) {
      EXPECT_NE(g->m_pNextScene, nullptr);
    }
    driver_->wait(0.6);
    EXPECT_TRUE(showing(l.scene));
    EXPECT_EQ(R_GN, 1);

    // The match comes back from its record: the computer is asked again and
    // its one answer is the only black move on the board.
    m_bGameInMenu = 0;
    ex_bInitGame = 0;
    ChessGame* back = start();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver_->waitComputer());
    EXPECT_EQ(R_GN, 2);
    EXPECT_EQ(blackPawnsMoved(), 1);
    EXPECT_EQ(m_curturn, 1);
    s_searches = 0;
    ex_bInitGame = 1;
    Director::getInstance()->replaceScene(Scene::create());
    driver_->frame();
  }
}

TEST_F(SafetyTest, ANewMatchStartedDuringASearchNeverGetsItsMove) {
  ChessGame::setSearch(slowSearch);
  start();
  move("e2", "e4");
  ASSERT_TRUE(ChessGame::workerBusy());
  searchStarted();
  // The old scene is still alive while the new one is built.
  ChessGame* fresh = start();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(s_searches.load(), 1);
  EXPECT_EQ(R_GN, 0);
  EXPECT_EQ(m_curturn, 1);
  EXPECT_EQ(mChess.get_type(6, 4), kWhite + kPawn);
  EXPECT_EQ(blackPawnsMoved(), 0);
  driver_->wait(3.0);
  EXPECT_EQ(R_GN, 0);
  EXPECT_EQ(m_curturn, 1);
  EXPECT_FALSE(ChessGame::computerThinking());
  // The new match plays on as usual, with its own worker.
  move("d2", "d4");
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, 2);
  EXPECT_EQ(blackPawnsMoved(), 1);
}

TEST_F(SafetyTest, ItemsWhileTheComputerThinks) {
  m_nRing = 5000;
  ChessGame::setSearch(slowSearch);
  ChessGame* g = start();
  move("e2", "e4");
  ASSERT_TRUE(driver_->waitComputer());
  s_started = false;
  move("d2", "d4");
  ASSERT_TRUE(ChessGame::workerBusy());
  searchStarted();
  // The item button is refused on the computer's turn.
  driver_->tap(207, -350);
  EXPECT_EQ(g->getChildByTag(kTagItems), nullptr);

  // Were an undo to run now, it waits for the search and drops its move:
  // the position is the record's, and the computer is asked again.
  g->itemUndoCallback(nullptr);
  EXPECT_EQ(s_searches.load(), 2);
  EXPECT_EQ(R_GN, 1);
  EXPECT_EQ(m_nRing, 4000);
  // The engine is the worker's again until its answer is taken.
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, 2);
  EXPECT_EQ(blackPawnsMoved(), 1);  // one answer only
  EXPECT_EQ(mChess.get_type(4, 4), kWhite + kPawn);
  EXPECT_EQ(mChess.get_type(6, 3), kWhite + kPawn);  // d4 taken back

  // A restart, likewise: a new game with nothing of the old search.
  s_started = false;
  move("d2", "d4");
  ASSERT_TRUE(ChessGame::workerBusy());
  searchStarted();
  g->itemResetCallback(nullptr);
  EXPECT_EQ(R_GN, 0);
  EXPECT_EQ(m_nRing, 3000);
  EXPECT_EQ(m_curturn, 1);
  EXPECT_FALSE(ChessGame::computerThinking());
  driver_->wait(2.5);
  EXPECT_EQ(R_GN, 0);
  EXPECT_EQ(blackPawnsMoved(), 0);
  EXPECT_EQ(mChess.get_type(6, 3), kWhite + kPawn);
}

TEST_F(SafetyTest, ASecondCastlingNoticeWithinTheSecondLastsItsFullSecond) {
  ChessGame::setSearch(castleAtOnce);
  // Both kings may castle short.
  setRecord({"f1f5", "g1h3", "f8f4", "g8h6"});
  ChessGame* g = resume(1);
  // Move right after a tick, so the computer's castling comes almost a
  // second after the player's.
  const std::string shown = g->m_pGameTimeLabel->getString();
  ASSERT_TRUE(driver_->waitUntil([&] { return g->m_pGameTimeLabel->getString() != shown; }, 2.0));
  move("e1", "g1");
  ASSERT_NE(g->getChildByTag(kTagCastling), nullptr);
  // The search is over in real time; the next tick takes its move.
  ASSERT_TRUE(waitForSearch());
  double t = 0;
  while (R_GN < 6 && t < 2.0) {
    driver_->frame();
    t += 1.0 / 60;
  }
  ASSERT_EQ(R_GN, 6);
  EXPECT_EQ(R_GS[5], 14);
  ASSERT_GT(t, 0.5);
  // Well past the player's notice's second, the computer's still shows,
  // and it ends a second after it came.
  driver_->wait(0.9);
  EXPECT_NE(g->getChildByTag(kTagCastling), nullptr);
  driver_->wait(0.3);
  EXPECT_EQ(g->getChildByTag(kTagCastling), nullptr);
}

}  // namespace
