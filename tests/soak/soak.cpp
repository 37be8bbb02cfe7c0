// soak [--games N] [--seed S] [--max-plies P] [--search-delay MS] [--data-dir DIR] [--screenshots DIR]
//      [--records DIR] [--verbose]
//
// Whole games through the real scenes, many of them in one process: the
// title, profile creation, practice setup, the lobby and bracket, the match
// with its menu, items and result, help, settings, the shops and the record
// list. The player's side taps random legal moves, and the menu, the items,
// Back, background and foreground come at random moments. Every choice, the
// game's own random numbers included, follows the seed and the virtual clock:
// a seed plays the same games move for move, and the digest of every move
// played that the run prints says so.
// Practice, VS and tournament games take turns; practice cycles through
// every difficulty. A game that comes back from help, settings or the shop
// must be the game it left. At the end it prints the games and moves played
// and the resident memory after the first hundred games and at the end, and
// fails when the memory grew, a screen stopped answering, a game never ended
// or came back changed, or an image or sound was missing.
// With --records every finished game is also left in DIR/game-N as the record
// list would save it into the first slot: the slot file, the descriptions and
// the nickname, for the tools that read them.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/app_delegate.h"
#include "app/registry.h"
#include "board/board_geometry.h"
#include "core/clock.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/tags.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "tests/evening.h"
#include "tests/menus/career_player.h"

using namespace vp;

namespace {

struct Options {
  long games = 30;
  unsigned seed = 1;
  int maxPlies = 160;  // a game still going after this many entries is given up
  std::string dataDir;
  std::string shots;    // a screenshot of each of the first games' results goes here
  std::string records;  // every finished game's record goes here
  bool verbose = false;
  int searchDelayMs = 0;  // real time added to every search, as on a slower machine
};

std::atomic<int> g_searchDelayMs{0};
void slowSearch(int difficulty) {
  std::this_thread::sleep_for(std::chrono::milliseconds(g_searchDelayMs.load()));
  mChess.play_ai(difficulty);
}

struct Memory {
  long rssKb = 0, peakKb = 0, heapKb = 0;
};

// The process's resident memory now and at its highest, from the kernel.
Memory memoryNow() {
  Memory m;
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) m.rssKb = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) m.peakKb = std::atol(line.c_str() + 6);
  }
  m.heapKb = static_cast<long>(mallinfo2().uordblks / 1024);
  if (m.peakKb == 0) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    m.peakKb = u.ru_maxrss;
  }
  return m;
}

struct Button {
  MenuItemSprite* item;
  std::string image;
};

bool shownAndLive(const Node* n) {
  for (const Node* p = n; p; p = p->getParent()) {
    if (!p->isVisible()) return false;
    if (auto* m = dynamic_cast<const Menu*>(p); m && !m->isEnabled()) return false;
  }
  return true;
}

void collectButtons(Node* n, std::vector<Button>& out) {
  if (auto* item = dynamic_cast<MenuItemSprite*>(n)) {
    if (item->isEnabled() && shownAndLive(item) && item->getNormalImage())
      out.push_back({item, item->getNormalImage()->getFile()});
    return;
  }
  for (Node* k : n->getChildren()) collectButtons(k, out);
}

class Soak {
public:
  explicit Soak(const Options& o) : opt_(o), rng_(o.seed) {}

  int run();

private:
  enum Mode { kTournament = 1, kVs = 2, kPractice = 3 };

  // ---- looking ----
  static Node* layer() {
    Scene* s = Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
  }
  static std::string showing() {
    Node* l = layer();
    return l ? l->className() : "";
  }
  static ChessGame* match() { return dynamic_cast<ChessGame*>(layer()); }
  // Buttons of the running scene, or of the child with `tag` when given.
  static std::vector<Button> buttons(int tag = -1) {
    std::vector<Button> v;
    Node* l = layer();
    if (!l) return v;
    if (tag >= 0) {
      if (Node* p = l->getChildByTag(tag)) collectButtons(p, v);
    } else {
      collectButtons(l, v);
    }
    return v;
  }
  static Button* find(std::vector<Button>& v, const char* image) {
    for (Button& b : v)
      if (b.image.find(image) != std::string::npos) return &b;
    return nullptr;
  }

