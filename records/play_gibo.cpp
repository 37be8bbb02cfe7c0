/*
 * Steps through the record held in the R_ globals, with R_GCUR as the index of the last move shown
 * and -1 for the starting position. The constructor sets the colours and builds the position, and
 * init() then creates the nodes and draws it. After that a button or the one-second timer moves
 * R_GCUR, update_gibo() replays the record up to it, and setStone() redraws, in that order. The
 * timer advances only while m_nGibo is 3.
 */
#include "records/play_gibo.h"

#include <cstdio>

#include "board/board_frame.h"
#include "board/board_geometry.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/record_codes.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "engine/mchess.h"
#include "records/viewer_request.h"
#include "ui/scaffold.h"
#include "ui/ui.h"

using namespace vp;

namespace {

// Each image stacks the normal look above the pressed one, both kButtonHeight tall. The table is
// indexed by button tag, so its order must follow the enum.
struct ButtonLook {
  const char* image;
  float width;
  float x;
};
const ButtonLook kButtonLook[PlayGibo::kButtons] = {
    {"replay/bt_gibo1.png", 101, -270},
    {"replay/bt_gibo2.png", 101, -169},
    {"replay/bt_gibo3.png", 127, -55},
    {"replay/bt_gibo4.png", 101, 58},
    {"replay/bt_gibo5.png", 102, 159},
    {"replay/bt_gibo6.png", 110, 264},
};
constexpr float kButtonHeight = 59;

const char* const kUnreadable[3] = {
    "This record could not be read.",
    "기보를 읽을 수 없습니다.",
    "この棋譜は読み込めませんでした。",
};

}  // namespace

Scene* PlayGibo::createScene() { return ui::createSceneWith<PlayGibo>(); }

PlayGibo::PlayGibo() {
  playBackgroundMusic("snd/play_bgm.ogg");
  // update_gibo() sets up the board with the colours and first mover chosen here, so this comes
  // first. A nonzero m_nGiboUstone gives 2: the recorded player has black and the opponent opens.
  set_chessData(m_nGiboUstone ? 2 : 1);
  update_gibo();
  schedule(&PlayGibo::timer, 1.0f);
}

PlayGibo::~PlayGibo() {
  ui::removeListeners({m_pKeyListener});
  unschedule(&PlayGibo::timer);
  for (Texture2D*& t : m_pPieceTex) {
    if (t) t->release();
    t = nullptr;
  }
}

float PlayGibo::cx() const { return origin.x + mWinSize.width / 2; }
float PlayGibo::cy() const { return origin.y + mWinSize.height / 2; }

void PlayGibo::set_chessData(int first) {
  m_nFirst = first;
  m_uStone = first == 1 ? kWhite : kBlack;
  m_eStone = other_colour(m_uStone);
  m_curturn = first;
  m_curstone = 0;
}

