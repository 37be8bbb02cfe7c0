// The record list: buying notes, saving a finished game into one, opening
// one in the viewer, and where Back leads.
#include <fstream>
#include <iterator>

#include "bridge/host_callbacks.h"
#include "records/play_gibo.h"
#include "records/replay.h"
#include "records/viewer_request.h"
#include "records_fixture.h"

namespace {

float noteY(int i) { return 307.0f - 123.0f * i; }

class ReplayTest : public RecordsTest {
protected:
  Replay* openList(int oldScene = 0) {
    m_nReplayOldScene = oldScene;
    open(SceneId::Replay);
    return layer<Replay>();
  }
  void tapBuy(int place) { tap(0, noteY(place)); }
  void tapNoteButton(int i) { tap(172, noteY(i) + 8); }
  void tapOk() { tap(0, -160); }
  void tapClose() { tap(230, 200); }
  float buyY(Replay* r) { return r->m_pBuyMenu->getPositionY() - driver_->centre().y; }
  std::vector<unsigned char> file(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ReplayTest, ANewProfilesFirstNoteCostsFiveThousandRings) {
  m_nRing = 3001;
  Replay* r = openList();
  ASSERT_NE(r, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(r->m_pNote[i]->isVisible()) << i;
  EXPECT_TRUE(r->m_pBuyMenu->isVisible());
  EXPECT_FLOAT_EQ(buyY(r), noteY(0));
  EXPECT_EQ(r->m_pRingLabel->getString(), "3001");

  // 3001 rings: the not-enough popup, which holds Back and the buy button.
  tapBuy(0);
  EXPECT_EQ(countEffects("snd/buy.ogg"), 1);
  ASSERT_NE(r->getChildByTag(Replay::kTagNotPopup), nullptr);
  EXPECT_EQ(r->getChildByTag(Replay::kTagBuyPopup), nullptr);
  back();
  tapBuy(0);
  EXPECT_EQ(layer<Replay>(), r);
  EXPECT_EQ(countEffects("snd/buy.ogg"), 1);
  shot("not-enough-us");
  tapClose();
  EXPECT_EQ(r->getChildByTag(Replay::kTagNotPopup), nullptr);
  EXPECT_EQ(m_nRing, 3001);
  EXPECT_EQ(m_nGiboSlot, 0);

  // Exactly the price: the buy popup; its close button buys nothing.
  m_nRing = 5000;
  tapBuy(0);
  ASSERT_NE(r->getChildByTag(Replay::kTagBuyPopup), nullptr);
  tapClose();
  EXPECT_EQ(r->getChildByTag(Replay::kTagBuyPopup), nullptr);
  EXPECT_EQ(m_nGiboSlot, 0);
  tapBuy(0);
  tapOk();
  EXPECT_EQ(r->getChildByTag(Replay::kTagBuyPopup), nullptr);
  EXPECT_EQ(m_nRing, 0);
  EXPECT_EQ(m_nGiboSlot, 1);
  EXPECT_EQ(r->m_pRingLabel->getString(), "0");
  EXPECT_TRUE(r->m_pNote[0]->isVisible());
  EXPECT_FALSE(r->m_pNote[1]->isVisible());
  EXPECT_FLOAT_EQ(buyY(r), noteY(1));
  // Saved: a new start reads the note and the balance back.
  initGlobals();
  setWritablePath(dir_.string());
  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_nGiboSlot, 1);
  EXPECT_EQ(m_nRing, 0);
}

TEST_F(ReplayTest, SixPurchasesHideTheBuyButton) {
  m_nRing = 31000;
  Replay* r = openList();
  for (int n = 0; n < 6; ++n) {
    tapBuy(n);
    tapOk();
    EXPECT_EQ(m_nGiboSlot, n + 1);
  }
  EXPECT_EQ(m_nRing, 1000);
  EXPECT_FALSE(r->m_pBuyMenu->isVisible());
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(r->m_pNote[i]->isVisible()) << i;
  // Where the button stood there is only the last note's play button.
  tapBuy(5);
  EXPECT_EQ(r->getChildByTag(Replay::kTagBuyPopup), nullptr);
  EXPECT_EQ(m_nRing, 1000);
}

TEST_F(ReplayTest, ARingGrantShowsWithinASecond) {
  m_nRing = 100;
  Replay* r = openList();
  doneFreeCharge(250);
  EXPECT_EQ(m_nRing, 350);
  driver_->wait(1.0);
  EXPECT_EQ(r->m_pRingLabel->getString(), "350");
  EXPECT_FALSE(m_bChangeRing.load());
}

TEST_F(ReplayTest, SavingAfterAMatchWritesTheSlotAndUpdatesItsNote) {
  m_nGiboSlot = 3;
  setRecord({{"e2e4", 12}, {"e7e5", 12}, {"g1f3", 12}});
  m_nGiboUstone = 6;
  m_nGiboTournament = 5;
  m_nGiboEchar = 7;
  Replay* r = openList(6);
  EXPECT_EQ(r->m_pDateLabel[2]->getString(), "00 / 00 / 00 : 00");
  EXPECT_EQ(r->m_pNameLabel[2]->getString(), "None");
  shot("save-us");

  tapNoteButton(2);
  EXPECT_EQ(layer<Replay>(), r);  // saving does not leave
  EXPECT_EQ(m_nReplayCursor, 2);
  EXPECT_EQ(r->m_pDateLabel[2]->getString(), "11 / 09 / 08 : 07");
  EXPECT_EQ(r->m_pNameLabel[2]->getString(), "Club Competitions");
  const auto slot = file("gthr.dat");
  ASSERT_EQ(slot.size(), 610u);
  EXPECT_EQ(slot[606], 3);
  EXPECT_EQ(static_cast<signed char>(slot[0]), R_GX[0]);
  const auto info = file("giboinfo.dat");
  ASSERT_EQ(info.size(), 48u);
  EXPECT_EQ(std::vector<unsigned char>(info.begin() + 8, info.begin() + 12), (std::vector<unsigned char>{11, 9, 8, 7}));
  // The first byte names the moves saved with the description.
  EXPECT_EQ(std::vector<unsigned char>(info.begin() + 33, info.begin() + 36), (std::vector<unsigned char>{6, 5, 7}));
  EXPECT_NE(info[32], 0);
  // The other notes are untouched.
  EXPECT_FALSE(std::filesystem::exists(path("gone.dat")));
}

TEST_F(ReplayTest, BackGoesToTheBracketOnlyAfterSavingATournamentGame) {
  struct Case {
    int oldScene, mode;
    SceneId expected;
  };
  const Case cases[] = {
      {6, 1, SceneId::Tournament},
      {6, 3, SceneId::Title},
      {6, 2, SceneId::Title},
      {0, 1, SceneId::Title},
  };
  for (const Case& c : cases) {
    m_nSelectedMenu = c.mode;
    openList(c.oldScene);
    back();
    EXPECT_TRUE(onScreen(c.expected)) << c.oldScene << " " << c.mode;
    // The on-screen button does the same.
    openList(c.oldScene);
    tap(-236, 438);
    EXPECT_TRUE(onScreen(c.expected)) << c.oldScene << " " << c.mode;
  }
}

TEST_F(ReplayTest, PlayOpensTheViewerAtTheStartOfTheSlotsGame) {
  m_nGiboSlot = 2;
  // Slot 1 holds a game the player had as black against character 9.
  setRecord({{"e2e4", 12}, {"c7c5", 12}});
  m_nGiboUstone = 6;
  m_nGiboTournament = 31;
  m_nGiboEchar = 9;
  set_gibo(1);
  R_GN = 0;
  R_GCUR = 5;
  m_nGiboUstone = 0;
  m_nGibo = 3;

  Replay* r = openList(0);
  EXPECT_EQ(r->m_pNameLabel[1]->getString(), "Practice Mode");
  shot("play-us");
  // An owned note never saved into does nothing.
  tapNoteButton(0);
  EXPECT_EQ(layer<Replay>(), r);
  EXPECT_EQ(countEffects("snd/select.ogg"), 1);

  tapNoteButton(1);
  EXPECT_EQ(layer<Replay>(), nullptr);
  EXPECT_EQ(std::string(vp::Director::getInstance()->getRunningScene()->getChildren().front()->className()),
      "PlayGibo");
  EXPECT_EQ(m_nReplayCursor, 1);
  EXPECT_EQ(m_nGiboUstone, 6);
  EXPECT_EQ(R_GCUR, -1);
  EXPECT_EQ(m_nGibo, 0);
  EXPECT_EQ(R_GN, 2);
  EXPECT_EQ(ex_bGiboUnreadable, 0);
}

// A slot described as saved whose file is gone or damaged opens the viewer
// on the starting position with a notice, never on the game in memory.
TEST_F(ReplayTest, PlayingAnUnreadableSlotDoesNotReplayTheGameInMemory) {
  const std::vector<std::function<void(const std::string&)>> spoil = {
      [](const std::string& p) { std::filesystem::remove(p); },
      [](const std::string& p) {
        // A move count beyond the record's 202 entries.
        std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(606);
        const char n[4] = {char(0x2c), 1, 0, 0};
        f.write(n, 4);
      },
  };
  for (std::size_t k = 0; k < spoil.size(); ++k) {
    m_nGiboSlot = 1;
    setRecord({{"d2d4", 12}});
    set_gibo(0);
    spoil[k](path("gone.dat"));
    // The game just played is still in memory.
    setRecord({{"e2e4", 12}, {"e7e5", 12}, {"d1h5", 12}});
    openList(0);
    tapNoteButton(0);
    ASSERT_EQ(layer<Replay>(), nullptr) << k;
    EXPECT_EQ(ex_bGiboUnreadable, 1) << k;
    EXPECT_EQ(R_GN, 0) << k;
    vp::Scene* viewer = vp::Director::getInstance()->getRunningScene();
    ASSERT_NE(viewer->getChildren().front()->getChildByTag(PlayGibo::kTagNotice), nullptr) << k;
    // To the end: still the starting position.
    tap(159, -350);
    EXPECT_EQ(R_GCUR, -1) << k;
    EXPECT_EQ(mChessTypeAt(sq("e2")), 5) << k;
    EXPECT_EQ(mChessTypeAt(sq("d2")), 5) << k;
  }
}

}  // namespace