  // ---- acting ----
  void tapNode(Node* n) {
    const Vec2 at = n->getWorldPosition() - driver_->centre();
    driver_->tap(at.x, at.y);
  }
  bool tapButton(const char* image, int tag = -1) {
    std::vector<Button> v = buttons(tag);
    Button* b = find(v, image);
    if (!b) return false;
    tapNode(b->item);
    return true;
  }
  void tapAnyButton(int tag = -1) {
    std::vector<Button> v = buttons(tag);
    if (v.empty()) return;
    tapNode(v[pick(v.size())].item);
  }
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  void settle(double seconds = 0.6) { driver_->wait(seconds); }

  // ---- the screens ----
  bool step(Mode goal);
  void reseed();
  void onTitle(Mode goal);
  void onCreateId();
  void onPractice();
  void onLobby(Mode goal);
  void onBracket(Mode goal);
  void onSideScreen();
  // One move of the match, or one of the random interruptions.
  void onMatch();
  bool playRandomMove();
  void openMenu();
  void onMenuPopup();
  void onItemsPopup();
  void checkRebuilt();

  // Every move played, in order, as one number: the same seed must give the same.
  void digestMove(int entry) {
    for (const signed char b : {R_GX[entry], R_GY[entry], R_GS[entry]}) {
      digest_ ^= static_cast<unsigned char>(b);
      digest_ *= 0x100000001B3ull;  // FNV-1a
    }
  }

  void keepRecord();

  bool playOneGame(Mode goal);
  // What must hold between games: balances and the record in range, the
  // profile whole on disk, no scene objects piling up.
  void checkState() const;
  void report(const char* when) const;
  void fail(const std::string& why) const;

  Options opt_;
  std::mt19937 rng_;
  std::unique_ptr<AppDelegate> app_;
  std::unique_ptr<vp::Driver> driver_;

  // Where the game in progress stands.
  int gameResults_ = 0;       // result popups closed (one per finished game)
  bool gameStarted_ = false;  // a match of the current goal has been entered
  int lastRecord_ = 0;
  int pliesThisGame_ = 0;
  long matchSteps_ = 0;
  enum Ending { kMate, kStalemate, kGivenUp, kDraw, kTime, kEndings };
  int ending_ = -1;
  int nextDifficulty_ = 0;

  // The game as it was when the menu left it for help, settings or the shop.
  struct Left {
    bool pending = false;
    int turn = 0, record = 0;
    MStone board[8][8] = {};
  } left_;
  long rebuilds_ = 0, rebuildMismatches_ = 0;
  std::string lastShowing_;

  // Totals.
  long moves_ = 0, playerMoves_ = 0, games_[4] = {}, interruptions_ = 0, sideVisits_ = 0, backgrounds_ = 0;
  long endings_[kEndings] = {};
  long tournamentWins_ = 0;
  long undos_ = 0, restarts_ = 0, extraTimes_ = 0, saves_ = 0;
  Memory at100_{};
  unsigned long long digest_ = 0xCBF29CE484222325ull;
};

void Soak::fail(const std::string& why) const {
  std::fprintf(stderr, "soak: %s (scene %s, game %ld; the player's files are kept in %s)\n", why.c_str(),
      showing().c_str(), games_[1] + games_[2] + games_[3] + 1, app_ ? app_->dataDir().c_str() : "?");
  std::fprintf(stderr, "%s", driver_->dump().c_str());
  // Straight out: a worker waiting on its condition would hold up the
  // static destructors of a normal exit.
  std::fflush(nullptr);
  std::_Exit(1);
}

