// The title: the grid and where it leads, the popups, the daily reward, the
// host's messages and the Back key.
#include <functional>
#include <thread>

#include "bridge/game_thread.h"
#include "bridge/host_callbacks.h"
#include "core/launch.h"
#include "menus/title.h"
#include "menus_fixture.h"

using namespace vp;

namespace {

// Grid entries as design points from the centre.
constexpr float kOnline[] = {-200, 194}, kTourna[] = {0, 194}, kVs[] = {200, 194}, kPractice[] = {-200, 9},
                kRecords[] = {0, 9}, kSettings[] = {-200, -176}, kMore[] = {0, -326}, kServices[] = {200, -176},
                kHelp[] = {0, -176};

std::tm g_day{};
std::tm today() { return g_day; }

class TitleTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    g_day = std::tm{};
    g_day.tm_year = 126;
    g_day.tm_mon = 11;
    g_day.tm_mday = 24;
    setLocalTimeSource(today);
  }
  void TearDown() override {
    setLocalTimeSource(nullptr);
    MenusTest::TearDown();
  }
  Title* title() { return screen<Title>(); }
  void tap(const float* at) { driver_->tap(at[0], at[1]); }
  // A button of an open popup by its tag (searching the popup's menus).
  Node* popupButton(int popupTag, int itemTag) {
    Node* popup = title()->getChildByTag(popupTag);
    if (!popup) return nullptr;
    std::vector<Node*> todo{popup};
    while (!todo.empty()) {
      Node* n = todo.back();
      todo.pop_back();
      for (Node* c : n->getChildren()) {
        if (dynamic_cast<MenuItem*>(c) && c->getTag() == itemTag) return c;
        todo.push_back(c);
      }
    }
    return nullptr;
  }
  // Every button of an open popup, in the order they were added.
  std::vector<Node*> popupItems(int popupTag) {
    std::vector<Node*> out;
    std::function<void(Node*)> walk = [&](Node* n) {
      for (Node* c : n->getChildren()) {
        if (dynamic_cast<MenuItem*>(c)) out.push_back(c);
        else walk(c);
      }
    };
    if (Node* popup = title()->getChildByTag(popupTag)) walk(popup);
    return out;
  }
  // The launch's data steps as a start of the game on g_day would run them.
  void launch() {
    initGlobals();
    launchDataSteps(dir_.string() + "/");
  }
};

TEST_F(TitleTest, TheFirstStartOfADayGivesOneRingOnceByOkOrBack) {
  launch();
  ASSERT_TRUE(m_bDayCheck);
  open(SceneId::Title);
  ASSERT_NE(title()->getChildByTag(Title::kAttend), nullptr);
  EXPECT_TRUE(title()->m_bPopup);
  shot("attendance");
  // The grid waits under the popup.
  tap(kTourna);
  EXPECT_EQ(showing(), "Title");
  ASSERT_EQ(popupItems(Title::kAttend).size(), 1u);
  tapNode(popupItems(Title::kAttend)[0]);
  EXPECT_EQ(m_nRing, 3001);
  EXPECT_EQ(title()->getChildByTag(Title::kAttend), nullptr);
  EXPECT_FALSE(m_bDayCheck);
  EXPECT_EQ(effectCount("snd/select.ogg"), 1);
  // Shown again in the same run: no second reward.
  open(SceneId::Title);
  EXPECT_EQ(title()->getChildByTag(Title::kAttend), nullptr);

  // The ring was saved; a second start the same day offers nothing.
  launch();
  EXPECT_EQ(m_nRing, 3001);
  EXPECT_FALSE(m_bDayCheck);
  open(SceneId::Title);
  EXPECT_EQ(title()->getChildByTag(Title::kAttend), nullptr);

  // The next day Back takes the reward the same way, and only once.
  g_day.tm_mday = 25;
  launch();
  open(SceneId::Title);
  driver_->back();
  EXPECT_EQ(m_nRing, 3002);
  EXPECT_EQ(title()->getChildByTag(Title::kAttend), nullptr);
  driver_->back();
  EXPECT_NE(title()->getChildByTag(Title::kQuit), nullptr);
  EXPECT_EQ(m_nRing, 3002);
  reload();
  EXPECT_EQ(m_nRing, 3002);
}

