// Taps on the board, the player's move, and what follows every move.
#include "board/board_geometry.h"
#include "bridge/host.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/sound.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"
#include "match/match_rules.h"
#include "match/move_record.h"
#include "match/tags.h"

using namespace vp;

// Claims the touch even when armDrag arms nothing; otherwise the dispatcher would send no moved or
// ended event, and a plain tap would be lost.
bool ChessGame::onTouchBegan(Touch* touch, Event*) {
  armDrag(touch);
  return true;
}

void ChessGame::onTouchMoved(Touch* touch, Event*) { followDrag(touch); }

void ChessGame::onTouchCancelled(Touch*, Event*) { cancelDrag(); }

void ChessGame::onTouchEnded(Touch* touch, Event*) {
  // A lifted piece uses up the touch here, whether it was played or put back. A touch that lifted
  // nothing goes on as a tap.
  if (dropDrag(touch)) return;
  if (m_bPopup || m_pNextScene) return;
  // While the worker searches, the engine is its own: not even its report is read.
  if (computerThinking()) return;
  if (engine().m_bCheckMate) {
    removeCheckMate();
    return;
  }
  if (engine().m_bStaleMate) {
    removeStaleMate();
    return;
  }
  if (!m_bPtop && m_curturn == 2) return;
  // Once the player's time has run out the loss is on its way; no more moves.
  if (outOfTime()) return;

  const Vec2 p = touch->getLocation();
  int row = 0, col = 0;
  if (!squareAt(p.x - cx(), p.y - cy(), row, col)) return;
  m_bY = m_nY;
  m_bX = m_nX;
  m_nX = col;
  m_nY = row;

  // A tap on a piece of the side to move is about selection, never a target. Tapping the selected
  // piece again clears it; tapping another drops the old selection before looking for moves, so a
  // piece without any leaves nothing selected.
  if (engine().get_color(m_nY, m_nX) == m_curstone) {
    if (m_bSelected) {
      m_bSelected = 0;
      if (m_nY == m_selectedY && m_nX == m_selectedX) {
        m_msize = 0;
        setStone();
        return;
      }
    }
    // Later taps are matched against this list, and is_move checks against it too, so it has to be
    // filled before a move can be tried.
    m_msize = engine().find_alert(m_moveY, m_moveX, m_nY, m_nX, m_alertY, m_alertX);
    if (m_msize <= 0) {
      m_msize = 0;
      setStone();
      return;
    }
    playEffect("snd/select.ogg");
    m_bSelected = 1;
    m_selectedY = m_nY;
    m_selectedX = m_nX;
    setStone();
    return;
  }

  if (!m_bSelected) return;
  for (int i = 0; i < m_msize; ++i) {
    if (m_moveY[i] == m_nY && m_moveX[i] == m_nX) {
      if (engine().is_move(m_selectedY, m_selectedX, m_nY, m_nX)) playPlayerMove(m_nY, m_nX);
      return;
    }
  }
}

bool ChessGame::outOfTime() const {
  // Both clocks must be used up: main time 0 with 12 seconds left for the move is still in time.
  // Online and kModeVs matches never run out here.
  return !isOnline() && matchMode() != kModeVs && m_nGameTime <= 0 && m_nGameSecondTime <= 0;
}

void ChessGame::playPlayerMove(int toRow, int toCol) {
  // The origin comes from the selection, so callers must leave it standing; it is cleared below.
  const int fromRow = m_selectedY, fromCol = m_selectedX;
  engine().set_move(fromRow, fromCol, toRow, toCol);
  // Recorded before put_after, which looks for a repetition in the record and saves it with the
  // match.
  recordMove(fromRow, fromCol, toRow, toCol);
  m_bMyMove = 1;
  setStone();
  put_after();
  playEffect("snd/move.ogg");
  if (isOnline()) {
    // The peer gets the board turned half round, columns before rows: row 6, column 4 to row 4,
    // column 4 goes out as 3, 1, 3, 3.
    doPieceMove(7 - fromCol, 7 - fromRow, 7 - toCol, 7 - toRow);
    if (!engine().m_bCheckMate) m_pTouchListener->setEnabled(false);
  }
  m_bSelected = 0;
  m_selectedX = m_selectedY = -1;
  m_msize = 0;
  m_nGameSecondTime = isOnline() ? 60 : 30;
}

