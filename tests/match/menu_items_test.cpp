// The two buttons below the board: the in-match menu, the paid items and
// their refusal, the Back key, leaving for other scenes and coming back, and
// the result popup's buttons. The scenes the match leaves for are stand-ins
// registered by id; the ones the menu opens return into the match as the
// real ones do.
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bridge/host_log.h"
#include "bridge/share.h"
#include "core/roster.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "engine/position.h"
#include "match/tags.h"
#include "match_fixture.h"

using namespace vp;

namespace {

// Help, settings and the shop: back into the interrupted match after a
// moment, when the match said so.
template <SceneId Id, int* Code>
Scene* returningStandIn() {
  Scene* s = standIn<Id>();
  s->getChildByTag(kStandInTag + static_cast<int>(Id))
      ->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
        if (*Code != 6) return;
        ex_bInitGame = 0;
        replaceSceneById(SceneId::ChessGame);
      })));
  return s;
}

std::array<int, 4> s_reply[4];
int s_replies = 0, s_replyNext = 0;
// The computer plays the moves queued for it.
void scriptedSearch(int) {
  if (s_replyNext >= s_replies) return;
  const auto& m = s_reply[s_replyNext++];
  int rows[27], cols[27];
  mChess.find_point(rows, cols, m[0], m[1]);
  if (mChess.is_move(m[0], m[1], m[2], m[3])) mChess.set_move(m[0], m[1], m[2], m[3]);
}
void reply(const char* from, const char* to) {
  const Square f = sq(from), t = sq(to);
  s_reply[s_replies++] = {f.row, f.col, t.row, t.col};
}

// The popup offsets of the buttons.
constexpr float kGiveUp[2] = {0, 140}, kHelp[2] = {0, 35}, kSetting[2] = {0, -70}, kShop[2] = {200, -160};
constexpr float kMenuClose[2] = {220, 200};
constexpr float kGiveUpYes[2] = {-100, -140}, kGiveUpNo[2] = {100, -140};
constexpr float kUndo[2] = {-220, 0}, kRestart[2] = {-40, 0}, kTime[2] = {140, 0}, kItemClose[2] = {274, 40};
constexpr float kResultClose[2] = {220, 200}, kSave[2] = {0, -163}, kShare[2] = {-220, 200};
constexpr float kRefusalClose[2] = {230, 200};

class MenuTest : public MatchTest {
protected:
  void SetUp() override {
    MatchTest::SetUp();
    loadData();  // names the profile file, as the launch does
    registerSceneFactory(SceneId::Title, standIn<SceneId::Title>);
    registerSceneFactory(SceneId::Tournament, standIn<SceneId::Tournament>);
    registerSceneFactory(SceneId::Replay, standIn<SceneId::Replay>);
    registerSceneFactory(SceneId::Help, returningStandIn<SceneId::Help, &m_nHelpOldState>);
    registerSceneFactory(SceneId::Setting, returningStandIn<SceneId::Setting, &m_nSettingOldState>);
    registerSceneFactory(SceneId::ChessShop, returningStandIn<SceneId::ChessShop, &m_nShopOldScene>);
    registerSceneFactory(SceneId::ChessGame, [] { return ChessGame::createScene(); });
    hostLog_ = (dir_ / "host.log").string();
    setHostLog(hostLog_);
    s_replies = s_replyNext = 0;
  }
  void TearDown() override {
    ChessGame::setSearch(nullptr);
    setHostLog("");
    for (int i = 0; i < static_cast<int>(SceneId::Count); ++i) registerSceneFactory(static_cast<SceneId>(i), nullptr);
    MatchTest::TearDown();
  }

  // Which stand-in runs, or -1 for none.
  static int standInShown() {
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return -1;
    for (int i = 0; i < static_cast<int>(SceneId::Count); ++i)
      if (s->getChildByTag(kStandInTag + i)) return i;
    return -1;
  }
  static bool showing(SceneId id) { return standInShown() == static_cast<int>(id); }

  using SceneTest::hostCalls;
  int hostCalls(const std::string& name) const { return hostCallCount(name); }

  // Taps a button of a popup: the menu item whose callback the popup's
  // menu holds at `offset` from the popup image's centre.
  void tapInPopup(Node* popup, float dx, float dy) {
    ASSERT_NE(popup, nullptr);
    const Size s = popup->getContentSize();
    const Vec2 world = popup->convertToWorldSpace(Vec2(s.width / 2 + dx, s.height / 2 + dy));
    const Vec2 at = world - driver_->centre();
    driver_->tap(at.x, at.y);
  }
  // The popup image of the menu (inside its dimming layer).
  Node* menuPopup() {
    Node* dim = game()->getChildByTag(kTagMenu);
    return dim && !dim->getChildren().empty() ? dim->getChildren().front() : nullptr;
  }
  void tapMenu() { driver_->tap(-207, -350); }
  // The question before giving up, over the menu's layer.
  Node* giveUpQuestion() {
    Node* dim = game()->getChildByTag(kTagMenu);
    return dim ? dim->getChildByTag(kTagGiveup) : nullptr;
  }
  // The menu, its give-up button and the question's yes.
  void giveUp() {
    tapMenu();
    tapInPopup(menuPopup(), kGiveUp[0], kGiveUp[1]);
    tapInPopup(giveUpQuestion(), kGiveUpYes[0], kGiveUpYes[1]);
  }
  void tapItems() { driver_->tap(207, -350); }
  static std::string labelIn(Node* n) {
    if (!n) return "";
    if (auto* l = dynamic_cast<Label*>(n)) return l->getString();
    for (Node* c : n->getChildren()) {
      const std::string s = labelIn(c);
      if (!s.empty()) return s;
    }
    return "";
  }
  // The ring balance as the profile file holds it.
  int savedRings() {
    const int inMemory = m_nRing;
    m_nRing = -1;
    EXPECT_EQ(loadData(), 1);
    const int saved = m_nRing;
    m_nRing = inMemory;
    return saved;
  }

  std::string hostLog_;
};