TEST_F(TitleTest, TheGridIsLaidOutWithTheSignInButtonOverTheServicesEntry) {
  open(SceneId::Title);
  EXPECT_EQ(m_nSelectedMenu, 0);
  EXPECT_EQ(ex_bIsGameScene, 0);
  ASSERT_EQ(title()->m_pMenus.size(), 10u);
  const int tags[] = {0, 1, 2, 3, 4, 6, 7, 8, 8, 9};
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(title()->m_pMenus[i]->getChildren().front()->getTag(), tags[i]) << i;
  EXPECT_TRUE(title()->m_pSignIn->isVisible());
  EXPECT_EQ(title()->m_pSignIn->getWorldPosition() - driver_->centre(), Vec2(200, -176));
  EXPECT_GE(hostCallCount("doAdView"), 1);
  EXPECT_GE(hostCallCount("doViewBanner"), 1);
  for (int lang : {0, 1, 2}) {
    m_nCountry = lang;
    open(SceneId::Title);
    shot("title-" + std::to_string(lang));
  }
  // Signed in before the title was built: the services entry shows.
  ex_nGooPlay = 1;
  open(SceneId::Title);
  EXPECT_FALSE(title()->m_pSignIn->isVisible());
}

struct Entry {
  const char* name;
  const float* at;
  int mode;
  unsigned char* shown;
  const char* withProfile;
};

TEST_F(TitleTest, EachModeShowsTheInvitationOnceThenGoesOnThroughProfileCreation) {
  standInMatch();
  const Entry entries[] = {{"tournament", kTourna, 1, &m_bGoogleView1, "WaitRoom"},
      {"vs", kVs, 2, &m_bGoogleView2, "ChessGame"}, {"practice", kPractice, 3, &m_bGoogleView3, "Practice"}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    m_nMyChar = 0;
    m_cNickname[0] = 0;
    open(SceneId::Title);
    tap(e.at);
    // Signed out: the invitation only, remembered on disk.
    ASSERT_NE(title()->getChildByTag(Title::kWithGoogle), nullptr);
    EXPECT_EQ(*e.shown, 1);
    if (e.mode == 1) shot("invitation");
    // "Later" goes on as the entry would have: no profile yet, so profile creation.
    tapNode(popupButton(Title::kWithGoogle, 1));
    EXPECT_EQ(showing(), "CreateId");
    EXPECT_EQ(m_nSelectedMenu, e.mode);
    reload();
    EXPECT_EQ(*e.shown, 1);

    // The second time, with a profile, straight into the mode.
    giveProfile();
    open(SceneId::Title);
    m_nEnemyChar = 0;
    tap(e.at);
    EXPECT_EQ(showing(), e.withProfile);
    EXPECT_EQ(m_nSelectedMenu, e.mode);
    if (e.mode != 1) {
      EXPECT_GE(m_nEnemyChar, 1);
      EXPECT_LE(m_nEnemyChar, 16);
    }
  }
  // Signed in, the invitation never shows.
  resetGlobals();
  giveProfile();
  ex_nGooPlay = 1;
  open(SceneId::Title);
  tap(kTourna);
  EXPECT_EQ(showing(), "WaitRoom");
  EXPECT_EQ(m_bGoogleView1, 0);
}

TEST_F(TitleTest, SignInFromTheInvitationKeepsTheTitle) {
  open(SceneId::Title);
  tap(kVs);
  tapNode(popupButton(Title::kWithGoogle, 0));
  EXPECT_EQ(showing(), "Title");
  EXPECT_FALSE(title()->m_bPopup);
  EXPECT_EQ(hostCallCount("doGooPlayLogIn"), 1);
  EXPECT_TRUE(title()->m_pMenus[0]->isEnabled());
}

TEST_F(TitleTest, OtherEntriesSetTheirReturnAndLeave) {
  struct Case {
    const float* at;
    const char* scene;
    int* ret;
  } cases[] = {{kRecords, "Replay", &m_nReplayOldScene}, {kSettings, "Setting", &m_nSettingOldState},
      {kHelp, "Help", &m_nHelpOldState}};
  for (const Case& c : cases) {
    *c.ret = 6;
    open(SceneId::Title);
    tap(c.at);
    EXPECT_EQ(showing(), c.scene);
    EXPECT_EQ(*c.ret, 0) << c.scene;
  }
  open(SceneId::Title);
  tap(kMore);
  EXPECT_EQ(showing(), "Title");
  EXPECT_EQ(hostCallCount("doHome"), 1);
  // A scene this build lacks leaves the title as it was.
  registerSceneFactory(SceneId::Help, nullptr);
  tap(kHelp);
  EXPECT_EQ(showing(), "Title");
  EXPECT_FALSE(title()->m_bLeave);
}

