// The match's hooks for the headless driver: the scene by name, the
// "wait-computer" predicates, and script commands that play the player's side.
#include "match/driver_hooks.h"
#include "match/engine_hold.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <time.h>
#include <string>
#include <vector>

#include "board/board_geometry.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/random.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "engine/position.h"
#include "match/chess_game.h"
#include "match/tags.h"
#include "platform/driver.h"

using namespace vp;

namespace {

ChessGame* runningMatch() {
  Scene* s = Director::getInstance()->getRunningScene();
  if (!s) return nullptr;
  for (Node* n : s->getChildren())
    if (auto* g = dynamic_cast<ChessGame*>(n)) return g;
  return nullptr;
}

int touchId = 1000;

// Processor time of the calling thread: a frame that ran the search uses the
// search's time, while time the thread merely waited (a busy machine) does not count.
double threadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// A tap as the player makes it: down and up at one world point.
void tapWorld(const Vec2& p) {
  EventDispatcher* d = Director::getInstance()->getEventDispatcher();
  const int id = ++touchId;
  d->dispatchTouchBegan(id, p);
  d->dispatchTouchEnded(id, p);
}

Vec2 squareWorld(int row, int col) {
  const Vec2 o = Director::getInstance()->getVisibleOrigin();
  const Size v = Director::getInstance()->getVisibleSize();
  return Vec2(o.x + v.width / 2 + squareX(col), o.y + v.height / 2 + touchCentreY(row));
}

int pieceValue(int code) {
  static const int kValue[6] = {0, 900, 500, 330, 320, 100};
  return is_piece(code) ? kValue[kind_of(code)] : 0;
}

struct Choice {
  int fy = -1, fx = -1, ty = -1, tx = -1;
  int score = -1000000;
};

int captureValue(int kind) { return is_piece(kind) ? pieceValue(kind) : (kind == kEnPassant ? 100 : 0); }

// After the opponent's reply: the most the side `colour` can take back.
int bestRecapture(int colour) {
  MMove* list = engine().m_plyMoves[2];
  const int n = engine().find_allmove(list, 0, colour);
  return n > 0 ? captureValue(list[0].m_nKind) : 0;
}

// What the opponent can win at once after our move (a reply that takes the
// king means our king would be lost: a mate threat or worse).
int worstReply(int us) {
  const int them = other_colour(us);
  MMove* list = engine().m_plyMoves[1];
  const int n = engine().find_allmove(list, 0, them);
  engine().s_passrcast(1);
  int worst = 0;
  for (int i = 0; i < n && is_piece(list[i].m_nKind); ++i) {
    const MMove r = list[i];
    if (kind_of(r.m_nKind) == kKing) return 100000;
    engine().do_move(MChess::m_pan, r, true);
    const int loss = captureValue(r.m_nKind) - bestRecapture(us);
    engine().undo_move(MChess::m_pan, r, 1);
    if (loss > worst) worst = loss;
  }
  return worst;
}

// With our move on the working board: can the opponent mate at once?
bool allowsMate(int us) {
  const int them = other_colour(us);
  MMove replies[256];
  const int n = engine().find_allmove(replies, 0, them);
  for (int i = 0; i < n; ++i) {
    const Rights before = Rights::save(engine());
    engine().do_move(MChess::m_pan, replies[i], true);
    const bool mate = engine().result_turn(them) == 2;
    engine().undo_move(MChess::m_pan, replies[i], 0);
    before.restore(engine());
    if (mate) return true;
  }
  return false;
}

// A plain but careful player: three plies of material (our move, the
// opponent's best capture, our best recapture), a little development, and
// never a move that allows mate at once while another exists.
// Runs only while the main thread owns the engine.
Choice chooseMove() {
  const int colour = m_curstone;
  int rows[27], cols[27], arows[27], acols[27];
  std::vector<Choice> candidates;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (engine().get_color(y, x) != colour) continue;
      const int mover = engine().get_type(y, x);
      const int n = engine().find_alert(rows, cols, y, x, arows, acols);
      for (int i = 0; i < n; ++i) {
        // is_move checks against the moves find_alert has just listed and
        // leaves a legal move on the working board.
        if (!engine().is_move(y, x, rows[i], cols[i])) continue;
        const MMove played = engine().m_curMove;
        int score = captureValue(played.m_nKind) * 10 - worstReply(colour) * 10;
        engine().undo_move(MChess::m_pan, played, 0);
        if (kind_of(mover) == kKing)
          score -= played.m_nKind == kCastling ? -20 : 30;  // castle, else keep the king home
        if (kind_of(mover) == kPawn) score += 5 + (colour == m_uStone ? y - rows[i] : rows[i] - y);
        if ((kind_of(mover) == kBishop || kind_of(mover) == kKnight) && (y == 0 || y == 7)) score += 15;  // develop
        score += (7 - std::abs(2 * cols[i] - 7)) / 2;  // towards the centre
        candidates.push_back({y, x, rows[i], cols[i], score});
      }
    }
  }
  if (candidates.empty()) return {};
  std::stable_sort(candidates.begin(), candidates.end(),
      [](const Choice& a, const Choice& b) { return a.score > b.score; });
  for (const Choice& c : candidates) {
    const Rights before = Rights::save(engine());
    engine().find_point(rows, cols, c.fy, c.fx);
    if (!engine().is_move(c.fy, c.fx, c.ty, c.tx)) continue;
    const MMove played = engine().m_curMove;
    const bool mate = allowsMate(colour);
    engine().undo_move(MChess::m_pan, played, 0);
    before.restore(engine());
    if (!mate) return c;
  }
  return candidates.front();
}