void PlayGibo::update_gibo() {
  // The position is only ever a prefix of the record.
  if (R_GN < 0 || R_GN > kGiboMaxMoves) R_GN = 0;
  // With an empty record R_GN - 1 is -1, the starting position; with 40 moves a cursor of 50
  // becomes 39.
  if (R_GCUR >= R_GN) R_GCUR = R_GN - 1;
  if (R_GCUR < -1) R_GCUR = -1;
  // Each call replays from the opening setup, so stepping back needs no undo. The capture counts
  // restart too, or they would add up across calls.
  mChess.init_ready(m_uStone, m_eStone);
  for (int& c : m_aCatched) c = 0;
  for (int i = 0; i <= R_GCUR; ++i) {
    const int kind = R_GS[i];
    // A skipped entry leaves the board alone but still counts in the parity that decides the turn
    // below.
    if (kind == kRecordSkipped) continue;
    // The ones digit is where the move starts and the tens digit where it ends: R_GY 46 with R_GX
    // 44 goes from row 6 to row 4 in column 4.
    const int fy = R_GY[i] % 10, fx = R_GX[i] % 10, ty = R_GY[i] / 10, tx = R_GX[i] / 10;
    if (!onBoard(fy, fx) || !onBoard(ty, tx) || !playableRecordKind(kind)) continue;
    const int captured = mChess.get_type(ty, tx);
    if (is_piece(captured)) ++m_aCatched[captured];
    // The pawn taken en passant stands on the mover's starting row in the destination column. The
    // destination itself is empty, so the count above misses it.
    if (kind == kRecordEnPassant) {
      const int pawn = mChess.get_type(fy, tx);
      if (is_piece(pawn)) ++m_aCatched[pawn];
    }
    mChess.put_stone(fy, fx, ty, tx, kind);
  }
  // Moves 0..R_GCUR are shown: an even count leaves the first mover to move.
  const bool firstToMove = (R_GCUR + 1) % 2 == 0;
  // 3 - m_nFirst swaps 1 and 2. With R_GCUR at 2 three moves are shown, so if side 1 opened, side
  // 2 is to move.
  m_curturn = firstToMove ? m_nFirst : 3 - m_nFirst;
}

bool PlayGibo::init() {
  if (!Layer::init()) return false;
  ui::refreshScreen();
  m_bLeave = 0;
  const int slot = m_nReplayCursor >= 0 && m_nReplayCursor < kGiboSlots ? m_nReplayCursor : 0;
  m_nEnemyChar = RGIBO_INFO[4 * slot + 3];
  FrameSides sides;
  // The recorded player had black: their box is the second player's.
  sides.playerBlack = bottomPlaysBlack();
  sides.myChar = m_nMyChar;
  sides.enemyChar = m_nEnemyChar;
  sides.board = m_nEquipBoard;
  const BoardFrame frame = addBoardFrame(this, Vec2(cx(), cy()), sides);
  for (int k = 0; k < 5; ++k) {
    m_pMyCount[k] = frame.myCount[k];
    m_pEnemyCount[k] = frame.enemyCount[k];
  }
  m_pTurnMark = frame.turnMark;
  m_marks = frame.marks;
  m_pLastMark = frame.marks.lastTo;

  auto place = [this](Node* n, float dx, float dy, int z) {
    n->setPosition(cx() + dx, cy() + dy);
    addChild(n, z);
  };
  char buf[40];
  for (int code = 0; code < kPieceCodes; ++code) {
    m_pPieceTex[code] = TextureCache::getInstance()->addImage(pieceImage(m_nEquipChessman, code, buf, sizeof buf));
    // Retained because setStone() reuses these pointers for as long as the scene lives; the
    // destructor releases them.
    if (m_pPieceTex[code]) m_pPieceTex[code]->retain();
  }
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      Sprite* s = m_pPieceTex[0] ? Sprite::createWithTexture(m_pPieceTex[0]) : Sprite::create();
      s->setVisible(false);
      // The z orders run from 11 to 74, so a later row overlaps an earlier one and the buttons at
      // 75 stay above the pieces.
      addChild(s, 11 + 8 * r + c);
      m_pSquare[r][c] = s;
    }
  }

  place(Sprite::create("game/ad_none.png"), 0, -430, 77);

  Menu* menu = Menu::create();
  for (int tag = 0; tag < kButtons; ++tag) {
    const ButtonLook& b = kButtonLook[tag];
    MenuItemSprite* item = MenuItemSprite::createFromRects(b.image, Rect(0, 0, b.width, kButtonHeight),
        Rect(0, kButtonHeight, b.width, kButtonHeight), [this](Ref* s) { playButtonCallback(s); });
    item->setTag(tag);
    item->setPosition(b.x, 0);
    menu->addChild(item);
    m_pButton[tag] = item;
  }
  place(menu, 0, -350, 75);

  if (ex_bGiboUnreadable) {
    Sprite* strip = Sprite::createSolid(Size(560, 72), Color3B(48, 34, 24));
    strip->setOpacity(220);
    Label* text = Label::createWithSystemFont(kUnreadable[countryIndex()], "Arial", 28, Size(540, 72),
        TextHAlignment::CENTER, TextVAlignment::CENTER);
    text->setTextColor(Color4B::WHITE);
    ui::addAt(strip, text, 0, 0);
    strip->setPosition(cx(), cy() - 12);
    addChild(strip, 90, kTagNotice);
  }

  m_pKeyListener = ui::listenForKeys(this);

  setStone();
  return true;
}