void Soak::report(const char* when) const {
  const Memory m = memoryNow();
  // The sanitizers' allocators do not report to mallinfo.
  const std::string heap = m.heapKb > 0 ? ", heap in use " + std::to_string(m.heapKb) + " kB" : "";
  std::printf(
      "%s: %ld games (%ld practice, %ld VS, %ld tournament), %ld moves (%ld tapped), "
      "RSS %ld kB, peak %ld kB%s\n",
      when, games_[1] + games_[2] + games_[3], games_[3], games_[2], games_[1], moves_, playerMoves_, m.rssKb, m.peakKb,
      heap.c_str());
  if (opt_.verbose)
    std::printf("  objects alive %ld, sounds logged %zu\n", liveRefCount(), Audio::getInstance()->log().size());
  std::fflush(stdout);
}

// ---- title and the way into a match ----

void Soak::onTitle(Mode goal) {
  Node* l = layer();
  if (l->getChildByTag(4)) {  // the daily reward
    if (!tapButton("attend/ok.png", 4)) driver_->back();
    return;
  }
  if (l->getChildByTag(3)) {  // the invitation to sign in
    if (!tapButton("withgoogle_later.png", 3)) driver_->back();
    return;
  }
  // Any other popup (the quit question, the sign-in): its close button.
  for (int tag : {0, 1, 2}) {
    if (l->getChildByTag(tag)) {
      if (!tapButton("game/popx.png", tag)) driver_->back();
      return;
    }
  }
  // Now and then a screen of the title's before the game.
  if (chance(0.05)) {
    static const char* const kSide[] = {"/menu5.png", "/menu7.png", "/help.png"};
    tapButton(kSide[pick(3)]);
    settle();
    return;
  }
  static const char* const kMode[] = {nullptr, "/menu2.png", "/menu3.png", "/menu4.png"};
  if (!tapButton(kMode[goal])) fail("no button for the mode on the title");
  settle();
}

void Soak::onCreateId() {
  driver_->tap(0, 13);  // the nickname field
  driver_->key("Soak" + std::to_string(pick(1000)));
  driver_->key("RETURN");
  for (int i = static_cast<int>(pick(4)); i > 0; --i) driver_->tap(136, 105);  // another portrait
  if (!tapButton("/set.png")) fail("no Set button");
  settle();
}

void Soak::onPractice() {
  // Every difficulty in turn, either side at random.
  std::vector<Button> v = buttons();
  char file[32];
  std::snprintf(file, sizeof file, "practice/num%d.png", nextDifficulty_ + 1);
  Button* diff = find(v, file);
  if (!diff) fail(std::string("no ") + file);
  tapNode(diff->item);
  nextDifficulty_ = (nextDifficulty_ + 1) % 5;
  if (chance(0.5)) driver_->tap(-66, -62);
  else driver_->tap(179, -62);
  if (!tapButton("/start.png")) fail("no Start in the practice setup");
  settle(0.1);
}

void Soak::onLobby(Mode goal) {
  if (goal != kTournament) {
    driver_->back();
    settle();
    return;
  }
  if (chance(0.05)) {  // the shop from the lobby
    tapButton("wait/shop.png");
    settle();
    return;
  }
  if (!tapButton("/start.png")) fail("no Start in the lobby");
  settle();
}

void Soak::onBracket(Mode goal) {
  Node* l = layer();
  // A popup (the give-up question, a finished tournament): its first way out.
  std::vector<Button> all = buttons();
  if (goal != kTournament) {
    driver_->back();
    settle();
    return;
  }
  if (tapButton("/play.png")) {
    settle();
    return;
  }
  // No match to play: a popup to close, or a finished tournament to leave.
  for (Node* k : l->getChildren()) {
    std::vector<Button> v;
    if (dynamic_cast<LayerColor*>(k)) collectButtons(k, v);
    if (!v.empty()) {
      if (Button* ok = find(v, "menu/ok.png")) tapNode(ok->item);
      else tapNode(v.front().item);
      settle();
      return;
    }
  }
  if (Button* giveUp = find(all, "/giveup.png")) {
    tapNode(giveUp->item);
    settle(0.2);
    tapButton("menu/ok.png");
    settle();
    return;
  }
  driver_->back();
  settle();
}