TEST_F(TitleTest, SignedOutTheOnlineEntriesAskToSignIn) {
  open(SceneId::Title);
  for (const float* at : {kOnline, kServices}) {
    tap(at);
    ASSERT_NE(title()->getChildByTag(Title::kGooLogin), nullptr);
    shot("signin-" + std::to_string(m_nSelectedMenu));
    // The close button; nothing asked of the host.
    ASSERT_EQ(popupItems(Title::kGooLogin).size(), 2u);
    tapNode(popupItems(Title::kGooLogin)[1]);
    EXPECT_EQ(title()->getChildByTag(Title::kGooLogin), nullptr);
  }
  EXPECT_EQ(hostCallCount("doMultiPlayRoomEnter"), 0);
  tap(kOnline);
  tapNode(popupItems(Title::kGooLogin)[0]);
  EXPECT_EQ(hostCallCount("doGooPlayLogIn"), 1);
  EXPECT_FALSE(title()->m_bPopup);
}

TEST_F(TitleTest, TheServicesMenuCallsTheHost) {
  const char* calls[] = {"doMultiPlayRoomEnter", "doLeaderboards", "doAchievement", "doSelectPlayers",
      "doInvitationInbox", "doGooPlayLogOut"};
  ex_nGooPlay = 1;
  for (int tag = 0; tag <= 6; ++tag) {
    open(SceneId::Title);
    tap(kServices);
    ASSERT_NE(title()->getChildByTag(Title::kGooMenu), nullptr);
    if (tag == 0) shot("services");
    EXPECT_EQ(m_nSelectedMenu, 8);
    tapNode(popupButton(Title::kGooMenu, tag));
    EXPECT_EQ(title()->getChildByTag(Title::kGooMenu), nullptr) << tag;
    EXPECT_EQ(m_nSelectedMenu, 0);
    if (tag < 6) {
      EXPECT_EQ(hostCallCount(calls[tag]), 1) << calls[tag];
    }
    EXPECT_EQ(title()->isWaiting(), tag == 0);
  }
}

TEST_F(TitleTest, BackLeavesWaitingAndTellsTheHostThenAsksToQuit) {
  ex_nGooPlay = 1;
  open(SceneId::Title);
  tap(kOnline);
  Title* t = title();
  EXPECT_TRUE(t->isWaiting());
  EXPECT_EQ(t->m_pBackground->getLocalZOrder(), 30);
  EXPECT_TRUE(t->m_pWaitLabel->isVisible());
  EXPECT_FALSE(t->m_pMenus[1]->isEnabled());
  EXPECT_EQ(hostCallCount("doMultiPlayRoomEnter"), 1);
  shot("waiting");
  driver_->back();
  EXPECT_FALSE(t->isWaiting());
  EXPECT_FALSE(t->m_pWaitLabel->isVisible());
  EXPECT_TRUE(t->m_pMenus[1]->isEnabled());
  EXPECT_EQ(hostCallCount("doMutlPlayEnd"), 1);
  EXPECT_EQ(t->getChildByTag(Title::kQuit), nullptr);
  driver_->back();
  EXPECT_NE(t->getChildByTag(Title::kQuit), nullptr);
  EXPECT_EQ(hostCallCount("doMiddleAdView"), 0);  // no advert location reported
}

// Messages that do not end the wait (sign-in news, unknown kinds, another
// 'w') leave the grid behind the waiting screen shut.
TEST_F(TitleTest, TheGridBehindTheWaitingScreenStaysShutWhateverTheHostSends) {
  ex_nGooPlay = 1;
  open(SceneId::Title);
  tap(kOnline);
  Title* t = title();
  ASSERT_TRUE(t->isWaiting());
  for (char kind : {'g', 'z', 'w'}) {
    hostMessage(kind, 1);
    driver_->wait(0.25);
    EXPECT_TRUE(t->isWaiting()) << kind;
    EXPECT_FALSE(t->m_pMenus[1]->isEnabled()) << kind;
    tap(kPractice);
    driver_->wait(0.6);
    EXPECT_EQ(showing(), "Title") << kind;
  }
  hostMessage('b');
  driver_->wait(0.25);
  EXPECT_TRUE(t->m_pMenus[1]->isEnabled());
}

TEST_F(TitleTest, HostMessagesWaitWhileAPopupIsOpenAndActWithinAFifthOfASecond) {
  standInMatch();
  open(SceneId::Title);
  driver_->back();
  ASSERT_NE(title()->getChildByTag(Title::kQuit), nullptr);
  hostMessage('c', 6);
  driver_->wait(1.0);
  EXPECT_EQ(showing(), "Title");
  EXPECT_TRUE(m_bGoogleMsgAck.load());
  // Closed by its button: the match opens at the next tick.
  tapNode(popupItems(Title::kQuit).at(0));
  EXPECT_EQ(title()->getChildByTag(Title::kQuit), nullptr);
  driver_->wait(0.2);
  EXPECT_EQ(showing(), "ChessGame");
  EXPECT_EQ(ex_nMyPiece, 6);
  EXPECT_EQ(ex_bInitGame, 1);
  EXPECT_FALSE(m_bGoogleMsgAck.load());
  EXPECT_EQ(hostCallCount("doBroadCastStart"), 1);
}