void PlayGibo::setStone() {
  const int set = m_nEquipChessman;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      Sprite* s = m_pSquare[r][c];
      if (!s) continue;
      s->setVisible(false);
      s->setScale(1.0f);
      s->setOpacity(255);
      s->setColor(Color3B::WHITE);
      const int type = mChess.get_type(r, c);
      if (!is_piece(type)) continue;
      const PieceSize ps = pieceSize(set, type);
      if (m_pPieceTex[type]) s->setTexture(m_pPieceTex[type]);
      // The size depends on the piece, so a sprite that last showed another type needs a new
      // rectangle as well as a new texture.
      s->setTextureRect(Rect(0, 0, ps.w, ps.h));
      s->setPosition(cx() + squareX(c), cy() + pieceY(set, r));
      s->setVisible(true);
    }
  }
  showBoardMarks(m_marks, mChess, Vec2(cx(), cy()));
  setTurnMark();
  setConfirm();
}

void PlayGibo::setTurnMark() {
  // The recorded player's portrait is on the left whatever their colour.
  if (m_pTurnMark) m_pTurnMark->setPositionX(cx() + (m_curturn == 1 ? -274 : 274));
}

void PlayGibo::setConfirm() { showCaptures(m_pMyCount, m_pEnemyCount, bottomPlaysBlack()); }

void PlayGibo::playButtonCallback(Ref* item) {
  if (m_bLeave) return;
  const int tag = static_cast<Node*>(item)->getTag();
  if (tag < 0 || tag >= kButtons) return;
  playEffect("snd/select.ogg");
  for (int i = 0; i < kButtons; ++i) {
    if (i == tag) m_pButton[i]->selected();
    else m_pButton[i]->unselected();
  }
  // Back and Forward record their mode before the early return, so a tap at either end of the
  // record still stops automatic play.
  switch (tag) {
    case kToStart:
      m_nGibo = 1;
      R_GCUR = -1;
      break;
    case kBack:
      m_nGibo = 2;
      if (R_GCUR < 0) return;
      R_GCUR -= 1;
      break;
    // A second tap turns automatic play off. The position has not changed, so nothing is redrawn
    // until the timer moves on.
    case kAuto: m_nGibo = m_nGibo == 3 ? 0 : 3; return;
    case kForward:
      m_nGibo = 4;
      if (R_GCUR >= R_GN - 1) return;
      R_GCUR += 1;
      break;
    case kToEnd:
      m_nGibo = 5;
      R_GCUR = R_GN - 1;
      break;
    default: leave(); return;
  }
  update_gibo();
  setStone();
}

void PlayGibo::timer(float) {
  if (m_bLeave || m_nGibo != 3 || R_GCUR >= R_GN - 1) return;
  R_GCUR += 1;
  update_gibo();
  setStone();
  playEffect("snd/move.ogg");
}

void PlayGibo::onKeyReleased(KeyCode key, Event*) {
  if (key != KeyCode::KEY_BACK || m_bLeave) return;
  playEffect("snd/select.ogg");
  leave();
}

void PlayGibo::leave() {
  stopBackgroundMusic();
  // The flag is raised only when the change of scene is accepted; otherwise the buttons and the
  // Back key keep responding.
  if (replaceSceneById(SceneId::Replay)) m_bLeave = 1;
}