// Help, settings, the shops and the record list: a few random taps, then Back.
void Soak::onSideScreen() {
  ++sideVisits_;
  for (int i = static_cast<int>(pick(4)); i > 0; --i) {
    std::vector<Button> v = buttons();
    // Back is the last thing done here, not a random one.
    v.erase(
        std::remove_if(v.begin(), v.end(), [](const Button& b) { return b.image.find("back") != std::string::npos; }),
        v.end());
    if (v.empty()) break;
    tapNode(v[pick(v.size())].item);
    driver_->wait(0.1);
    if (showing() == "ChessGame" || showing() == "Title") return;
  }
  driver_->back();
  settle();
}

// ---- the match ----

bool Soak::playRandomMove() {
  struct Candidate {
    int fy, fx, ty, tx;
  };
  std::vector<Candidate> candidates;
  int rows[32], cols[32], arows[32], acols[32];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      if (mChess.get_color(y, x) != m_curstone) continue;
      const int n = mChess.find_alert(rows, cols, y, x, arows, acols);
      for (int i = 0; i < n; ++i) candidates.push_back({y, x, rows[i], cols[i]});
    }
  std::shuffle(candidates.begin(), candidates.end(), rng_);
  // In a tournament the player mostly plays well, so that brackets are won
  // and later rounds, prizes and harder tournaments come too.
  if (m_nSelectedMenu == kTournament && !chance(0.15)) {
    const career::Move m = career::choose(m_curstone, m_uStone);
    if (m.fy >= 0) candidates.insert(candidates.begin(), {m.fy, m.fx, m.ty, m.tx});
  }
  const int before = R_GN;
  for (const Candidate& c : candidates) {
    driver_->tap(squareX(c.fx), touchCentreY(c.fy));
    driver_->tap(squareX(c.tx), touchCentreY(c.ty));
    ChessGame* g = match();
    if (!g) return true;
    if (Node* promotion = g->getChildByTag(kTagPromotion)) {
      std::vector<Button> v;
      collectButtons(promotion, v);
      if (!v.empty()) tapNode(v[pick(v.size())].item);
    }
    if (R_GN != before || g->m_bPopup || mChess.m_bCheckMate || mChess.m_bStaleMate) {
      ++playerMoves_;
      return true;
    }
  }
  return false;
}

void Soak::openMenu() {
  if (chance(0.3) || !tapButton("/menu.png")) driver_->back();  // Back opens the menu as the button does
  settle(0.1);
}

void Soak::onMenuPopup() {
  const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
  std::vector<Button> v = buttons(kTagMenu);
  // The question before giving up: now and then no (Back), which leaves the menu as it was.
  if (Button* yes = find(v, "yes.png")) {
    if (pliesThisGame_ < opt_.maxPlies && r < 0.2) {
      driver_->back();
    } else {
      ending_ = kGivenUp;
      tapNode(yes->item);
    }
    settle();
    return;
  }
  const char* image = "game/popx.png";
  if (pliesThisGame_ >= opt_.maxPlies || r < 0.04) image = "menu1.png";
  else if (r < 0.12) image = "menu2.png";  // help
  else if (r < 0.20) image = "menu3.png";  // settings
  else if (r < 0.28) image = "wait/shop.png";
  Button* b = find(v, image);
  if (!b) b = find(v, "game/popx.png");
  if (!b) {
    driver_->back();
    return;
  }
  // Help, settings and the shop come back into this game rebuilt from its
  // record: what the board shows now is what it must show then.
  if (b->image.find("game/popx.png") == std::string::npos && b->image.find("menu1.png") == std::string::npos &&
      !ChessGame::computerThinking() && (m_bPtop || m_curturn == 1)) {
    left_.pending = true;
    left_.turn = m_curturn;
    left_.record = R_GN;
    std::memcpy(left_.board, MChess::m_dpan, sizeof left_.board);
  }
  tapNode(b->item);
  settle();
}