TEST_F(MenuTest, MenuStopsMusicAndClockAndClosesBackToBoth) {
  m_nMiddleAdLoc = 40;
  ChessGame* g = start();
  driver_->wait(1.5);
  Audio::getInstance()->clearLog();
  tapMenu();
  Node* popup = menuPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getPositionY(), driver_->centre().y + 40);  // room for the middle advert
  EXPECT_TRUE(g->m_bPopup);
  EXPECT_TRUE(g->m_bStopClock);
  EXPECT_FALSE(Audio::getInstance()->isBackgroundMusicPlaying());
  EXPECT_EQ(hostCalls("doMiddleAdView 1"), 1);
  shot("menu-en");
  // The board is held and the clock stands.
  const std::string mainTime = g->m_pGameTimeLabel->getString();
  tap(sq("e2"));
  EXPECT_FALSE(m_bSelected);
  driver_->wait(2.5);
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), mainTime);
  tapInPopup(popup, kMenuClose[0], kMenuClose[1]);
  EXPECT_EQ(g->getChildByTag(kTagMenu), nullptr);
  EXPECT_FALSE(g->m_bPopup);
  EXPECT_TRUE(Audio::getInstance()->isBackgroundMusicPlaying());
  EXPECT_EQ(hostCalls("doMiddleAdView 0"), 1);
  driver_->wait(2.2);
  EXPECT_NE(g->m_pGameTimeLabel->getString(), mainTime);
}

TEST_F(MenuTest, TheBackgroundOpensTheMenuAndItsCloseBringsTheMusicBack) {
  ChessGame* g = start();
  NotificationCenter::getInstance()->postNotification("gameinmenu");
  ASSERT_NE(menuPopup(), nullptr);
  EXPECT_FALSE(Audio::getInstance()->isBackgroundMusicPlaying());
  // A second notice while it is open changes nothing.
  NotificationCenter::getInstance()->postNotification("gameinmenu");
  tapInPopup(menuPopup(), kMenuClose[0], kMenuClose[1]);
  EXPECT_EQ(g->getChildByTag(kTagMenu), nullptr);
  EXPECT_TRUE(Audio::getInstance()->isBackgroundMusicPlaying());
  tap(sq("e2"));
  EXPECT_TRUE(m_bSelected);
}

TEST_F(MenuTest, OnlineTheMenuOffersOnlyGiveUpAndOnlyOnTheOwnTurn) {
  m_nSelectedMenu = 0;
  ex_nMyPiece = 6;  // black: the opponent moves first
  ChessGame* g = start();
  tapMenu();
  EXPECT_EQ(g->getChildByTag(kTagMenu), nullptr);
  EXPECT_EQ(g->getChildByTag(kTagItems), nullptr);
  ex_nMyPiece = 0;
  Director::getInstance()->replaceScene(Scene::create());
  driver_->frame();
  g = start();
  tapMenu();
  Node* popup = menuPopup();
  ASSERT_NE(popup, nullptr);
  int buttons = 0;
  for (Node* n : popup->getChildren())
    if (dynamic_cast<Menu*>(n)) buttons = static_cast<int>(n->getChildren().size());
  EXPECT_EQ(buttons, 2);  // close and give up
  EXPECT_EQ(popup->getPositionY(), driver_->centre().y);
  // No item button online.
  driver_->back();
  tapItems();
  EXPECT_EQ(g->getChildByTag(kTagItems), nullptr);
}

TEST_F(MenuTest, UndoTakesBackBothMovesWithCapturesAndCastlingRights) {
  ChessGame::setSearch(scriptedSearch);
  m_nRing = 2500;
  ChessGame* g = start();
  reply("d7", "d5");
  move("e2", "e4");
  ASSERT_TRUE(driver_->waitComputer());
  reply("d8", "d5");
  move("e4", "d5");
  ASSERT_TRUE(driver_->waitComputer());
  ASSERT_EQ(R_GN, 4);
  EXPECT_EQ(m_aCatched[kBlack + kPawn], 1);
  EXPECT_EQ(m_aCatched[kWhite + kPawn], 1);
  tapItems();
  Node* items = g->getChildByTag(kTagItems);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(labelIn(items), "-1000 Ring");
  shot("items-en");
  tapInPopup(items, kUndo[0], kUndo[1]);
  EXPECT_EQ(g->getChildByTag(kTagItems), nullptr);
  EXPECT_FALSE(g->m_bPopup);
  EXPECT_EQ(R_GN, 2);
  EXPECT_EQ(m_nRing, 1500);
  EXPECT_EQ(savedRings(), 1500);
  EXPECT_EQ(m_curturn, 1);
  EXPECT_EQ(mChess.get_type(4, 4), kWhite + kPawn);  // e4 back
  EXPECT_EQ(mChess.get_type(3, 3), kBlack + kPawn);  // d5 back
  EXPECT_EQ(mChess.get_type(0, 3), kBlack + kQueen);
  for (int code = 0; code < 12; ++code) EXPECT_EQ(m_aCatched[code], 0) << code;
  EXPECT_EQ(g->m_pMyCount[4]->getString(), "0");
  EXPECT_EQ(g->m_pEnemyCount[4]->getString(), "0");
  // m_nX, m_nY: the origin of the first move taken back.
  EXPECT_EQ(m_nY, 4);
  EXPECT_EQ(m_nX, 4);

  // The king walks and the move is taken back: it may castle again.
  reply("c7", "c6");
  move("e1", "e2");
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_TRUE(mChess.m_bCastle[0]);
  tapItems();
  tapInPopup(g->getChildByTag(kTagItems), kUndo[0], kUndo[1]);
  EXPECT_EQ(R_GN, 2);
  EXPECT_FALSE(mChess.m_bCastle[0]);
  EXPECT_FALSE(mChess.m_bCastle[1]);
  EXPECT_FALSE(mChess.m_bCastle[2]);
  EXPECT_EQ(mChess.get_type(7, 4), kWhite + kKing);
  EXPECT_EQ(m_nRing, 500);
  // The player moves on from the earlier position; the computer answers.
  reply("e7", "e5");
  move("g1", "f3");
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, 4);
}