// The queen button of an open promotion popup, or nullptr.
Node* queenButton(ChessGame* g) {
  Node* popup = g->getChildByTag(kTagPromotion);
  if (!popup) return nullptr;
  for (Node* n : popup->getChildren())
    if (dynamic_cast<Menu*>(n))
      for (Node* item : n->getChildren())
        if (item->getTag() == 0) return item;
  return nullptr;
}

bool gameOver(const ChessGame* g) { return engine().m_bCheckMate || engine().m_bStaleMate || g->m_bPopup; }

std::string playMove() {
  ChessGame* g = runningMatch();
  if (!g) return "play-move: no match on screen";
  if (g->m_pNextScene) return "play-move: the match is leaving";
  // The engine belongs to the worker while it searches.
  if (ChessGame::computerThinking()) return "play-move: the computer is thinking";
  // A finished game takes no more moves; scripts check its length at the end.
  if (gameOver(g)) return "";
  if (!m_bPtop && m_curturn == 2) return "play-move: the computer is to move";
  const Choice c = chooseMove();
  if (c.fy < 0) return "play-move: no legal move";
  // The taps, and the hand-over to the computer they cause, run inside one
  // frame of the window: they must not take longer than a frame.
  const double t0 = threadSeconds();
  tapWorld(squareWorld(c.fy, c.fx));
  tapWorld(squareWorld(c.ty, c.tx));
  // A pawn on the last row: the player takes the queen.
  if (Node* queen = queenButton(g)) tapWorld(queen->getWorldPosition());
  const double took = threadSeconds() - t0;
  if (R_GN == 0) return "play-move: the move was not played";
  if (took > Director::getInstance()->getAnimationInterval()) {
    char buf[100];
    std::snprintf(buf, sizeof buf, "play-move: the move's taps used %.1f ms of the main thread", took * 1000);
    return buf;
  }
  return "";
}

// Frames at the window's pace while the computer thinks, until its move has
// been taken. A frame that ran the search would last as long as the search;
// every frame must use less than one frame interval of the main thread.
std::string think() {
  using Clock = std::chrono::steady_clock;
  ChessGame* g = runningMatch();
  if (!g) return "think: no match on screen";
  if (!ChessGame::computerThinking()) return gameOver(g) ? "" : "think: the computer is not thinking";
  Director* d = Director::getInstance();
  const auto interval = std::chrono::duration<double>(d->getAnimationInterval());
  const auto giveUp = Clock::now() + std::chrono::minutes(5);
  double longest = 0;
  long busyFrames = 0;
  auto next = Clock::now();
  while (ChessGame::computerThinking()) {
    if (Clock::now() > giveUp) return "think: no answer within five minutes";
    const bool busy = ChessGame::workerBusy();
    const double t0 = threadSeconds();
    d->mainLoop(static_cast<float>(d->getAnimationInterval()));
    const double took = threadSeconds() - t0;
    if (busy) {
      ++busyFrames;
      if (took > longest) longest = took;
    }
    // Paced like the window while the search runs; the rest only waits for the tick.
    next += std::chrono::duration_cast<Clock::duration>(interval);
    if (busy) std::this_thread::sleep_until(next);
    else next = Clock::now();
  }
  if (longest > interval.count()) {
    char buf[120];
    std::snprintf(buf, sizeof buf,
        "think: a frame used %.1f ms of the main thread while the computer thought (%ld frames)", longest * 1000,
        busyFrames);
    return buf;
  }
  return "";
}

}  // namespace

void registerMatchDriverHooks() {
  vp::driver::registerScene("ChessGame", [] { return ChessGame::createScene(); });
  vp::driver::setWaitComputerHook([] { return !ChessGame::computerThinking(); },
      [] { return ChessGame::workerBusy(); });
  vp::driver::registerCommand("play-move", [](const std::vector<std::string>&) { return playMove(); });
  vp::driver::registerCommand("think", [](const std::vector<std::string>&) { return think(); });
  // random-seed N: the computer's random choices as if the clock stood at N.
  vp::driver::registerCommand("random-seed", [](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "random-seed needs a number";
    static std::time_t s_seed;
    s_seed = static_cast<std::time_t>(std::atol(args[0].c_str()));
    rnd_set_clock([] { return s_seed; });
    return "";
  });
  // expect-record N: the move record holds at least N entries.
  vp::driver::registerCommand("expect-record", [](const std::vector<std::string>& args) -> std::string {
    if (args.empty()) return "expect-record needs a count";
    const int want = std::atoi(args[0].c_str());
    if (R_GN >= want) return "";
    return "the record holds " + std::to_string(R_GN) + " moves, fewer than " + args[0];
  });
  // expect-position PLACEMENT: the pieces stand as the first field of a FEN
  // says (white's side at the bottom of the text, whatever the screen shows).
  vp::driver::registerCommand("expect-position", [](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "expect-position needs the placement field of a FEN";
    if (ChessGame::computerThinking()) return "expect-position: the computer is thinking";
    const std::string fen = to_fen(engine(), kWhite);
    const std::string placement = fen.substr(0, fen.find(' '));
    if (placement == args[0]) return "";
    return "expect-position: the board is " + placement + ", not " + args[0];
  });
}