void Soak::checkRebuilt() {
  const Left was = left_;
  left_.pending = false;
  ++rebuilds_;
  std::string what;
  if (ChessGame::computerThinking() || m_curturn != was.turn) what = "the side to move";
  else if (std::memcmp(was.board, MChess::m_dpan, sizeof was.board) != 0) what = "the position";
  else if (R_GN != was.record) what = "the record";
  if (what.empty()) return;
  ++rebuildMismatches_;
  std::fprintf(stderr,
      "soak: back in the game after %d record entries, %s differs from what it left "
      "(mode %d, turn %d then %d, record now %d, computer thinking %d)\n",
      was.record, what.c_str(), m_nSelectedMenu, was.turn, m_curturn, R_GN, ChessGame::computerThinking());
  if (opt_.verbose) {
    for (int y = 0; y < 8; ++y) {
      std::string a, b;
      for (int x = 0; x < 8; ++x) {
        a += "KQRBNPkqrbnp."[was.board[y][x].m_nType];
        b += "KQRBNPkqrbnp."[MChess::m_dpan[y][x].m_nType];
      }
      std::fprintf(stderr, "  %s   %s\n", a.c_str(), b.c_str());
    }
  }
  // A full record cannot hold the moves after it: those games come back shorter.
  if (was.record < kGiboMaxMoves) fail("a game rebuilt from its record is not the game it left");
}

void Soak::onItemsPopup() {
  std::vector<Button> v = buttons(kTagItems);
  const std::size_t which = pick(4);
  static const char* const kItem[] = {"item1.png", "item2.png", "item3.png", "game/popx.png"};
  Button* b = find(v, kItem[which]);
  if (!b) {
    driver_->back();
    return;
  }
  if (which == 0) ++undos_;
  if (which == 1) ++restarts_;
  if (which == 2) ++extraTimes_;
  tapNode(b->item);
  settle(0.2);
}

void Soak::onMatch() {
  ChessGame* g = match();
  if (R_GN > lastRecord_) {
    moves_ += R_GN - lastRecord_;
    for (int i = std::max(lastRecord_, 0); i < R_GN && i < kGiboMaxMoves; ++i) digestMove(i);
  }
  lastRecord_ = R_GN;
  pliesThisGame_ = R_GN;
  // Undo and restart can keep a game going for ever: it is given up in the end.
  if (++matchSteps_ > 6 * opt_.maxPlies) pliesThisGame_ = opt_.maxPlies;
  if (g->m_pNextScene) {
    settle();
    return;
  }
  if (ChessGame::computerThinking() && !g->m_bPopup && !g->getChildByTag(kTagMenu)) {
    // Now and then the player does not wait for the computer: the menu
    // (and from it help, settings, the shop) or the home button while it thinks.
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (r < 0.04) {
      ++interruptions_;
      openMenu();
    } else if (r < 0.07) {
      ++interruptions_;
      ++backgrounds_;
      driver_->background();
      driver_->foreground();
    } else if (!driver_->waitComputer(600)) {
      fail("the computer's move never came");
    }
    return;
  }
  if (Node* result = g->getChildByTag(kTagResult)) {
    std::vector<Button> v;
    collectButtons(result, v);
    Button* save = find(v, "save.png");
    Button* close = find(v, "game/popx.png");
    if (!close) close = find(v, "menu/ok.png");
    ++gameResults_;
    const long played = games_[1] + games_[2] + games_[3];
    if (!opt_.shots.empty() && played < 12)
      driver_->screenshot(opt_.shots + "/result-" + std::to_string(played + 1) + ".png");
    if (m_nSelectedMenu == kTournament && m_nWin == 1) ++tournamentWins_;
    if (!opt_.records.empty()) keepRecord();
    if (ending_ < 0) ending_ = mChess.m_bCheckMate ? kMate : mChess.m_bStaleMate ? kStalemate : kDraw;
    if (save && chance(0.15)) {
      ++saves_;
      tapNode(save->item);
    } else if (close) {
      tapNode(close->item);
    } else {
      fail("a result popup without a way out");
    }
    settle();
    return;
  }
  if (g->getChildByTag(kTagRefusal)) {
    if (!tapButton("game/popx.png", kTagRefusal) && !tapButton("menu/ok.png", kTagRefusal)) driver_->back();
    settle(0.1);
    return;
  }
  if (g->getChildByTag(kTagItems)) return onItemsPopup();
  if (g->getChildByTag(kTagMenu)) return onMenuPopup();
  // The engine is the worker's while it searches.
  const bool decided = !ChessGame::computerThinking() && (mChess.m_bCheckMate || mChess.m_bStaleMate);
  if (g->getChildByTag(kTagCheckMate) || g->getChildByTag(kTagStaleMate) || g->getChildByTag(kTagTimeout) || decided) {
    if (ending_ < 0)
      ending_ = g->getChildByTag(kTagCheckMate) || (decided && mChess.m_bCheckMate) ? kMate
                : g->getChildByTag(kTagTimeout)                                     ? kTime
                                                                                    : kStalemate;
    driver_->wait(0.3);
    driver_->tap(0, 0);  // the end notice until a tap, then the result
    settle(0.2);
    return;
  }
  if (g->m_bPopup) {
    settle(0.2);
    return;
  }
  // The random moments.
  const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
  if (r < 0.04) {
    ++interruptions_;
    openMenu();
    return;
  }
  if (r < 0.07 && R_GN > 0) {
    ++interruptions_;
    if (!tapButton("/item.png")) driver_->back();
    settle(0.1);
    return;
  }
  if (r < 0.09) {
    ++interruptions_;
    ++backgrounds_;
    driver_->background();
    driver_->wait(0.5);
    driver_->foreground();
    settle(0.1);
    return;
  }
  if (r < 0.11) {
    driver_->wait(1.0 + 4.0 * chance(0.5));  // the player thinks
    return;
  }
  if (pliesThisGame_ >= opt_.maxPlies) {
    openMenu();
    return;
  }
  if (!m_bPtop && m_curturn == 2) {  // the computer's turn, its search not started yet
    driver_->wait(0.1);
    return;
  }
  if (!playRandomMove()) {
    // Nothing legal and no end reported yet: the next frames say why.
    settle(0.2);
  }
}