TEST_F(MenuTest, UndoRefusedTooEarlyOrWithoutRingsChargesNothingAndHoldsTheClock) {
  // The computer (white) has made the first move and nothing else.
  m_nSelectedStone = 1;
  m_nRing = 5000;
  ChessGame* g = start();
  ASSERT_TRUE(driver_->waitComputer());
  ASSERT_EQ(R_GN, 1);
  tapItems();
  tapInPopup(g->getChildByTag(kTagItems), kUndo[0], kUndo[1]);
  Node* refusal = g->getChildByTag(kTagRefusal);
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(labelIn(refusal), "Must be at least 2 turns.");
  EXPECT_EQ(m_nRing, 5000);
  EXPECT_EQ(R_GN, 1);
  EXPECT_TRUE(g->m_bStopClock);
  shot("refusal-en");
  const std::string mainTime = g->m_pGameTimeLabel->getString();
  driver_->wait(3.0);
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), mainTime);
  // Back does nothing while it is open.
  driver_->back();
  EXPECT_NE(g->getChildByTag(kTagRefusal), nullptr);
  tapInPopup(refusal, kRefusalClose[0], kRefusalClose[1]);
  EXPECT_EQ(g->getChildByTag(kTagRefusal), nullptr);
  EXPECT_FALSE(g->m_bPopup);
  EXPECT_FALSE(g->m_bStopClock);
  driver_->wait(2.2);
  EXPECT_NE(g->m_pGameTimeLabel->getString(), mainTime);

  // Restart is refused the same way with one entry.
  tapItems();
  tapInPopup(g->getChildByTag(kTagItems), kRestart[0], kRestart[1]);
  EXPECT_EQ(labelIn(g->getChildByTag(kTagRefusal)), "Must be at least 2 turns.");
  tapInPopup(g->getChildByTag(kTagRefusal), kRefusalClose[0], kRefusalClose[1]);

  // 999 rings: every item refuses, in each language.
  m_nRing = 999;
  move("e2", "e4");  // black's pawn, at the bottom
  ASSERT_TRUE(driver_->waitComputer());
  const char* const kNoRings[3] = {"Out of the ring.\nAfter getting the ring use.",
      "링이 부족합니다.\n구매후 이용하세요.", " リングが不足しています。 "};
  const float* const kItems[3] = {kUndo, kRestart, kTime};
  for (int country = 0; country < 3; ++country) {
    m_nCountry = country;
    for (const float* item : kItems) {
      tapItems();
      tapInPopup(g->getChildByTag(kTagItems), item[0], item[1]);
      ASSERT_NE(g->getChildByTag(kTagRefusal), nullptr);
      EXPECT_EQ(labelIn(g->getChildByTag(kTagRefusal)), kNoRings[country]);
      EXPECT_TRUE(g->m_bStopClock);
      if (country == 1 && item == kUndo) shot("refusal-ko");
      tapInPopup(g->getChildByTag(kTagRefusal), kRefusalClose[0], kRefusalClose[1]);
      EXPECT_EQ(g->getChildByTag(kTagRefusal), nullptr);
    }
  }
  m_nCountry = 0;
  EXPECT_EQ(m_nRing, 999);
  EXPECT_EQ(R_GN, 3);
}

TEST_F(MenuTest, RestartInATournamentWhereTheComputerPlaysWhiteLetsItMoveFirstAgain) {
  m_nSelectedMenu = 1;
  m_nTournaState = 1;
  m_nTournaCurrent = 12;
  m_nCharElo[1] = 1800;  // the player outranks the opponent: black
  m_nCharElo[2] = 1500;
  m_nRing = 1000;
  ChessGame* g = start();
  EXPECT_EQ(m_nSelectedStone, 1);
  ASSERT_TRUE(driver_->waitComputer());
  ASSERT_EQ(R_GN, 1);
  move("e2", "e4");  // black's pawn, at the bottom
  ASSERT_TRUE(driver_->waitComputer());
  ASSERT_EQ(R_GN, 3);
  driver_->wait(5.0);
  EXPECT_NE(g->m_pGameTimeLabel->getString(), "00:15:00");
  tapItems();
  tapInPopup(g->getChildByTag(kTagItems), kRestart[0], kRestart[1]);
  EXPECT_EQ(m_nRing, 0);
  EXPECT_EQ(savedRings(), 0);
  EXPECT_EQ(R_GN, 0);
  EXPECT_EQ(m_curturn, 2);
  EXPECT_EQ(m_nGameTime, 900);
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), "00:15:00");
  EXPECT_EQ(g->m_pSecondLabel->getString(), "30");
  EXPECT_GE(m_nDiff, 1);
  EXPECT_LE(m_nDiff, 3);
  EXPECT_EQ(g->m_pTurnMark->getPositionX(), driver_->centre().x + 274);
  EXPECT_TRUE(ChessGame::computerThinking());
  EXPECT_TRUE(g->m_pThinking->isVisible());
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, 1);
  EXPECT_EQ(m_curturn, 1);
  // The tournament itself is where it was.
  EXPECT_EQ(m_nTournaState, 1);
}

TEST_F(MenuTest, ExtraTimeAddsThreeMinutesAndInVsModeIsRefusedWithoutCharge) {
  m_nRing = 2000;
  ChessGame* g = start();
  driver_->wait(1.5);
  tapItems();
  EXPECT_TRUE(g->m_bPopup);
  tapInPopup(g->getChildByTag(kTagItems), kTime[0], kTime[1]);
  EXPECT_EQ(m_nGameTime, 899 + 180);
  EXPECT_EQ(m_nRing, 1000);
  EXPECT_EQ(savedRings(), 1000);
  driver_->wait(1.0);
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), "00:17:58");

  Director::getInstance()->replaceScene(Scene::create());
  driver_->frame();
  m_nSelectedMenu = 2;
  g = start();
  const std::string mainTime = g->m_pGameTimeLabel->getString(), seconds = g->m_pSecondLabel->getString();
  const int mainSeconds = m_nGameTime;
  tapItems();
  tapInPopup(g->getChildByTag(kTagItems), kTime[0], kTime[1]);
  // No clock runs there: the refusal popup, and the rings stay.
  EXPECT_EQ(g->getChildByTag(kTagItems), nullptr);
  Node* refusal = g->getChildByTag(kTagRefusal);
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(labelIn(refusal), "No clock runs in VS mode.");
  EXPECT_TRUE(g->m_bPopup);
  EXPECT_EQ(m_nRing, 1000);
  EXPECT_EQ(savedRings(), 1000);
  EXPECT_EQ(m_nGameTime, mainSeconds);
  tapInPopup(refusal, kRefusalClose[0], kRefusalClose[1]);
  EXPECT_EQ(g->getChildByTag(kTagRefusal), nullptr);
  EXPECT_FALSE(g->m_bPopup);
  driver_->wait(2.0);
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), mainTime);
  EXPECT_EQ(g->m_pSecondLabel->getString(), seconds);
  play("e2e4");
  EXPECT_EQ(R_GN, 1);
}