// The colour comes from the host: only white or black opens a match, and
// the title keeps waiting for a good one.
TEST_F(TitleTest, AMatchStartsOnlyForWhiteOrBlack) {
  standInMatch();
  open(SceneId::Title);
  hostMessage('w');
  driver_->wait(0.25);
  for (int colour : {3, -1, 10, 127, -128}) {
    hostMessage('c', static_cast<signed char>(colour));
    driver_->wait(0.25);
    EXPECT_EQ(showing(), "Title") << colour;
    EXPECT_TRUE(title()->isWaiting()) << colour;
  }
  EXPECT_EQ(hostCallCount("doBroadCastStart"), 0);
  EXPECT_EQ(ex_nMyPiece, 0);
  hostMessage('c', 6);
  driver_->wait(0.25);
  EXPECT_EQ(showing(), "ChessGame");
  EXPECT_EQ(ex_nMyPiece, 6);
  EXPECT_EQ(hostCallCount("doBroadCastStart"), 1);
}

// The host's thread sends sign-in changes without waiting for the title:
// they reach it on the game's thread, one per tick, in the order sent, and
// the button ends as the last one says (ThreadSanitizer watches the rest).
TEST_F(TitleTest, MessagesFromAHostThreadReachTheTitleInOrder) {
  markGameThread();
  Director::getInstance()->setFrameStartHook(runHandedOverWork);
  resetHostMessages();
  open(SceneId::Title);
  Title* t = title();
  std::thread host([] {
    for (int i = 0; i < 9; ++i) hostMessage('g', static_cast<signed char>(i % 2));
  });
  host.join();
  auto waiting = [] { return m_bGoogleMsgAck.load(); };
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(driver_->waitUntil(waiting, 0.5)) << i;
    EXPECT_EQ(ex_cGooMsg[1], i % 2) << i;
    ASSERT_TRUE(driver_->waitUntil([&] { return !waiting(); }, 0.5)) << i;  // taken by the title's tick
  }
  EXPECT_FALSE(driver_->waitUntil(waiting, 0.5));
  EXPECT_EQ(ex_nGooPlay, 0);
  EXPECT_TRUE(t->m_pSignIn->isVisible());
  Director::getInstance()->setFrameStartHook(nullptr);
}

TEST_F(TitleTest, WaitSignInAndBackMessages) {
  open(SceneId::Title);
  Title* t = title();
  hostMessage('w');
  driver_->wait(0.25);
  EXPECT_TRUE(t->isWaiting());
  hostMessage('b');
  driver_->wait(0.25);
  EXPECT_FALSE(t->isWaiting());
  // 'g' carries the sign-in state.
  hostMessage('g', 1);
  driver_->wait(0.25);
  EXPECT_FALSE(t->m_pSignIn->isVisible());
  hostMessage('g', 0);
  driver_->wait(0.25);
  EXPECT_TRUE(t->m_pSignIn->isVisible());
  // Unknown kinds are taken and do nothing; a return from the background is cleared.
  hostMessage('z');
  ex_bCall = 1;
  driver_->wait(0.25);
  EXPECT_FALSE(m_bGoogleMsgAck.load());
  EXPECT_EQ(ex_bCall, 0);
  EXPECT_EQ(showing(), "Title");
}

TEST_F(TitleTest, TheQuitPopupOffersMoreGamesAndEndsTheGame) {
  for (int lang : {0, 1, 2}) {
    m_nCountry = lang;
    open(SceneId::Title);
    driver_->back();
    shot("quit-" + std::to_string(lang));
  }
  ASSERT_EQ(popupItems(Title::kQuit).size(), 3u);
  // More: the host's page, the popup stays.
  tapNode(popupItems(Title::kQuit)[2]);
  EXPECT_EQ(hostCallCount("doHome"), 1);
  EXPECT_NE(title()->getChildByTag(Title::kQuit), nullptr);
  // Back with the popup open closes it; OK ends the game.
  driver_->back();
  EXPECT_EQ(title()->getChildByTag(Title::kQuit), nullptr);
  driver_->back();
  tapNode(popupItems(Title::kQuit).at(1));
  EXPECT_TRUE(Director::getInstance()->isEnding());
}

}  // namespace