// Slot 0 as saving the game there would write it, the slot's description made
// by the game's own code and then put back as it was.
void Soak::keepRecord() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(opt_.records) / ("game-" + std::to_string(games_[1] + games_[2] + games_[3] + 1));
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) fail("cannot make " + dir.string());
  unsigned char name[4], info[4];
  std::memcpy(name, RGIBO_NAME, 4);
  std::memcpy(info, RGIBO_INFO, 4);
  const int ustone = m_nGiboUstone, tournament = m_nGiboTournament, echar = m_nGiboEchar;
  m_nGiboUstone = m_uStone;
  m_nGiboTournament = m_nSelectedMenu == kTournament ? m_nTrophyCursor + 1 : m_nSelectedMenu == kVs ? 30 : 31;
  m_nGiboEchar = m_nEnemyChar;
  set_giboinfo(0);
  unsigned char desc[48];
  std::memcpy(desc, RGIBO_NAME, 24);
  std::memcpy(desc + 24, RGIBO_INFO, 24);
  std::memcpy(RGIBO_NAME, name, 4);
  std::memcpy(RGIBO_INFO, info, 4);
  m_nGiboUstone = ustone, m_nGiboTournament = tournament, m_nGiboEchar = echar;

  unsigned char slot[kGiboFileSize];
  std::memcpy(slot, R_GX, kGiboMaxMoves);
  std::memcpy(slot + kGiboMaxMoves, R_GY, kGiboMaxMoves);
  std::memcpy(slot + 2 * kGiboMaxMoves, R_GS, kGiboMaxMoves);
  for (int i = 0; i < 4; ++i) slot[3 * kGiboMaxMoves + i] = static_cast<unsigned char>(R_GN >> (8 * i));
  std::ofstream(dir / "gone.dat", std::ios::binary).write(reinterpret_cast<const char*>(slot), sizeof slot);
  std::ofstream(dir / "giboinfo.dat", std::ios::binary).write(reinterpret_cast<const char*>(desc), sizeof desc);
  fs::copy_file(fs::path(app_->dataDir()) / "nickname.dat", dir / "nickname.dat", fs::copy_options::overwrite_existing,
      ec);
  if (!fs::exists(dir / "gone.dat") || fs::file_size(dir / "gone.dat", ec) != kGiboFileSize)
    fail("could not keep the record in " + dir.string());
}