TEST_F(MenuTest, RunningOutOfTimeWithTheItemsOpenClosesThem) {
  m_nRing = 5000;
  ChessGame* g = start();
  move("e2", "e4");
  ASSERT_TRUE(driver_->waitComputer());
  m_nGameTime = 0;
  m_nGameSecondTime = 2;
  tapItems();
  ASSERT_NE(g->getChildByTag(kTagItems), nullptr);
  driver_->wait(4.5);  // two ticks to zero, two seconds of the notice
  ASSERT_NE(g->getChildByTag(kTagResult), nullptr);
  EXPECT_EQ(g->getChildByTag(kTagItems), nullptr);
  driver_->tap(-220, -338);  // where undo was
  EXPECT_EQ(m_nRing, 5000);
  EXPECT_EQ(R_GN, 2);
}

TEST_F(MenuTest, BackClosesTheMenuOrTheItemsAndOtherwiseOpensTheMenu) {
  ChessGame* g = start();
  driver_->back();
  ASSERT_NE(g->getChildByTag(kTagMenu), nullptr);
  EXPECT_FALSE(Audio::getInstance()->isBackgroundMusicPlaying());
  driver_->back();
  EXPECT_EQ(g->getChildByTag(kTagMenu), nullptr);
  EXPECT_TRUE(Audio::getInstance()->isBackgroundMusicPlaying());
  tapItems();
  ASSERT_NE(g->getChildByTag(kTagItems), nullptr);
  driver_->back();
  EXPECT_EQ(g->getChildByTag(kTagItems), nullptr);
  EXPECT_EQ(g->getChildByTag(kTagMenu), nullptr);
  EXPECT_FALSE(g->m_bPopup);
  // The result popup takes no Back.
  g->setResult(3);
  driver_->back();
  EXPECT_NE(g->getChildByTag(kTagResult), nullptr);
  EXPECT_EQ(g->getChildByTag(kTagMenu), nullptr);
  EXPECT_EQ(game(), g);
}

TEST_F(MenuTest, GiveUpInPracticeGoesToTheTitleAfterHalfASecond) {
  ChessGame* g = start();
  giveUp();
  EXPECT_NE(g->m_pNextScene, nullptr);
  EXPECT_EQ(hostCalls("doFullAdView 40"), 1);
  EXPECT_FALSE(Audio::getInstance()->isBackgroundMusicPlaying());
  // Held: nothing answers any more.
  tap(sq("e2"));
  EXPECT_FALSE(m_bSelected);
  driver_->wait(0.3);
  EXPECT_EQ(game(), g);
  driver_->wait(0.3);
  EXPECT_TRUE(showing(SceneId::Title));
  EXPECT_EQ(m_nTournaState, 0);
}

// Giving up asks first, in the player's language; no and Back return to the
// menu with the game as it was, and the menu's buttons under the question
// cannot be reached.
TEST_F(MenuTest, GiveUpAsksFirstAndNoOrBackLeavesTheGameAsItWas) {
  const char* const kQuestion[3] = {"Give up this game?", "이 대국을 기권하시겠습니까?", "この対局を投了しますか？"};
  m_nSelectedMenu = 1;
  m_nTournaState = 1;
  m_nTournaCurrent = 0;
  for (int country = 0; country < 3; ++country) {
    SCOPED_TRACE(country);
    m_nCountry = country;
    ChessGame* g = start();
    tapMenu();
    Audio::getInstance()->clearLog();
    tapInPopup(menuPopup(), kGiveUp[0], kGiveUp[1]);
    ASSERT_NE(giveUpQuestion(), nullptr);
    EXPECT_EQ(labelIn(giveUpQuestion()), kQuestion[country]);
    EXPECT_EQ(countEffects("snd/select.ogg"), 1);
    EXPECT_FALSE(menuPopup()->isVisible());
    EXPECT_EQ(g->m_pNextScene, nullptr);
    EXPECT_EQ(m_nTournaState, 1);
    // Help sits under the question's middle: a tap there reaches nothing.
    tapInPopup(giveUpQuestion(), kHelp[0], kHelp[1]);
    EXPECT_EQ(g->m_pNextScene, nullptr);
    EXPECT_NE(giveUpQuestion(), nullptr);

    if (country == 1) driver_->back();
    else tapInPopup(giveUpQuestion(), kGiveUpNo[0], kGiveUpNo[1]);
    EXPECT_EQ(giveUpQuestion(), nullptr);
    ASSERT_NE(menuPopup(), nullptr);
    EXPECT_TRUE(menuPopup()->isVisible());
    EXPECT_TRUE(g->m_bPopup);
    driver_->wait(0.6);
    EXPECT_EQ(game(), g);
    EXPECT_EQ(m_nTournaState, 1);
    EXPECT_EQ(hostCalls("doFullAdView 40"), 0);
    // The menu is whole again: its close resumes the game.
    tapInPopup(menuPopup(), kMenuClose[0], kMenuClose[1]);
    EXPECT_FALSE(g->m_bPopup);
    tap(sq("e2"));
    EXPECT_TRUE(m_bSelected);
  }
  tapMenu();
  tapInPopup(menuPopup(), kGiveUp[0], kGiveUp[1]);
  shot("giveup-question-ja");
}

TEST_F(MenuTest, GiveUpInATournamentIsALostMatchAndShowsTheBracket) {
  m_nSelectedMenu = 1;
  m_nTournaState = 2;
  m_nTournaCurrent = 4;
  const int bracket[15] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 3, 5, 7, 0, 0, 0};
  for (int i = 0; i < 15; ++i) m_nTournaPlayer[i] = bracket[i];
  m_nEnemyChar = 3;
  start();
  giveUp();
  EXPECT_EQ(m_nTournaState, 0);
  EXPECT_EQ(m_nTournaCurrent, 20);
  EXPECT_EQ(m_nTournaPlayer[12], 3);
  EXPECT_NE(m_nTournaPlayer[14], 0);
  EXPECT_EQ(m_nCharTotalLose[1], 1);
  driver_->wait(0.6);
  EXPECT_TRUE(showing(SceneId::Tournament));
}

struct Exit {
  const char* name;
  const float* button;
  SceneId scene;
  int* code;
};

