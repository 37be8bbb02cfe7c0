// The title's offer of the match the last run left unfinished: in each
// language, carried on into the match, left as an abandoned match is, or
// put aside with Back.
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "board/board_geometry.h"
#include "core/career.h"
#include "core/roster.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/match_snapshot.h"
#include "menus/title.h"
#include "menus_fixture.h"

using namespace vp;

namespace {

using Bytes = std::vector<unsigned char>;

std::atomic<bool> s_hold{false};
void heldSearch(int difficulty) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (s_hold && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  mChess.play_ai(difficulty);
}

// The engine's position, read while the search is held at its start.
SnapshotPosition positionShown() {
  SnapshotPosition p{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const int t = MChess::m_dpan[r][c].m_nType;
      p.board[8 * r + c] = static_cast<std::uint8_t>(is_piece(t) ? t : kEmpty);
    }
  for (int i = 0; i < 6; ++i) p.castle[i] = mChess.m_bCastle[i] ? 1 : 0;
  p.passRow = static_cast<std::int8_t>(mChess.m_nPassY);
  p.passCol = static_cast<std::int8_t>(mChess.m_nPassX);
  p.lastFromRow = static_cast<std::int8_t>(mChess.m_nLastFromY);
  p.lastFromCol = static_cast<std::int8_t>(mChess.m_nLastFromX);
  p.lastToRow = static_cast<std::int8_t>(mChess.m_nLastToY);
  p.lastToCol = static_cast<std::int8_t>(mChess.m_nLastToX);
  p.bottomTaken = static_cast<std::uint8_t>(mChess.m_nBottomCatch);
  p.topTaken = static_cast<std::uint8_t>(mChess.m_nTopCatch);
  p.checkMate = mChess.m_bCheckMate ? 1 : 0;
  p.staleMate = mChess.m_bStaleMate ? 1 : 0;
  return p;
}

class KeptMatchOfferTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    Title::s_bKeptMatchAside = false;
    giveProfile(5);
    m_nTournaCurrent = 2;
    m_nTournaState = kStageSemiFinal;
  }
  void TearDown() override {
    Title::s_bKeptMatchAside = false;
    clearSnapshot(g_leftMatch);
    MenusTest::TearDown();
  }

  // A tournament match one move in, the computer to move, as a run that
  // died left it; then the globals as the next run starts.
  MatchSnapshot leaveMatch() {
    m_nSelectedMenu = kModeTournament;
    m_nEnemyChar = 9;
    ex_bInitGame = 1;
    open(SceneId::ChessGame);
    for (int row : {6, 4}) driver_->tap(squareX(4), 267.0f - 74.0f * row);  // e2e4
    EXPECT_EQ(R_GN, 1);
    open(SceneId::Logo);
    MatchSnapshot s{};
    EXPECT_EQ(readKeptMatch(&s), KeptMatch::Found);
    EXPECT_EQ(s.turn, 2);
    const int tournament = m_nTournaCurrent, stage = m_nTournaState;
    resetGlobals();
    giveProfile(5);
    m_nTournaCurrent = tournament;
    m_nTournaState = stage;
    return s;
  }
  Title* title() { return screen<Title>(); }
  Node* button(int tag) {
    Node* popup = title() ? title()->getChildByTag(Title::kKeptMatch) : nullptr;
    std::vector<Node*> todo{popup};
    while (popup && !todo.empty()) {
      Node* n = todo.back();
      todo.pop_back();
      for (Node* c : n->getChildren()) {
        if (dynamic_cast<MenuItem*>(c) && c->getTag() == tag) return c;
        todo.push_back(c);
      }
    }
    return nullptr;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    std::vector<Node*> todo{title()->getChildByTag(Title::kKeptMatch)};
    while (!todo.empty() && todo.back()) {
      Node* n = todo.back();
      todo.pop_back();
      if (auto* l = dynamic_cast<Label*>(n)) out.push_back(l->getString());
      for (Node* c : n->getChildren()) todo.push_back(c);
    }
    return out;
  }
};

