// What the opponent's device can make the host deliver into an online
// match, as white or as black: moves with any bytes, moves the opponent
// could really play, passes, promotion choices with any button, starts of a
// game, leaving and network trouble, several of them in one tick, mixed
// with this player's own moves, taps, and time running. The game never
// crashes, its two boards always agree and hold two kings and pieces only,
// the record stays within bounds, and the turn stays with white or black.
//
// Input: byte 0 picks the colour; then operations, one byte each followed
// by their arguments (missing bytes read as zero).
#include <cstdint>
#include <cstring>

#include "board/board_geometry.h"
#include "bridge/host_callbacks.h"
#include "core/globals.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_scenes.h"

namespace {

ChessGame* runningMatch() {
  vp::Scene* s = vp::Director::getInstance()->getRunningScene();
  if (!s) return nullptr;
  for (vp::Node* n : s->getChildren())
    if (auto* g = dynamic_cast<ChessGame*>(n)) return g;
  return nullptr;
}

void send(signed char kind, int b1 = 0, int b2 = 0, int b3 = 0, int b4 = 0) {
  const signed char msg[kHostMessageSize] = {kind, static_cast<signed char>(b1), static_cast<signed char>(b2),
      static_cast<signed char>(b3), static_cast<signed char>(b4)};
  doneGooPlayMessage(msg, sizeof msg);
}

// One of the moves the engine generates for `colour` (some leave its king in
// check), as (from column, from row, to column, to row); false when none.
bool someMove(int colour, uint8_t pick, int out[4]) {
  MMove* list = mChess.m_plyMoves[7];
  const int n = mChess.find_allmove(list, 0, colour);
  if (n <= 0) return false;
  const MMove& m = list[pick % n];
  out[0] = m.m_nFromX;
  out[1] = m.m_nFromY;
  out[2] = m.m_nToX;
  out[3] = m.m_nToY;
  return true;
}

void tapSquare(vp::Driver& d, int row, int col) { d.tap(squareX(col), touchCentreY(row)); }

void checkMatch() {
  FUZZ_CHECK(R_GN >= 0 && R_GN <= kGiboMaxMoves);
  if (!runningMatch()) return;
  checkBoard(MChess::m_dpan);
  checkBoard(MChess::m_pan);
  int kings[2] = {0, 0};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const MStone& s = MChess::m_dpan[y][x];
      // A move played on one board and not the other is two devices that disagree.
      FUZZ_CHECK(s.m_nType == MChess::m_pan[y][x].m_nType);
      if (is_piece(s.m_nType) && kind_of(s.m_nType) == kKing) ++kings[s.m_nColor == kBlack];
    }
  FUZZ_CHECK(kings[0] == 1 && kings[1] == 1);
  FUZZ_CHECK(m_curstone == kWhite || m_curstone == kBlack);
  FUZZ_CHECK(m_uStone == kWhite || m_uStone == kBlack);
  FUZZ_CHECK(m_eStone == (m_uStone == kWhite ? kBlack : kWhite));
}

// One operation; false once the input is used up or the match has gone.
bool step(FuzzInput& in, vp::Driver& d) {
  if (in.done() || !runningMatch()) return false;
  const uint8_t op = in.byte();
  switch (op % 16) {
    case 0:
    case 1: {  // a move the opponent could play
      int m[4];
      if (someMove(m_eStone, in.byte(), m)) send('m', m[0], m[1], m[2], m[3]);
      break;
    }
    case 2: {  // any four bytes
      const int b1 = in.byte(), b2 = in.byte(), b3 = in.byte();
      send('m', b1, b2, b3, in.byte());
      break;
    }
    case 3: send('m', 10, 10, 10, 10); break;
    case 4: send('p', in.byte() % 4); break;
    case 5: send('p', in.byte()); break;
    case 6: {  // a promoting move and its choice back to back
      int m[4];
      if (someMove(m_eStone, in.byte(), m)) send('m', m[0], m[1], m[2], m[3]);
      send('p', in.byte());
      break;
    }
    case 7: send('s'); break;
    case 8: {  // the match's ends, rarely, so that games go deep
      const uint8_t b = in.byte();
      if (b < 8) send("ode"[b % 3]);
      break;
    }
    case 9:
    case 10: {  // this player's move, tapped
      int m[4];
      if (someMove(m_uStone, in.byte(), m)) {
        tapSquare(d, m[1], m[0]);
        tapSquare(d, m[3], m[2]);
      }
      break;
    }
    case 11: {  // a tap anywhere: popups' buttons, the menu, the board
      const float x = (static_cast<int>(in.byte()) - 128) * 2.5f;
      d.tap(x, (static_cast<int>(in.byte()) - 128) * 3.75f);
      break;
    }
    case 12: d.back(); break;
    case 13: d.wait(0.2 * (1 + in.byte() % 8)); break;
    case 14: d.wait(20.0 * (1 + in.byte() % 4)); break;  // turns run out
    default: d.frame(); break;
  }
  checkMatch();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  vp::Driver& d = startGame();
  m_nMyChar = 1;
  m_nEnemyChar = 2;
  m_nSelectedMenu = 0;
  ex_bInitGame = 1;
  ex_nMyPiece = in.byte() % 2 ? kBlack : kWhite;
  vp::Director::getInstance()->replaceScene(createSceneById(SceneId::ChessGame));
  d.frame();
  send('s');
  d.wait(0.2);
  checkMatch();
  for (int steps = 0; steps < 300 && step(in, d); ++steps) {
  }
  leaveScenes();
  resetHostMessages();
  return 0;
}