TEST_F(MenuTest, HelpSettingsAndShopComeBackIntoTheGameRebuiltWithTheMenuOpen) {
  ChessGame::setSearch(scriptedSearch);
  const Exit kExits[] = {{"help", kHelp, SceneId::Help, &m_nHelpOldState},
      {"settings", kSetting, SceneId::Setting, &m_nSettingOldState},
      {"shop", kShop, SceneId::ChessShop, &m_nShopOldScene}};
  start();
  reply("e7", "e5");
  move("e2", "e4");
  ASSERT_TRUE(driver_->waitComputer());
  reply("b8", "c6");
  move("g1", "f3");
  ASSERT_TRUE(driver_->waitComputer());
  driver_->wait(4.0);
  const int mainTime = m_nGameTime;
  MStone before[8][8];
  std::memcpy(before, MChess::m_dpan, sizeof before);
  for (const Exit& e : kExits) {
    SCOPED_TRACE(e.name);
    *e.code = 0;
    ChessGame* g = game();
    ASSERT_NE(g, nullptr);
    tapMenu();
    tapInPopup(menuPopup(), e.button[0], e.button[1]);
    EXPECT_EQ(*e.code, 6);
    EXPECT_TRUE(m_bGameInMenu);
    EXPECT_FALSE(Audio::getInstance()->isBackgroundMusicPlaying());
    driver_->frame();
    EXPECT_TRUE(showing(e.scene));
    driver_->wait(0.6);
    ChessGame* back = game();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(m_bGameInMenu);
    EXPECT_EQ(R_GN, 4);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) EXPECT_EQ(mChess.get_type(r, c), before[r][c].m_nType) << r << "," << c;
    EXPECT_EQ(m_nGameTime, mainTime);
    EXPECT_EQ(m_nGameSecondTime, 30);
    ASSERT_NE(back->getChildByTag(kTagMenu), nullptr);
    EXPECT_TRUE(back->m_pLastMark->isVisible());
    driver_->back();
  }
  // The game goes on.
  reply("g8", "f6");
  move("f1", "c4");
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, 6);
}

// 300 plies: captures and black's castling early, white's queen-side right
// given up, then both knights on rounds of four squares (never a repetition),
// and last black's two-square pawn move that white may take en passant.
std::vector<std::string> longGame() {
  const std::vector<std::string> whiteOpening = {"e2e4", "e4d5", "b1c3", "a2a4", "a1a3", "a3a1", "d2d4", "d4d5"};
  const std::vector<std::string> blackOpening = {"d7d5", "d8d5", "d5a5", "e7e6", "f8e7", "g8f6", "e8g8"};
  const char* const whiteRound[4] = {"g1f3", "f3g5", "g5h3", "h3g1"};
  const char* const blackRound[4] = {"b8c6", "c6b4", "b4a6", "a6b8"};
  std::vector<std::string> white = whiteOpening, black = blackOpening;
  while (white.size() < 150) white.push_back(whiteRound[(white.size() - whiteOpening.size()) % 4]);
  while (black.size() < 149) black.push_back(blackRound[(black.size() - blackOpening.size()) % 4]);
  black.push_back("c7c5");
  std::vector<std::string> plies;
  for (std::size_t i = 0; i < 150; ++i) plies.insert(plies.end(), {white[i], black[i]});
  return plies;
}

// The computer plays the move the test names; where that move is not legal
// it plays its first legal one, so that a move asked for twice shows.
std::array<int, 4> s_named{};
void namedSearch(int) {
  int rows[27], cols[27];
  const auto& m = s_named;
  if (mChess.find_point(rows, cols, m[0], m[1]) > 0 && mChess.is_move(m[0], m[1], m[2], m[3])) {
    mChess.set_move(m[0], m[1], m[2], m[3]);
    return;
  }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      if (mChess.get_color(y, x) != m_eStone) continue;
      const int n = mChess.find_point(rows, cols, y, x);
      for (int i = 0; i < n; ++i)
        if (mChess.is_move(y, x, rows[i], cols[i])) {
          mChess.set_move(y, x, rows[i], cols[i]);
          return;
        }
    }
}
void name(const std::string& ply) {
  const Square f = sq(ply.substr(0, 2).c_str()), t = sq(ply.substr(2, 2).c_str());
  s_named = {f.row, f.col, t.row, t.col};
}

// Everything the game is made of, as the engine and the match hold it.
std::string gameState() {
  std::ostringstream o;
  o << to_fen(mChess, m_curstone) << "\nboard";
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) o << ' ' << MChess::m_dpan[r][c].m_nType << '/' << MChess::m_pan[r][c].m_nType;
  o << "\ncastle";
  for (unsigned char f : mChess.m_bCastle) o << ' ' << int(f);
  o << "\npass " << mChess.m_nPassY << ',' << mChess.m_nPassX << " last " << mChess.m_nLastFromY << ','
    << mChess.m_nLastFromX << '-' << mChess.m_nLastToY << ',' << mChess.m_nLastToX << " taken " << mChess.m_nBottomCatch
    << '/' << mChess.m_nTopCatch << "\nturn " << m_curturn << " colour " << m_curstone << " stones " << m_uStone << '/'
    << m_eStone << " first " << m_nFirst << " diff " << m_nDiff << "\ncaught";
  for (int n : m_aCatched) o << ' ' << n;
  o << "\nclocks " << m_nGameTime << ' ' << m_nGameSecondTime << "\nrecord " << R_GN;
  for (int i = 0; i < R_GN; ++i) o << ' ' << int(R_GX[i]) << ',' << int(R_GY[i]) << ',' << int(R_GS[i]);
  return o.str();
}

