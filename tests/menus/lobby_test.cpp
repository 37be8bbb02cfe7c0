// The career screens: the lobby's carousel, Start and the draw; the bracket
// at each stage of a tournament; the practice setup.
#include <algorithm>
#include <set>

#include "core/roster.h"
#include "core/screen.h"

#include "match/tournament.h"
#include "menus/practice.h"
#include "menus/tournament.h"
#include "menus/tournament_data.h"
#include "menus/wait_room.h"
#include "menus_fixture.h"

using namespace vp;

namespace {

// The tests write the bracket globals by hand and then open a screen, because the screens are
// built from those globals. Slots 0 to 7 hold the quarter-finalists, 8 to 11 the semi-finalists,
// 12 and 13 the finalists and 14 the champion. The profile made in SetUp plays as id 5, so a 5 in
// a slot is the player. The pointers from lobby() and bracket() belong to the screen now open, so
// they have to be fetched again after another open().
class LobbyTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    giveProfile(5, "Ada");
  }
  WaitRoom* lobby() { return screen<WaitRoom>(); }
  Tournament* bracket() { return screen<Tournament>(); }
  // A swipe across the carousel's band, then the slide.
  void swipe(float fromX, float toX, float y = 40) {
    driver_->drag(fromX, y, toX, y);
    // The carousel drops touches while it slides, so without this wait a second swipe in a row
    // would be lost.
    driver_->wait(0.5);
  }
  // Measured from the screen centre, so 0 is the chosen tournament and negative values lie to its
  // left.
  float boxX(int t) { return lobby()->m_pBoxes[t]->getPositionX() - driver_->centre().x; }
  // Counts direct children only, by exact file name; a sprite nested deeper is not seen.
  static int countChildren(Node* n, const std::string& file) {
    int k = 0;
    for (Node* c : n->getChildren())
      if (auto* s = dynamic_cast<Sprite*>(c); s && s->getFile() == file) ++k;
    return k;
  }
  int countLayer(const std::string& file) { return countChildren(layer(), file); }
  // A card's labels (the bracket's player and opponent boxes).
  static std::vector<std::string> labels(Node* n) {
    // Kept in child order: callers read the first entry as the card's name or the champion's prize
    // line.
    std::vector<std::string> v;
    for (Node* c : n->getChildren())
      if (auto* l = dynamic_cast<Label*>(c)) v.push_back(l->getString());
    return v;
  }
  // Finds a sprite by file and by offset from the screen centre, since the bracket's lines share
  // their files and differ only in place; null when none stands there.
  Sprite* spriteAt(const std::string& file, float dx, float dy) {
    for (Node* c : layer()->getChildren())
      if (auto* s = dynamic_cast<Sprite*>(c);
          s && s->getFile() == file && s->getPosition() - driver_->centre() == Vec2(dx, dy))
        return s;
    return nullptr;
  }
  // A tournament under way at index t, the player in slot `mine` of the quarter-finals.
  static void running(int t, int mine) {
    const int others[] = {1, 2, 3, 4, 6, 7, 8};
    // k moves on only when an opponent is placed, so the seven others fill the slots around the
    // player. With mine = 3 the slots read 1, 2, 3, 5, 4, 6, 7, 8.
    for (int s = 0, k = 0; s < 8; ++s) m_nTournaPlayer[s] = s == mine ? 5 : others[k++];
    // Zero marks a round not decided yet.
    for (int s = 8; s < 15; ++s) m_nTournaPlayer[s] = 0;
    m_nTournaCurrent = t;
    m_nTournaState = 1;
  }
};