// The game's random numbers come from a clock in whole seconds; here that
// clock starts at the seed and runs with the virtual one.
void Soak::reseed() {
  const long second = static_cast<long>(opt_.seed) + static_cast<long>(driver_->elapsed());
  if (const std::string err = driver_->runLine("random-seed " + std::to_string(second)); !err.empty()) fail(err);
}

bool Soak::step(Mode goal) {
  if (driver_->lockstepStalls() > 0) fail("a search of the computer's did not end within two minutes");
  reseed();
  const std::string s = showing();
  // A match built anew (a new scene may take the old one's address).
  const bool rebuilt = s == "ChessGame" && lastShowing_ != "ChessGame";
  lastShowing_ = s;
  if (rebuilt && left_.pending) checkRebuilt();
  if (s == "Logo" || s.empty()) {
    driver_->wait(0.5);
  } else if (s == "Title") {
    if (gameStarted_) return false;  // the game ended here
    onTitle(goal);
  } else if (s == "CreateId") {
    onCreateId();
  } else if (s == "Practice") {
    if (gameStarted_) return false;
    onPractice();
  } else if (s == "WaitRoom") {
    if (gameStarted_) return false;
    onLobby(goal);
  } else if (s == "Tournament") {
    if (gameStarted_) return false;
    onBracket(goal);
  } else if (s == "ChessGame") {
    if (!gameStarted_) {
      gameStarted_ = true;
      lastRecord_ = R_GN;
      pliesThisGame_ = 0;
      matchSteps_ = 0;
      ending_ = -1;
      career::seen().clear();
      left_.pending = false;
    }
    onMatch();
  } else if (s == "Help" || s == "Setting" || s == "ChessShop" || s == "BoardShop" || s == "Replay" ||
             s == "PlayGibo") {
    if (gameStarted_ && gameResults_ > 0 && s == "Replay") {
      // Saved from the result popup: the game is over; a slot, or Back.
      if (chance(0.5)) tapAnyButton();
      driver_->back();
      settle();
      return true;
    }
    onSideScreen();
  } else {
    fail("an unknown scene");
  }
  return true;
}

bool Soak::playOneGame(Mode goal) {
  gameStarted_ = false;
  gameResults_ = 0;
  for (long steps = 0; steps < 20000; ++steps) {
    const bool over = !step(goal) ||
                      (gameStarted_ && gameResults_ > 0 && showing() != "ChessGame" && showing() != "Replay");
    if (!over) continue;
    if (ending_ < 0) fail("a match left without an ending");
    ++endings_[ending_];
    checkState();
    return true;
  }
  fail("a game that never ended");
  return false;
}

void Soak::checkState() const {
  if (m_nRing < 0) fail("a negative ring balance " + std::to_string(m_nRing));
  if (R_GN < 0 || R_GN > kGiboMaxMoves) fail("a move record of " + std::to_string(R_GN) + " entries");
  std::error_code ec;
  const auto size = std::filesystem::file_size(std::filesystem::path(app_->dataDir()) / "chesssave.dat", ec);
  if (ec || size != 283) fail("the profile on disk is not whole");
  if (liveRefCount() > 20000) fail("scene objects pile up: " + std::to_string(liveRefCount()) + " alive");
}