TEST_F(MenuTest, ALongGameComesBackExactlyAsItWasLeftInEveryMode) {
  ChessGame::setSearch(namedSearch);
  const Exit kExits[] = {{"help", kHelp, SceneId::Help, &m_nHelpOldState},
      {"settings", kSetting, SceneId::Setting, &m_nSettingOldState},
      {"shop", kShop, SceneId::ChessShop, &m_nShopOldScene}};
  const std::vector<std::string> plies = longGame();
  // What the scene shows, as the driver dumps it: hidden nodes (and what
  // they hold) left out, and the spinner's angle.
  auto screen = [this] {
    std::istringstream in(driver_->dump());
    std::string out;
    std::size_t hiddenDepth = std::string::npos;
    for (std::string line; std::getline(in, line);) {
      const std::size_t depth = line.find_first_not_of(' ');
      if (depth <= hiddenDepth) hiddenDepth = std::string::npos;
      if (hiddenDepth != std::string::npos) continue;
      if (line.size() >= 7 && line.compare(line.size() - 7, 7, " hidden") == 0) {
        hiddenDepth = depth;
        continue;
      }
      const std::size_t at = line.find(" rotation=");
      if (at != std::string::npos) line.erase(at, line.find(' ', at + 1) - at);
      out += line + "\n";
    }
    return out;
  };
  std::string endPosition;  // after the 300 plies, from the VS game
  for (int mode : {2, 3, 1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Director::getInstance()->replaceScene(Scene::create());
    driver_->frame();
    m_nSelectedMenu = mode;
    ex_bInitGame = 1;
    ChessGame* g = start();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(m_uStone, 0);
    const bool vs = mode == 2;
    for (std::size_t i = 0; i < plies.size(); ++i) {
      SCOPED_TRACE("ply " + std::to_string(i + 1) + " " + plies[i]);
      const bool computer = !vs && i % 2 == 1;
      if (computer) {
        if (i + 1 == plies.size()) break;  // left pending below
        ASSERT_TRUE(driver_->waitComputer());
      } else {
        if (!vs) name(plies[i + 1]);
        move(plies[i].substr(0, 2).c_str(), plies[i].substr(2, 2).c_str());
      }
      ASSERT_EQ(m_curturn, i % 2 == 0 ? 2 : 1);
      ASSERT_FALSE(g->m_bPopup);
    }
    if (vs) {
      endPosition = gameState().substr(0, gameState().find("\nclocks"));
    } else {
      // The computer has found its last move, but it has not been shown when
      // the game goes to the background and the player leaves for help.
      ASSERT_TRUE(waitForSearch());
      NotificationCenter::getInstance()->postNotification("gameinmenu");
      tapInPopup(menuPopup(), kHelp[0], kHelp[1]);
      driver_->frame();
      ASSERT_TRUE(showing(SceneId::Help));
      driver_->wait(0.6);
      g = game();
      ASSERT_NE(g, nullptr);
      // Asked again, the computer plays it once.
      ASSERT_TRUE(driver_->waitComputer());
      EXPECT_EQ(m_curturn, 1);
      EXPECT_EQ(gameState().substr(0, gameState().find("\nclocks")), endPosition);
      driver_->back();
    }
    ASSERT_EQ(mChess.m_nPassX, sq("c6").col);  // white may take en passant
    driver_->wait(1.5);                        // the last notices go
    if (mode == 1) {
      // Into the per-move seconds.
      m_nGameTime = 1;
      driver_->wait(3.0);
      ASSERT_EQ(m_nGameTime, 0);
      ASSERT_LT(m_nGameSecondTime, 30);
    }
    // Every way out comes back to what was there before the first.
    std::string state, shown;
    for (const Exit& e : kExits) {
      SCOPED_TRACE(e.name);
      tapMenu();
      ASSERT_NE(menuPopup(), nullptr);
      if (state.empty()) state = gameState(), shown = screen();
      tapInPopup(menuPopup(), e.button[0], e.button[1]);
      driver_->frame();
      ASSERT_TRUE(showing(e.scene));
      driver_->wait(0.6);
      g = game();
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(gameState(), state);
      EXPECT_EQ(screen(), shown);
      driver_->back();
    }
    // The game goes on from there: white takes en passant.
    move("d5", "c6");
    EXPECT_EQ(mChess.get_type(sq("c5").row, sq("c5").col), kEmpty);
    EXPECT_EQ(m_aCatched[kBlack + kPawn], 2);
  }
}

TEST_F(MenuTest, WithoutTheSceneToGoToTheMenuStaysAndTheGameGoesOn) {
  registerSceneFactory(SceneId::Help, nullptr);
  ChessGame* g = start();
  tapMenu();
  tapInPopup(menuPopup(), kHelp[0], kHelp[1]);
  EXPECT_EQ(game(), g);
  EXPECT_EQ(g->m_pNextScene, nullptr);
  EXPECT_EQ(m_nHelpOldState, 0);
  EXPECT_FALSE(m_bGameInMenu);
  tap(sq("e2"));
  EXPECT_TRUE(m_bSelected);
}

// Every end of a game, in every mode: the popup's picture and buttons.
struct End {
  const char* name;
  int mode;
  int result;
};

TEST_F(MenuTest, TheResultPopupShowsItsPictureAndButtonsInEveryMode) {
  const End kEnds[] = {{"practice won", 3, 1}, {"practice lost", 3, 2}, {"practice drawn", 3, 3}, {"VS won", 2, 1},
      {"tournament lost", 1, 2}, {"online won", 0, 1}};
  static const char* const kPicture[4] = {"", "game/win.png", "game/lose.png", "game/draw.png"};
  for (const End& e : kEnds) {
    SCOPED_TRACE(e.name);
    m_nSelectedMenu = e.mode;
    ChessGame* g = start();
    g->setResult(e.result);
    Node* popup = g->getChildByTag(kTagResult);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(g->m_bPopup);
    EXPECT_EQ(g->m_nGameCount, 1);
    const std::string dump = driver_->dump();
    EXPECT_NE(dump.find(kPicture[e.result]), std::string::npos);
    const bool online = e.mode == 0;
    EXPECT_EQ(dump.find("game/us/save.png") != std::string::npos, !online);
    EXPECT_EQ(dump.find("game/share.png") != std::string::npos, !online);
    EXPECT_EQ(dump.find("menu/ok.png") != std::string::npos, online);
    if (online) {
      EXPECT_EQ(labelIn(popup), "Would you like to play chess again?\n");
    }
    Director::getInstance()->replaceScene(Scene::create());
    driver_->frame();
  }
}

TEST_F(MenuTest, ResultCloseSaveAndShareInEveryMode) {
  struct Case {
    const char* name;
    int mode;
    bool save;
    SceneId expect;
    bool delayed;
    int recordNumber;
  };
  m_nTrophyCursor = 6;
  const Case kCases[] = {
      {"practice close", 3, false, SceneId::Title, true, 0},
      {"VS close", 2, false, SceneId::Title, true, 0},
      {"tournament close", 1, false, SceneId::Tournament, false, 0},
      {"practice save", 3, true, SceneId::Replay, false, 31},
      {"VS save", 2, true, SceneId::Replay, false, 30},
      {"tournament save", 1, true, SceneId::Replay, false, 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    setHostLog(hostLog_);
    m_nSelectedMenu = c.mode;
    m_nTournaState = 1;
    m_nTournaCurrent = 6;
    m_nSelectedStone = 0;
    m_nEnemyChar = 9;
    ChessGame* g = start();
    g->setResult(2);
    Node* popup = g->getChildByTag(kTagResult);
    tapInPopup(popup, kShare[0], kShare[1]);
    EXPECT_EQ(hostCalls("doShare"), 1);
    EXPECT_NE(g->getChildByTag(kTagResult), nullptr);  // the popup stays
    tapInPopup(popup, c.save ? kSave[0] : kResultClose[0], c.save ? kSave[1] : kResultClose[1]);
    // A switch at once has already taken the match down.
    if (c.delayed) {
      EXPECT_EQ(g->getChildByTag(kTagResult), nullptr);
      EXPECT_FALSE(Audio::getInstance()->isBackgroundMusicPlaying());
    }
    EXPECT_EQ(hostCalls("doFullAdView 40"), c.delayed ? 1 : 0);
    if (c.save) {
      EXPECT_EQ(m_nReplayOldScene, 6);
      EXPECT_EQ(m_nGiboTournament, c.recordNumber);
      EXPECT_EQ(m_nGiboUstone, m_uStone);
      EXPECT_EQ(m_nGiboEchar, 9);
    }
    driver_->frame();
    if (c.delayed) {
      EXPECT_EQ(game(), g);
      driver_->wait(0.6);
    }
    EXPECT_TRUE(showing(c.expect));
  }
}

// On the desktop the host saves the shared picture; the game's PGN lands
// beside it under the same name, and an outside reader gives back the very
// moves of the record, with the result the popup showed.
TEST_F(MenuTest, ShareWritesTheGameAsPgnBesideThePicture) {
  struct Case {
    const char* name;
    int mode;
    const char* moves;  // the player's, and in VS mode the other side's too
    const char* reply;  // the computer's
    bool onTime;        // the player's clock runs out after the moves
    const char* result;
  };
  const Case kCases[] = {
      {"VS mode, mated", 2, "f2f3 e7e5 g2g4 d8h4", nullptr, false, "0-1"},
      {"practice, lost on time", 3, "e2e4", "e7e5", true, "0-1"},
  };
  std::strcpy(m_cNickname, "Mira");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    setHostLog(hostLog_);
    m_nSelectedMenu = c.mode;
    ex_bInitGame = 1;
    s_replies = s_replyNext = 0;
    if (c.reply) {
      reply(c.reply, c.reply + 2);
      ChessGame::setSearch(scriptedSearch);
    }
    ChessGame* g = start();
    play(c.moves);
    if (c.reply) {
      ASSERT_TRUE(driver_->waitComputer());
    }
    if (c.onTime) {
      m_nGameTime = 0;
      m_nGameSecondTime = 2;
      driver_->wait(4.5);  // two ticks to zero, two seconds of the notice
    } else {
      ASSERT_TRUE(mChess.m_bCheckMate);
      driver_->tap(0, -300);  // past the checkmate notice
    }
    Node* popup = g->getChildByTag(kTagResult);
    ASSERT_NE(popup, nullptr);
    auto shown = [] {
      std::string b = to_fen(mChess, kWhite) + " " + std::to_string(mChess.m_nLastToY * 10 + mChess.m_nLastToX);
      for (const auto& row : MChess::m_dpan)
        for (const MStone& s : row) b += static_cast<char>('A' + s.m_nType);
      return b;
    };
    const std::string board = shown();
    tapInPopup(popup, kShare[0], kShare[1]);
    EXPECT_EQ(hostCalls("doShare"), 1);
    EXPECT_EQ(shown(), board);  // the board on screen is untouched

    const std::string picture = saveShareScreenshot();  // as the desktop host answers doShare
    ASSERT_FALSE(picture.empty());
    ASSERT_EQ(picture.substr(picture.size() - 4), ".png");
    const std::string pgn = picture.substr(0, picture.size() - 4) + ".pgn";
    std::ifstream in(pgn);
    ASSERT_TRUE(in) << pgn;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[White \"Mira\"]\n[Black \"" + strCharId(m_nEnemyChar) + "\"]"), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find(std::string("[Result \"") + c.result + "\"]"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("ran out of time") != std::string::npos, c.onTime) << text.str();

    const std::string back = (dir_ / "lalg.pgn").string(), err = (dir_ / "pgn-extract.err").string();
    const std::string command = std::string(VELLUMOR_PGN_EXTRACT) + " -s --nobadresults -Wlalg -o '" + back + "' '" +
                                pgn + "' 2>'" + err + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream errIn(err), backIn(back);
    std::stringstream complaints, lalg;
    complaints << errIn.rdbuf();
    lalg << backIn.rdbuf();
    EXPECT_EQ(complaints.str(), "");
    std::vector<std::string> read, recorded;
    bool inComment = false;
    std::istringstream lines(lalg.str());
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == '[') continue;
      std::istringstream words(line);
      for (std::string w; words >> w;) {
        if (w[0] == '{') inComment = true;
        const bool skip = inComment || std::isdigit(static_cast<unsigned char>(w[0])) || w == "*";
        if (w.back() == '}') inComment = false;
        if (skip) continue;
        while (w.back() == '+' || w.back() == '#') w.pop_back();
        read.push_back(w);
      }
    }
    // Built in a char buffer: GCC 12 at -O2 misreads chained string temporaries here (-Wrestrict).
    auto square = [](char* at, int row, int col) {
      at[0] = static_cast<char>('a' + col);
      at[1] = static_cast<char>('0' + 8 - row);
    };
    for (int i = 0; i < R_GN; ++i) {
      char move[5] = {};
      square(move, R_GY[i] % 10, R_GX[i] % 10);
      square(move + 2, R_GY[i] / 10, R_GX[i] / 10);
      recorded.push_back(move);
    }
    EXPECT_EQ(read, recorded) << lalg.str();
    EXPECT_EQ(R_GN, static_cast<int>(std::strlen(c.moves) + 1) / 5 + (c.reply ? 1 : 0));

    ChessGame::setSearch(nullptr);
    Director::getInstance()->replaceScene(Scene::create());
    driver_->frame();
    std::filesystem::remove(pgn);
  }
}