TEST_F(LobbyTest, AFreshProfileSeesTheJuniorTournamentsOpen) {
  open(SceneId::WaitRoom);
  WaitRoom* w = lobby();
  for (int t = 0; t < 20; ++t) {
    // A box carries either the lock or its trophy, never both. The trophy files count from 1, so
    // tournament 0 shows trophy1.
    EXPECT_EQ(countChildren(w->m_pBoxes[t], "wait/lock.png"), t < 5 ? 0 : 1) << t;
    EXPECT_EQ(countChildren(w->m_pBoxes[t], "wait/trophy" + std::to_string(t + 1) + ".png"), t < 5 ? 1 : 0) << t;
    EXPECT_EQ(tournamentStartEnabled(t), t < 5) << t;
  }
  EXPECT_TRUE(w->m_pStartItem->isEnabled());
  EXPECT_EQ(w->m_pTitleLabel->getString(), "Exchange Club tournament");
  EXPECT_EQ(w->m_pLevelLabel->getString(), "Junior");
  EXPECT_EQ(w->m_pEloLabel->getString(), "0");
  EXPECT_EQ(w->m_pPrizeLabel->getString(), "10 Ring");
  // Five boxes show: the centre at full size, the neighbours smaller.
  const float xs[] = {0, 170, 324, -170, -324};
  const float scales[] = {1.0f, 0.9f, 0.8f, 0.9f, 0.8f};
  // The three arrays run in parallel. The ring of 20 closes at the ends, so the neighbours to the
  // left of box 0 are 19 and 18.
  const int boxes[] = {0, 1, 2, 19, 18};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(boxX(boxes[i]), xs[i]);
    EXPECT_FLOAT_EQ(w->m_pBoxes[boxes[i]]->getScale(), scales[i]);
  }
  // Boxes away from the centre five are scaled to nothing.
  EXPECT_FLOAT_EQ(w->m_pBoxes[10]->getScale(), 0.0f);
}