// Reads the flags the engine raised for the move just made, while m_curturn still names the mover.
// Those for captures, castling, check and draw are cleared once handled, or the next move would
// announce them again. Promotion, mate, stalemate and draws return before the turn passes.
void ChessGame::put_after() {
  const bool bottom = m_curturn == 1;
  m_bInCheck = 0;
  if (engine().m_bCatch) {
    if (is_piece(engine().m_nCatchType)) ++m_aCatched[engine().m_nCatchType];
    setConfirm();
    engine().m_bCatch = 0;
  }
  if (engine().m_bPassCatch) {
    if (bottom) ++m_nEnpassantCount;
    if (is_piece(engine().m_nCatchType)) ++m_aCatched[engine().m_nCatchType];
    setConfirm();
    engine().m_bPassCatch = 0;
    setEnpassant();
    playEffect("snd/enpassant.ogg");
  }
  if (engine().m_bCastling) {
    if (bottom) ++m_nCastleCount;
    engine().m_bCastling = 0;
    setCastling();
    playEffect("snd/castling.ogg");
  }
  if (engine().m_bPromotion) {
    if (bottom) ++m_nPromoteCount;
    setPromotion();
    playEffect("snd/promotion.ogg");
    // Leaves m_bPromotion set and the turn unpassed; check, mate and draw are not looked at in
    // this call.
    return;
  }
  if (engine().m_bCheck) {
    if (bottom) ++m_nCheckCount;
    engine().m_bCheck = 0;
    m_bInCheck = 1;
    setCheck();
    playEffect("snd/check.ogg");
  }
  // The flag stays set: it blocks further moves and sends the next tap to removeCheckMate. m_nWin
  // is set before keepThisMatch so that the saved match carries the winner.
  if (engine().m_bCheckMate) {
    m_bNetGame = 0;
    m_pTouchListener->setEnabled(true);
    setCheckMate();
    playEffect("snd/checkmate.ogg");
    m_nWin = bottom ? 1 : 2;
    // Until its notice is tapped the result is not taken (nor the career moved on).
    keepThisMatch();
    return;
  }
  if (engine().m_bStaleMate) {
    ++m_nStaleCount;
    m_bNetGame = 0;
    m_pTouchListener->setEnabled(true);
    setStaleMate();
    playEffect("snd/stalemate.ogg");
    m_nWin = 3;
    keepThisMatch();
    return;
  }
  if (engine().m_bDraw) {
    engine().m_bDraw = 0;
    endDrawn();
    return;
  }
  if (isRepetition(R_GX, R_GY, R_GN)) {
    endDrawn();
    return;
  }

  if (m_curturn == 1) {
    m_curturn = 2;
    m_curstone = m_eStone;
    m_pTurnMark->setPosition(cx() + 274, cy() + 432);
  } else {
    m_curturn = 1;
    m_curstone = m_uStone;
    m_pTurnMark->setPosition(cx() - 274, cy() + 432);
  }
  m_fTurnTime = 0;
  if (isOnline()) m_pTurnMark->setPositionX(m_curstone == kWhite ? cx() - 274 : cx() + 274);
  // Kept before the worker takes the engine.
  keepThisMatch();
  // Once the worker is woken the engine may be lent out, so callers must not count on having it;
  // playPlayerMove reads it afterwards only online.
  if (m_curturn == 2 && !m_bPtop && !isOnline()) {
    if (m_pThinking) m_pThinking->setVisible(true);
    wakeWorker();
  }
}

void ChessGame::endDrawn() {
  ++m_nDrawCount;
  m_bNetGame = 0;
  m_pTouchListener->setEnabled(true);
  m_nWin = 3;
  setResult(3);
  m_bStopClock = 1;
}

void ChessGame::showNotice(int tag, const char* image) {
  removeChildByTag(tag);
  Sprite* back = Sprite::create("game/pop_back.png");
  back->setPosition(cx(), cy());
  Sprite* picture = Sprite::create(image);
  const Size s = back->getContentSize();
  picture->setPosition(s.width / 2, s.height / 2);
  back->addChild(picture);
  addChild(back, kPopupZ, tag);
}

// A notice shown again within its second replaces the first and gets a
// full second of its own: the earlier show's removal finds a newer serial
// and leaves it.
void ChessGame::armNoticeRemoval(int tag, void (ChessGame::*remove)()) {
  // Shown at 0 s with serial 1 and again at 0.4 s with serial 2: the callback at 1.0 s finds 2 and
  // does nothing, the one at 1.4 s removes the notice.
  const int serial = ++m_nNoticeSerial[tag];
  runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, tag, serial, remove] {
    if (m_nNoticeSerial[tag] == serial) (this->*remove)();
  })));
}

void ChessGame::setCheck() {
  showNotice(kTagCheck, "game/check.png");
  armNoticeRemoval(kTagCheck, &ChessGame::removeCheck);
}
void ChessGame::removeCheck() { removeChildByTag(kTagCheck); }

void ChessGame::setEnpassant() {
  showNotice(kTagEnpassant, "game/enpassant.png");
  armNoticeRemoval(kTagEnpassant, &ChessGame::removeEnpassant);
}
void ChessGame::removeEnpassant() { removeChildByTag(kTagEnpassant); }

void ChessGame::setCastling() {
  showNotice(kTagCastling, "game/castling.png");
  armNoticeRemoval(kTagCastling, &ChessGame::removeCastring);
}
void ChessGame::removeCastring() { removeChildByTag(kTagCastling); }

namespace {
void pulse(Node* notice) {
  Node* picture = notice->getChildren().empty() ? nullptr : notice->getChildren().front();
  if (!picture) return;
  // Shrinks to a fifth of its size over a second and grows back over the next.
  ScaleBy* shrink = ScaleBy::create(1.0f, 0.2f);
  // The reverse of a scale by 0.2 is a scale by 5, so each round ends at the starting size.
  picture->runAction(RepeatForever::create(Sequence::create(shrink, shrink->reverse())));
}
}  // namespace

void ChessGame::setCheckMate() {
  showNotice(kTagCheckMate, "game/checkmate.png");
  pulse(getChildByTag(kTagCheckMate));
  if (isOnline()) m_pTouchListener->setEnabled(true);
}

void ChessGame::removeCheckMate() {
  engine().m_bCheckMate = 0;
  removeChildByTag(kTagCheckMate);
  setResult(m_nWin);
  m_bStopClock = 1;
  if (matchMode() == kModeTournament) setTournamentResult(m_nWin);
}

void ChessGame::setStaleMate() {
  showNotice(kTagStaleMate, "game/stalemate.png");
  pulse(getChildByTag(kTagStaleMate));
}

void ChessGame::removeStaleMate() {
  engine().m_bStaleMate = 0;
  removeChildByTag(kTagStaleMate);
  setResult(m_nWin);
  m_bStopClock = 1;
}