int Soak::run() {
  std::filesystem::path dir = opt_.dataDir;
  bool removeDir = false;
  if (dir.empty()) {
    char tmpl[] = "/tmp/vellumor-soak-XXXXXX";
    if (!mkdtemp(tmpl)) {
      std::perror("soak: mkdtemp");
      return 1;
    }
    dir = tmpl;
    removeDir = true;
  }
  setLocalTimeSource(evening);
  initGlobals();
  FileUtils::getInstance()->setResourceRoot(VELLUMOR_RES_DIR);
  app_ = std::make_unique<AppDelegate>(dir.string());
  driver_ = std::make_unique<vp::Driver>(app_.get());
  // A run must replay from its seed: no move may depend on how fast the
  // computer searched.
  driver_->setLockstep(true);
  if (opt_.searchDelayMs > 0) {
    g_searchDelayMs = opt_.searchDelayMs;
    ChessGame::setSearch(slowSearch);
  }
  registerGameWithDriver();
  reseed();
  if (!app_->applicationDidFinishLaunching()) {
    std::fprintf(stderr, "soak: the game did not start\n");
    return 1;
  }
  driver_->frame();

  static const Mode kOrder[] = {kPractice, kVs, kPractice, kTournament};
  for (long n = 0; n < opt_.games; ++n) {
    const Mode goal = kOrder[n % 4];
    playOneGame(goal);
    ++games_[goal];
    if (opt_.verbose) {
      std::printf("game %ld (mode %d): %d entries, ending %d, %ld moves so far\n", n + 1, goal, pliesThisGame_, ending_,
          moves_);
      std::fflush(stdout);
    }
    if (n + 1 == 100) {
      at100_ = memoryNow();
      report("after 100 games");
    } else if ((n + 1) % 100 == 0 || (opt_.verbose && (n + 1) % 10 == 0)) {
      report(("after " + std::to_string(n + 1) + " games").c_str());
    }
  }
  report("at the end");
  int titles = 0;
  for (int n : m_nChampionNum) titles += n;
  std::printf("moves digest %016llx\n", digest_);
  std::printf("games rebuilt after help, settings or the shop %ld, not as they were %ld\n", rebuilds_,
      rebuildMismatches_);
  std::printf("tournament matches won %ld, tournaments won %d, tournament under way %d\n", tournamentWins_, titles,
      m_nTournaCurrent);
  std::printf(
      "interruptions %ld (background %ld), side screens %ld, undo %ld, restart %ld, extra time %ld, "
      "saved %ld\nendings: %ld mates, %ld stalemates, %ld given up, %ld other draws, %ld out of time\n",
      interruptions_, backgrounds_, sideVisits_, undos_, restarts_, extraTimes_, saves_, endings_[kMate],
      endings_[kStalemate], endings_[kGivenUp], endings_[kDraw], endings_[kTime]);

  // Every image, sound and font the game asked for exists.
  const std::vector<std::string>& missing = FileUtils::getInstance()->missingFiles();
  for (std::size_t i = 0; i < missing.size() && i < 10; ++i)
    std::fprintf(stderr, "soak: missing %s\n", missing[i].c_str());
  const bool allFound = missing.empty();

  driver_.reset();
  app_.reset();
  if (removeDir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  if (!allFound) return 1;
  // Memory stays flat: what the first hundred games reached holds the rest,
  // with a little room for the allocator's slack.
  if (opt_.games >= 200) {
    const Memory end = memoryNow();
    const long allowance = 4096 + at100_.rssKb / 20;
    if (end.rssKb > at100_.rssKb + allowance) {
      std::fprintf(stderr, "soak: resident memory grew from %ld kB to %ld kB\n", at100_.rssKb, end.rssKb);
      return 1;
    }
  }
  return 0;
}

int usage() {
  std::fprintf(stderr,
      "usage: soak [--games N] [--seed S] [--max-plies P] [--search-delay MS] [--data-dir DIR] [--screenshots DIR] "
      "[--records DIR] [--verbose]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--games" && hasValue) o.games = std::atol(argv[++i]);
    else if (a == "--seed" && hasValue) o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--max-plies" && hasValue) o.maxPlies = std::atoi(argv[++i]);
    else if (a == "--search-delay" && hasValue) o.searchDelayMs = std::atoi(argv[++i]);
    else if (a == "--data-dir" && hasValue) o.dataDir = argv[++i];
    else if (a == "--screenshots" && hasValue) o.shots = argv[++i];
    else if (a == "--records" && hasValue) o.records = argv[++i];
    else if (a == "--verbose") o.verbose = true;
    else return usage();
  }
  if (o.games < 1 || o.maxPlies < 1 || o.searchDelayMs < 0 || o.searchDelayMs > 10000) return usage();
  Soak soak(o);
  return soak.run();
}