TEST_F(KeptMatchOfferTest, TheOfferSaysWhichMatchInEachLanguage) {
  leaveMatch();
  const char* const kWords[] = {"continue", "이어서", "続き"};
  const char* const kMode[] = {"Tournament", "토너먼트", "トーナメント"};
  for (int country = 0; country < 3; ++country) {
    SCOPED_TRACE(country);
    m_nCountry = country;
    open(SceneId::Title);
    ASSERT_NE(title()->getChildByTag(Title::kKeptMatch), nullptr);
    EXPECT_TRUE(title()->m_bPopup);
    bool asked = false, named = false;
    for (const std::string& t : texts()) {
      asked = asked || t.find(kWords[country]) != std::string::npos;
      named = named || (t.find(kMode[country]) != std::string::npos && t.find(strCharId(9)) != std::string::npos);
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(named);
    EXPECT_NE(button(Title::kKeptContinue), nullptr);
    EXPECT_NE(button(Title::kKeptLeave), nullptr);
    shot(std::string("kept-match-") + "uskrjp"[2 * country] + "uskrjp"[2 * country + 1]);
    // The grid under it takes no tap.
    driver_->tap(200, 194);
    EXPECT_EQ(showing(), "Title");
  }
}

TEST_F(KeptMatchOfferTest, ContinueCarriesOnWithTheComputerThinking) {
  const MatchSnapshot left = leaveMatch();
  open(SceneId::Title);
  // The search is held until the position is taken as the computer was asked it.
  ChessGame::setSearch(heldSearch);
  s_hold = true;
  tapNode(button(Title::kKeptContinue));
  driver_->frame();
  ASSERT_EQ(showing(), "ChessGame");
  MatchSnapshot now{};
  now.position = positionShown();
  s_hold = false;
  ChessGame::setSearch(nullptr);
  EXPECT_EQ(matchMode(), kModeTournament);
  EXPECT_EQ(m_nEnemyChar, 9);
  EXPECT_EQ(m_nTrophyCursor, 2);
  EXPECT_TRUE(ChessGame::computerThinking());
  // The search may have played on the board; it is dropped, and the match
  // is the one that was left with the position the computer was asked about.
  while (ChessGame::workerBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(std::memcmp(&now.position, &left.position, sizeof left.position), 0) << "taken before the search";
  MatchSnapshot all = captureMatch();
  all.position = left.position;  // the search has played on the board since, not yet shown
  EXPECT_EQ(std::memcmp(&all, &left, sizeof all), 0);
  open(SceneId::Logo);
}

TEST_F(KeptMatchOfferTest, LeaveItIsAnAbandonedMatchAndBackPutsTheQuestionAside) {
  leaveMatch();
  const Bytes before = [this] {
    std::ifstream in(keptMatchPath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  // Back: nothing decided; the match waits for the next run.
  m_bDayCheck = 1;
  open(SceneId::Title);
  driver_->back();
  EXPECT_EQ(title()->getChildByTag(Title::kKeptMatch), nullptr);
  EXPECT_NE(title()->getChildByTag(Title::kAttend), nullptr);  // the day's reward, held back till now
  EXPECT_TRUE(std::filesystem::exists(keptMatchPath()));
  open(SceneId::Title);
  EXPECT_EQ(title()->getChildByTag(Title::kKeptMatch), nullptr);
  EXPECT_EQ(matchMode(), kModeOnline);

  // The next run: left, the file goes and the round is played again from the bracket.
  Title::s_bKeptMatchAside = false;
  m_bDayCheck = 0;
  open(SceneId::Title);
  ASSERT_NE(button(Title::kKeptLeave), nullptr);
  tapNode(button(Title::kKeptLeave));
  EXPECT_EQ(title()->getChildByTag(Title::kKeptMatch), nullptr);
  EXPECT_FALSE(title()->m_bPopup);
  EXPECT_FALSE(std::filesystem::exists(keptMatchPath()));
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(m_nTournaCurrent, 2);
  EXPECT_EQ(m_nTournaState, kStageSemiFinal);
  open(SceneId::Title);
  EXPECT_EQ(title()->getChildByTag(Title::kKeptMatch), nullptr);
  // The grid works again: the tournament entry leads to the lobby.
  m_bGoogleView1 = 1;
  driver_->tap(0, 194);
  driver_->frame();
  EXPECT_EQ(showing(), "WaitRoom");
}

}  // namespace