TEST_F(MenuTest, ResultStatisticsOfAWinALossAndADraw) {
  struct Case {
    const char* name;
    int result, entries, taken, lost;  // taken: opponent's pieces; lost: the player's
    int allTaken, quickWin, allLost;
  };
  const Case kCases[] = {
      {"quick win, 40 entries", 1, 40, 3, 0, 0, 1, 0},
      {"win with 41 entries", 1, 41, 3, 0, 0, 0, 0},
      {"win taking all fifteen", 1, 90, 15, 15, 1, 0, 0},
      {"loss with all fifteen lost", 2, 30, 15, 15, 0, 0, 1},
      {"draw with all fifteen lost", 3, 30, 0, 15, 0, 0, 1},
      {"loss with fourteen lost", 2, 30, 0, 14, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ChessGame* g = start();
    R_GN = c.entries;
    // Spread over the five kinds; the king never counts.
    auto fill = [](int colour, int n) {
      for (int k = 0; k < n; ++k) ++m_aCatched[colour + kQueen + k % 5];
      ++m_aCatched[colour + kKing];
    };
    fill(m_eStone, c.taken);
    fill(m_uStone, c.lost);
    g->setResult(c.result);
    EXPECT_EQ(g->m_bAllTaken, c.allTaken);
    EXPECT_EQ(g->m_bQuickWin, c.quickWin);
    EXPECT_EQ(g->m_bAllLost, c.allLost);
    Director::getInstance()->replaceScene(Scene::create());
    driver_->frame();
  }
}

TEST_F(MenuTest, OnlineBackLeavesWhileWaitingAndAnswersTheNetworkPopup) {
  m_nSelectedMenu = 0;
  ex_nMyPiece = 0;
  ChessGame* g = start();
  g->m_pWaitLabel->setVisible(true);
  driver_->back();
  EXPECT_EQ(hostCalls("doMutlPlayEnd"), 1);
  EXPECT_EQ(hostCalls("doFullAdView 40"), 1);
  driver_->wait(0.6);
  EXPECT_TRUE(showing(SceneId::Title));

  g = start();
  g->setDisErrPopup(true);
  Node* popup = g->getChildByTag(kTagNetwork);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(labelIn(popup), "The Network is unstable");
  driver_->back();
  EXPECT_EQ(g->getChildByTag(kTagNetwork), nullptr);
  EXPECT_TRUE(g->m_pWaitLabel->isVisible());
  EXPECT_EQ(hostCalls("doMutlPlayEnd"), 2);
  driver_->wait(0.6);
  EXPECT_TRUE(showing(SceneId::Title));
}

TEST_F(MenuTest, OnlineGiveUpDuringAGameReportsALossWithTheTakenPieces) {
  m_nSelectedMenu = 0;
  ex_nMyPiece = 0;
  ex_nUserLose = 4;
  ChessGame* g = start();
  g->m_bNetGame = 1;
  m_aCatched[kBlack + kKnight] = 2;  // taken by this player
  m_aCatched[kWhite + kPawn] = 3;
  giveUp();
  EXPECT_EQ(ex_nUserLose, 5);
  EXPECT_FALSE(g->m_bNetGame);
  // Losses, then the knights of the opponent's colour this player took.
  EXPECT_EQ(hostCalls("doMutiPlayResult 0 5 0 0 2 0 0 0 0 0 0 0 0 0 0 0"), 1);
  EXPECT_EQ(hostCalls("doMutlPlayEnd"), 1);
  driver_->wait(0.6);
  EXPECT_TRUE(showing(SceneId::Title));
}

TEST_F(MenuTest, ScreenshotsOfTheResultInEnglishAndKorean) {
  const char* const kNames[4] = {"", "won", "lost", "drawn"};
  for (int country : {0, 1}) {
    m_nCountry = country;
    for (int result = 1; result <= 3; ++result) {
      ChessGame* g = start();
      g->setResult(result);
      shot(std::string("result-") + kNames[result] + (country ? "-ko" : "-en"));
      Director::getInstance()->replaceScene(Scene::create());
      driver_->frame();
    }
  }
  // The online question, and a refusal in Japanese.
  m_nCountry = 1;
  m_nSelectedMenu = 0;
  start()->setResult(1);
  shot("result-online-ko");
  Director::getInstance()->replaceScene(Scene::create());
  driver_->frame();
  m_nSelectedMenu = 3;
  m_nCountry = 2;
  start()->setNotPopup(0);
  shot("refusal-ja");
  Director::getInstance()->replaceScene(Scene::create());
  driver_->frame();
  m_nCountry = 1;
  m_nRing = 3000;
  ChessGame* g = start();
  tapMenu();
  shot("menu-ko");
  driver_->back();
  tapItems();
  ASSERT_NE(g->getChildByTag(kTagItems), nullptr);
  EXPECT_EQ(labelIn(g->getChildByTag(kTagItems)), "-1000 링");
  shot("items-ko");
  m_nCountry = 0;
}

}  // namespace