TEST_F(LobbyTest, TheCarouselWrapsBothWaysAndIgnoresShortOrStraySwipes) {
  m_nTrophyCursor = 19;
  m_nCharElo[5] = 2300;
  m_nChampionNum[19] = 5;
  m_nChampionNum[0] = 7;  // more than five still shows five
  open(SceneId::WaitRoom);
  WaitRoom* w = lobby();
  EXPECT_EQ(countChildren(w->m_pBoxes[19], "wait/star.png"), 5);
  EXPECT_EQ(countChildren(w->m_pBoxes[0], "wait/star.png"), 5);
  EXPECT_EQ(countChildren(w->m_pBoxes[1], "wait/star.png"), 0);
  EXPECT_EQ(w->m_pTitleLabel->getString(), "Vellumor Finals");
  shot("lobby-stars");
  // Right to left: the next tournament slides in.
  driver_->drag(150, 40, -150, 40);
  // The cursor changes as soon as the finger lifts, before the slide is over: 19 + 1 wraps to 0.
  EXPECT_EQ(m_nTrophyCursor, 0);
  EXPECT_TRUE(w->m_bSliding);
  // Touches are ignored while it slides.
  driver_->drag(150, 40, -150, 40);
  driver_->wait(0.5);
  EXPECT_FALSE(w->m_bSliding);
  // Had the second drag counted, the cursor would be at 1.
  EXPECT_EQ(m_nTrophyCursor, 0);
  EXPECT_FLOAT_EQ(boxX(0), 0);
  EXPECT_FLOAT_EQ(w->m_pBoxes[0]->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(boxX(19), -170);
  EXPECT_EQ(w->m_pTitleLabel->getString(), "Exchange Club tournament");
  swipe(-150, 150);
  EXPECT_EQ(m_nTrophyCursor, 19);
  EXPECT_FLOAT_EQ(boxX(19), 0);
  EXPECT_FLOAT_EQ(boxX(0), 170);
  // A fifth of the width or less, or outside the band: nothing.
  swipe(64, -64);
  // These two are long enough to turn the carousel, as at height 40, so only their height can be
  // what rejects them.
  swipe(150, -150, 300);
  swipe(150, -150, -120);
  EXPECT_EQ(m_nTrophyCursor, 19);
  EXPECT_FLOAT_EQ(boxX(19), 0);
}

TEST_F(LobbyTest, StartOnlyContinuesTheRunningTournament) {
  running(2, 3);
  m_nTrophyCursor = 0;
  open(SceneId::WaitRoom);
  WaitRoom* w = lobby();
  // The lobby opens on the running tournament, whatever the cursor was before.
  EXPECT_EQ(m_nTrophyCursor, 2);
  EXPECT_EQ(countChildren(w->m_pBoxes[2], "wait/ing.png"), 1);
  EXPECT_EQ(countChildren(w->m_pBoxes[1], "wait/ing.png"), 0);
  EXPECT_TRUE(w->m_pStartItem->isEnabled());
  // On to tournament 3, which this rating opens.
  swipe(150, -150);
  EXPECT_FALSE(w->m_pStartItem->isEnabled());  // unlocked, but another one runs
  driver_->tap(0, -332);
  EXPECT_EQ(showing(), "WaitRoom");
  // From 3 over 4 to 5, the first tournament this rating does not open.
  swipe(150, -150);
  swipe(150, -150);
  EXPECT_EQ(m_nTrophyCursor, 5);
  EXPECT_FALSE(w->m_pStartItem->isEnabled());  // locked
  shot("lobby-locked");
  // Three steps back, from 5 to the running tournament 2.
  swipe(-150, 150);
  swipe(-150, 150);
  swipe(-150, 150);
  EXPECT_TRUE(w->m_pStartItem->isEnabled());
  // Continued, not drawn again.
  const std::vector<int> before(m_nTournaPlayer, m_nTournaPlayer + 15);
  driver_->tap(0, -332);
  EXPECT_EQ(showing(), "Tournament");
  EXPECT_EQ(std::vector<int>(m_nTournaPlayer, m_nTournaPlayer + 15), before);
  EXPECT_EQ(m_nTournaCurrent, 2);
}

TEST_F(LobbyTest, StartDrawsEightEntrantsWithThePlayerOnceAndSaves) {
  m_nTrophyCursor = 3;
  m_nTournaPlayer[14] = 9;  // the last tournament's bracket is cleared
  open(SceneId::WaitRoom);
  shot("lobby-unlocked");
  driver_->tap(0, -332);
  EXPECT_EQ(showing(), "Tournament");
  EXPECT_EQ(m_nTournaState, 1);
  EXPECT_EQ(m_nTournaCurrent, 3);
  // Reads the profile back from disk, so the checks below see what Start saved and not what it
  // left in memory.
  reload();
  EXPECT_EQ(m_nTournaState, 1);
  EXPECT_EQ(m_nTournaCurrent, 3);
  std::set<int> ids(m_nTournaPlayer, m_nTournaPlayer + 8);
  // Eight different ids in eight slots mean that nobody was drawn twice.
  EXPECT_EQ(ids.size(), 8u);
  EXPECT_EQ(std::count(m_nTournaPlayer, m_nTournaPlayer + 8, 5), 1);
  for (int s = 8; s < 15; ++s) EXPECT_EQ(m_nTournaPlayer[s], 0);
}

TEST_F(LobbyTest, TheDrawHasEveryoneOnceWhateverTheRandomNumbers) {
  // Static because a lambda used as a plain function pointer cannot capture; the loop below
  // changes the second that the random clock reports.
  static std::time_t seed;
  rnd_set_clock([] { return seed; });
  for (int me = 1; me <= 16; ++me)
    for (seed = 0; seed < 40; seed += 3) {
      m_nMyChar = me;
      WaitRoom::setTournamentPlayer();
      std::set<int> ids(m_nTournaPlayer, m_nTournaPlayer + 8);
      ASSERT_EQ(ids.size(), 8u) << me << " " << seed;
      ASSERT_EQ(std::count(m_nTournaPlayer, m_nTournaPlayer + 8, me), 1) << me << " " << seed;
      // The set alone would accept a 0, which stands for an empty slot.
      for (int s = 0; s < 8; ++s) ASSERT_TRUE(m_nTournaPlayer[s] >= 1 && m_nTournaPlayer[s] <= 16);
    }
}

TEST_F(LobbyTest, BackWaitsHalfASecondAndIgnoresEverythingMeanwhile) {
  open(SceneId::WaitRoom);
  driver_->back();
  EXPECT_EQ(hostCallCount("doFullAdView"), 1);
  driver_->tap(0, -332);  // Start
  // A second Back during the wait must not ask the host for another full-screen ad; the count at
  // the end is still 1.
  driver_->back();
  driver_->wait(0.4);
  EXPECT_EQ(showing(), "WaitRoom");
  driver_->wait(0.2);
  EXPECT_EQ(showing(), "Title");
  // Start was tapped during the wait; had it worked, a draw would have set the state to 1.
  EXPECT_EQ(m_nTournaState, 0);
  EXPECT_EQ(hostCallCount("doFullAdView"), 1);
}

TEST_F(LobbyTest, RingsFromTheHostShowAtTheNextTickAndTheShopReturnsHere) {
  open(SceneId::WaitRoom);
  EXPECT_EQ(mRingNum->getString(), "3000");
  doneFreeCharge(250);
  // The label is refreshed by a tick and not by the host's call, so the test waits a little over a
  // second.
  driver_->wait(1.1);
  EXPECT_EQ(mRingNum->getString(), std::to_string(m_nRing));
  // Shows that the rings really changed; otherwise the label check above would pass with nothing
  // done.
  EXPECT_NE(m_nRing, 3000);
  EXPECT_FALSE(m_bChangeRing.load());
  driver_->tap(230, -296);
  EXPECT_EQ(showing(), "ChessShop");
  EXPECT_EQ(m_nShopOldScene, 1);
}

TEST_F(LobbyTest, LeavingGivesUpTheRingLabelSoNoLaterRefreshWritesIntoIt) {
  open(SceneId::WaitRoom);
  ASSERT_NE(mRingNum, nullptr);
  open(SceneId::Title);
  driver_->wait(0.1);
  // The global points at a label owned by the lobby's scene, so it has to be cleared when that
  // scene goes. The call below then has to accept a null label.
  EXPECT_EQ(mRingNum, nullptr);
  setRingNum();  // would write into the freed label under the address sanitizer
}

TEST_F(LobbyTest, TheFrameLabelsSpeakThePlayersLanguage) {
  // Indexed by m_nCountry: English, Korean, Japanese. Japanese players see the English tournament
  // title, while the level and the prize are translated.
  const char* names[] = {"Exchange Club tournament", "클럽 교류 친선 대회", "Exchange Club tournament"};
  const char* levels[] = {"Junior", "주니어", "ジュニア"};
  const char* prizes[] = {"10 Ring", "10 링", "10 リング"};
  for (int lang = 0; lang < 3; ++lang) {
    m_nCountry = lang;
    open(SceneId::WaitRoom);
    EXPECT_EQ(lobby()->m_pTitleLabel->getString(), names[lang]);
    EXPECT_EQ(lobby()->m_pLevelLabel->getString(), levels[lang]);
    EXPECT_EQ(lobby()->m_pPrizeLabel->getString(), prizes[lang]);
    // The font has to hold a glyph for every character of the title, or the text would show gaps.
    EXPECT_EQ(lobby()->m_pTitleLabel->missingGlyphCount(), 0);
    shot("lobby-" + std::to_string(lang));
  }
  // A language outside 0 to 2 gives an empty text instead of reading past the tables.
  EXPECT_EQ(strTournamentTitle(3, 0), "");
  EXPECT_EQ(strTournamentLevel(-1, 0), "");
  EXPECT_EQ(strTournamentLevel(0, 19), "Pro");
  EXPECT_EQ(strTournamentTitle(2, 19), "Vellumor Finals");
}

// ---- the bracket ----

TEST_F(LobbyTest, RightAfterStartTheOpponentIsTheQuarterFinalPartner) {
  running(0, 3);
  m_nTrophyCursor = 0;
  open(SceneId::Tournament);
  Tournament* t = bracket();
  // Slots pair up as 0-1, 2-3 and so on, so slot 3 meets slot 2, here id 3.
  EXPECT_EQ(m_nEnemyChar, m_nTournaPlayer[2]);
  for (int s = 8; s < 15; ++s)
    EXPECT_EQ(static_cast<Sprite*>(t->getChildByTag(100 + s))->getFile(), "photo/p0.png") << s;
  for (const char* line : {"tournament/line3_1.png", "tournament/line2_1.png", "tournament/line1_1.png"})
    EXPECT_EQ(countLayer(line), 0);
  EXPECT_TRUE(t->m_pPlayItem->isVisible());
  EXPECT_TRUE(t->m_pGiveupItem->isVisible());
  EXPECT_EQ(effectCount("snd/win.ogg"), 0);
  shot("bracket-start");
  standInMatch();
  driver_->tap(0, -338);
  EXPECT_EQ(showing(), "ChessGame");
  EXPECT_EQ(ex_bInitGame, 1);
}

TEST_F(LobbyTest, AfterAWonQuarterFinalTheWinLinesAndTheSemiFinalOpponent) {
  running(0, 3);
  // The player (slot 3) and the winners of the other pairs.
  m_nTournaPlayer[8] = m_nTournaPlayer[0];
  // A winner from slot s moves to 8 + s / 2, so slot 3 goes to 9 and its next opponent stands in
  // slot 8.
  m_nTournaPlayer[9] = 5;
  m_nTournaPlayer[10] = m_nTournaPlayer[5];
  m_nTournaPlayer[11] = m_nTournaPlayer[6];
  m_nTournaState = 2;
  open(SceneId::Tournament);
  EXPECT_EQ(m_nEnemyChar, m_nTournaPlayer[8]);
  // One line for each decided pair, and none yet for the semi-finals.
  EXPECT_EQ(countLayer("tournament/line3_1.png"), 4);
  EXPECT_EQ(countLayer("tournament/line2_1.png"), 0);
  Sprite* left = spriteAt("tournament/line3_1.png", -257, 50);
  Sprite* right = spriteAt("tournament/line3_1.png", -228 + 160, 50);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  // The line is drawn for a winner on the left and mirrored for one on the right: slot 0 won the
  // first pair, slot 3 the second.
  EXPECT_FALSE(left->isFlippedX());
  EXPECT_TRUE(right->isFlippedX());
  EXPECT_EQ(labels(spriteAt("tournament/info.png", 168, -182)).front(), strCharId(m_nEnemyChar));
  shot("bracket-won-quarter");
}

TEST_F(LobbyTest, AfterALostSemiFinalTheBracketIsCompleteAndOnlyBackIsLeft) {
  running(0, 3);
  const int semiWinner = m_nTournaPlayer[0];
  m_nTournaPlayer[8] = semiWinner;
  m_nTournaPlayer[9] = 5;
  m_nTournaPlayer[10] = m_nTournaPlayer[4];
  m_nTournaPlayer[11] = m_nTournaPlayer[7];
  m_nTournaPlayer[12] = semiWinner;  // beat the player
  m_nTournaPlayer[13] = m_nTournaPlayer[11];
  m_nTournaPlayer[14] = m_nTournaPlayer[13];
  m_nTournaState = 0;
  // State 0 with current 20 is a tournament that is over with nothing left to pay.
  m_nTournaCurrent = 20;
  open(SceneId::Tournament);
  Tournament* t = bracket();
  // No round is running, so the opponent comes from the bracket: the player got as far as slot 9,
  // and slot 8 holds the one who won that match.
  EXPECT_EQ(m_nEnemyChar, semiWinner);
  EXPECT_FALSE(t->m_pPlayItem->isVisible());
  EXPECT_FALSE(t->m_pGiveupItem->isVisible());
  EXPECT_EQ(t->m_pChampion, nullptr);
  EXPECT_EQ(countLayer("tournament/line3_1.png"), 4);
  EXPECT_EQ(countLayer("tournament/line2_1.png"), 2);
  ASSERT_NE(spriteAt("tournament/line1_1.png", 73, 330), nullptr);
  // Mirrored because the final went to slot 13, the right-hand finalist.
  EXPECT_TRUE(spriteAt("tournament/line1_1.png", 73, 330)->isFlippedX());
  EXPECT_EQ(labels(spriteAt("tournament/info.png", 168, -182)).front(), strCharId(semiWinner));
  EXPECT_EQ(m_nRing, 3000);
  shot("bracket-lost");
  // Only Back works, and the key does the same.
  driver_->tap(0, -338);
  EXPECT_EQ(showing(), "Tournament");
  driver_->back();
  EXPECT_EQ(showing(), "WaitRoom");
}

TEST_F(LobbyTest, AWonFinalPaysThePrizeOnceAndShowsTheChampion) {
  running(4, 0);
  m_nTournaPlayer[8] = 5;
  m_nTournaPlayer[9] = m_nTournaPlayer[2];
  m_nTournaPlayer[10] = m_nTournaPlayer[4];
  m_nTournaPlayer[11] = m_nTournaPlayer[6];
  m_nTournaPlayer[12] = 5;
  m_nTournaPlayer[13] = m_nTournaPlayer[10];
  m_nTournaPlayer[14] = 5;
  m_nTournaState = 0;  // as the won final leaves it: still current until paid
  m_nTrophyCursor = 0;
  // A value from outside this bracket, to show below that a finished final leaves it alone.
  m_nEnemyChar = 11;
  const int before = m_nRing;
  for (int lang = 0; lang < 3; ++lang) {
    m_nCountry = lang;
    open(SceneId::Tournament);
    // The first opening pays 30 rings and sets current to 20; the next two find 20 and pay
    // nothing, but still have to show the champion.
    EXPECT_EQ(m_nRing, before + 30) << "built " << lang + 1 << " times";
    EXPECT_EQ(m_nTournaCurrent, 20);
    shot("bracket-champion-" + std::to_string(lang));
  }
  Tournament* t = bracket();
  // The sound goes with the payment and not with the display, so three openings play it once.
  EXPECT_EQ(effectCount("snd/win.ogg"), 1);
  ASSERT_NE(t->m_pChampion, nullptr);
  // Trophy 5 is tournament 4. Current was already 20 when this screen was built, so the trophy
  // cannot be taken from there.
  EXPECT_EQ(countChildren(t->m_pChampion, "wait/trophy5.png"), 1);
  EXPECT_EQ(labels(t->m_pChampion).front(), "賞金30リングゲット!");
  // No opponent: portrait 0 and no name.
  Sprite* theirs = spriteAt("tournament/info.png", 168, -182);
  EXPECT_TRUE(labels(theirs).empty());
  EXPECT_EQ(countChildren(theirs, "photo/p0.png"), 1);
  EXPECT_EQ(m_nEnemyChar, 11);
  reload();
  EXPECT_EQ(m_nRing, before + 30);
  // The lobby's next Start draws a new tournament: no more prize.
  m_nTrophyCursor = 0;
  open(SceneId::WaitRoom);
  driver_->tap(0, -332);
  EXPECT_EQ(showing(), "Tournament");
  EXPECT_EQ(m_nTournaState, 1);
  EXPECT_EQ(m_nRing, before + 30);
}

// The game ends after the final's result and before the bracket: the prize
// is still owed at the next launch, and the lobby's Start pays it.
TEST_F(LobbyTest, APrizeWonJustBeforeTheGameEndedIsPaidAfterTheRestart) {
  running(9, 0);
  m_nTournaPlayer[8] = 5;
  m_nTournaPlayer[9] = m_nTournaPlayer[2];
  m_nTournaPlayer[10] = m_nTournaPlayer[4];
  m_nTournaPlayer[11] = m_nTournaPlayer[6];
  m_nTournaPlayer[12] = 5;
  m_nTournaPlayer[13] = m_nTournaPlayer[10];
  m_nTournaState = 3;
  m_nCharElo[5] = 1500;
  m_nTrophyCursor = 9;
  const int before = m_nRing;
  // Puts the player in slot 14 and the state at 0, but leaves current at 9, which is how the
  // unpaid prize is remembered in the profile.
  tournament::setTournamentResult(1);  // saves
  reload();                            // the cursor is not saved
  ASSERT_EQ(m_nTrophyCursor, 0);
  open(SceneId::WaitRoom);
  // The cursor follows current even though the state is 0; otherwise the player would not be led
  // back to the prize.
  EXPECT_EQ(m_nTrophyCursor, 9);
  // Start must open the old bracket here. A new draw would clear slot 14, and the prize with it.
  driver_->tap(0, -332);
  EXPECT_EQ(showing(), "Tournament");
  EXPECT_EQ(m_nRing, before + tournamentPrize(9));
  EXPECT_NE(bracket()->m_pChampion, nullptr);
  EXPECT_EQ(m_nTournaCurrent, 20);
  reload();
  EXPECT_EQ(m_nRing, before + tournamentPrize(9));
  // and only once
  open(SceneId::WaitRoom);
  driver_->tap(0, -332);
  // With the prize paid and current at 20, the same button draws a new tournament.
  EXPECT_EQ(m_nTournaState, 1);
  EXPECT_EQ(m_nRing, before + tournamentPrize(9));
}

TEST_F(LobbyTest, GivingUpEndsTheTournamentButKeepsTheRatings) {
  running(1, 6);
  m_nCharElo[5] = 1234;
  open(SceneId::Tournament);
  driver_->tap(236, 438);
  Tournament* t = bracket();
  ASSERT_TRUE(t->m_bPopup);
  shot("giveup");
  // The other buttons and Back wait.
  driver_->back();
  driver_->tap(0, -338);
  EXPECT_EQ(showing(), "Tournament");
  driver_->tap(230, 200);  // close
  EXPECT_FALSE(t->m_bPopup);
  EXPECT_EQ(m_nTournaState, 1);
  driver_->tap(236, 438);
  driver_->tap(0, -160);  // OK
  EXPECT_EQ(showing(), "WaitRoom");
  reload();
  EXPECT_EQ(m_nTournaState, 0);
  EXPECT_EQ(m_nTournaCurrent, 20);
  // Giving up empties the bracket, unlike a defeat, which leaves it complete for viewing.
  for (int s = 0; s < 15; ++s) EXPECT_EQ(m_nTournaPlayer[s], 0);
  EXPECT_EQ(m_nCharElo[5], 1234);
}

// ---- practice ----

TEST_F(LobbyTest, PracticeChoosesADifficultyAndASideByTouch) {
  m_nSelectedStone = 1;  // as a tournament match left it
  m_nPracticeDiff = 2;
  open(SceneId::Practice);
  Practice* p = screen<Practice>();
  // The button images are cut from one sheet, so the top of the texture rectangle tells which is
  // shown: 110 for the chosen difficulty, 0 for the others.
  auto shown = [&](int i) {
    return static_cast<MenuItemSprite*>(p->m_pDiffItems[i])->getNormalImage()->getTextureRect().origin.y;
  };
  EXPECT_FLOAT_EQ(shown(2), 110);
  // A child's position counts from its parent's left edge; taking off half the width gives the
  // offset from the middle, where the two sides stand at 179 and -66.
  EXPECT_FLOAT_EQ(p->m_pCheck->getPositionX() - p->m_pCheck->getParent()->getContentSize().width / 2, 179);
  shot("practice");
  // Difficulty buttons at panel offsets (-224 + 112 i, +75); the panel is 70 above the centre.
  driver_->tap(-224 + 112 * 4, 145);
  EXPECT_EQ(m_nPracticeDiff, 4);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(shown(i), i == 4 ? 110 : 0) << i;
  driver_->tap(-224 + 112 * 4, 145);
  EXPECT_EQ(m_nPracticeDiff, 4);
  // Tapping the difficulty already chosen still plays the sound, unlike the side below.
  EXPECT_EQ(effectCount("snd/select.ogg"), 2);
  // The side already chosen: no sound, nothing moves.
  driver_->tap(179 + 30, -62 - 30);
  EXPECT_EQ(effectCount("snd/select.ogg"), 2);
  // Begun on one side, ended on the other: the side where it ends.
  driver_->drag(179, -62, -66, -62);
  EXPECT_EQ(m_nSelectedStone, 0);
  EXPECT_EQ(effectCount("snd/select.ogg"), 3);
  // The touch area reaches 34 units from the middle of the side: 35 misses, while 34 on both axes,
  // the very corner, still counts.
  driver_->tap(179 + 35, -62);  // just outside
  EXPECT_EQ(m_nSelectedStone, 0);
  driver_->tap(179 + 34, -62 + 34);
  EXPECT_EQ(m_nSelectedStone, 1);
  standInMatch();
  driver_->tap(0, -230);
  EXPECT_EQ(showing(), "ChessGame");
  EXPECT_EQ(ex_bInitGame, 1);
  open(SceneId::Practice);
  driver_->back();
  EXPECT_EQ(showing(), "Title");
  // The choice outlives the screen, so the next practice starts from it.
  EXPECT_EQ(m_nPracticeDiff, 4);
}

}  // namespace