// A match left while its mate notice is still up leaves nothing behind: the
// next match's first tap is a move, not the old result.
TEST_F(MenuTest, AMatchLeftOnItsMateNoticeLeavesTheNextMatchPlayable) {
  struct Case {
    const char* name;
    int mode;
  };
  const Case kCases[] = {{"VS mode", 2}, {"practice", 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    m_nSelectedMenu = c.mode;
    ex_bInitGame = 1;
    s_replies = s_replyNext = 0;
    if (c.mode == 3) {
      reply("e7", "e5");
      reply("d8", "h4");
      ChessGame::setSearch(scriptedSearch);
      start();
      move("f2", "f3");
      ASSERT_TRUE(driver_->waitComputer());
      move("g2", "g4");
      ASSERT_TRUE(driver_->waitComputer());
    } else {
      start();
      play("f2f3 e7e5 g2g4 d8h4");
    }
    ASSERT_TRUE(mChess.m_bCheckMate);
    ASSERT_NE(game()->getChildByTag(kTagCheckMate), nullptr);
    // The menu's button is blocked under the notice; going to the background
    // (which posts this) is not.
    NotificationCenter::getInstance()->postNotification("gameinmenu");
    ASSERT_NE(menuPopup(), nullptr);
    tapInPopup(menuPopup(), kGiveUp[0], kGiveUp[1]);
    tapInPopup(giveUpQuestion(), kGiveUpYes[0], kGiveUpYes[1]);
    driver_->wait(0.6);
    ASSERT_TRUE(showing(SceneId::Title));

    ex_bInitGame = 1;
    ChessGame* g = start();
    tap(sq("e2"));
    EXPECT_EQ(g->getChildByTag(kTagResult), nullptr);
    EXPECT_FALSE(mChess.m_bCheckMate);
    EXPECT_TRUE(m_bSelected);
    tap(sq("e4"));
    EXPECT_EQ(R_GN, 1);
    EXPECT_EQ(mChess.get_type(sq("e2").row, sq("e2").col), kEmpty);
    EXPECT_NE(mChess.get_type(sq("e4").row, sq("e4").col), kEmpty);
    EXPECT_EQ(g->getChildByTag(kTagResult), nullptr);
  }
}
