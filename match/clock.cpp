// The match's one tick: the computer's finished move, the clocks, and the
// online service's messages.
#include "bridge/host.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/sound.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"
#include "match/match_rules.h"
#include "match/move_record.h"
#include "match/tags.h"

using namespace vp;

// One tick serves both kinds of match and splits early. Offline it takes the computer's move, then
// counts down by one per call; online it deals with network trouble and messages first, then
// measures the turn by elapsed time. Running out offline leads through setTimeout to
// removeTimeout, which records the loss, while online it ends the game, picks a promotion or
// passes the turn.
char g_strTime[10];

void ChessGame::timer(float dt) {
  if (m_pNextScene) return;
  if (!isOnline()) {
    // Ahead of the clock checks, so a finished move is still taken while the clock is stopped.
    takeComputerMove();
    if (!m_bPtop && m_curturn == 2 && !m_handOver.finished()) return;
    if (matchMode() == kModeVs || m_bStopClock) return;
    if (engine().m_bCheckMate || engine().m_bStaleMate || engine().m_bPromotion) return;
    // Main time is used up before the seconds start: with 1 and 30 left, this tick gives 0 and 30,
    // the next 0 and 29.
    if (m_nGameTime > 0) {
      --m_nGameTime;
      formatMainTime(g_strTime, sizeof g_strTime, m_nGameTime);
      if (m_pGameTimeLabel) m_pGameTimeLabel->setString(g_strTime);
    } else if (m_nGameSecondTime > 0) {
      --m_nGameSecondTime;
      // Only the step from 1 to 0 gets here; later ticks at 0 enter neither branch, so the popup
      // is not raised again.
      if (m_nGameSecondTime == 0) {
        keepThisMatch();
        setTimeout();
      }
      formatSeconds(g_strTime, sizeof g_strTime, m_nGameSecondTime);
      m_pSecondLabel->setString(g_strTime);
    }
    return;
  }

  if (ex_bCall) {
    ex_bCall = 0;
    if (!m_bNetError) {
      m_bNetError = 1;
      setDisErrPopup(true);
    }
    return;
  }
  if (m_bGoogleMsgAck.load(std::memory_order_acquire)) {
    // Cleared before handling, so a flag raised again meanwhile survives for the next tick.
    m_bGoogleMsgAck.store(false, std::memory_order_release);
    handleNetMessage();
  } else if (m_bPopup) {
    Node* result = getChildByTag(kTagResult);
    // Only ticks without a message count here, and the 101st with the result showing leaves the
    // match.
    if (result && result->isVisible() && ++m_nResultTicks > 100) {
      leaveOnUnansweredResult();
      return;
    }
  }
  // Behind a network popup the game is over: only its OK remains, and no
  // pass or loss may be played under it.
  if (!m_bNetGame || m_bNetError) return;
  if (m_pTimeoutMark->isVisible()) {
    if (++m_nTimeoutTicks > 10) {
      m_nTimeoutTicks = 0;
      m_pTimeoutMark->setVisible(false);
    }
    return;
  }
  m_fTurnTime += dt;
  // The cast drops the fraction, so 59.5 seconds used leaves 0 and the turn ends shortly after 59
  // seconds.
  m_nGameSecondTime = static_cast<int>(60 - m_fTurnTime);
  formatSeconds(g_strTime, sizeof g_strTime, m_nGameSecondTime);
  m_pSecondLabel->setString(g_strTime);
  if (m_nGameSecondTime > 0) return;

  // The opponent's turn is timed here too, so this tells whose time ran out.
  const bool mine = m_curstone == ex_nMyPiece;
  if (m_bInCheck) {
    m_bInCheck = 0;
    // Ends the game for later ticks, which would otherwise come back to the expired turn. A side
    // in check cannot pass and loses instead.
    m_bNetGame = 0;
    m_pTouchListener->setEnabled(true);
    m_nWin = mine ? 2 : 1;
    setResult(m_nWin);
  } else if (engine().m_bPromotion) {
    if (mine) {
      // The queen, as if the player had tapped it: sent, recorded, and the
      // popup closed before the after-move sequence.
      engine().after_promotion(kQueen);
      engine().m_bPromotion = 0;
      doPromotion(0);
      recordPromotion();
      removePromotion();
      setStone();
      put_after();
    }
  } else {
    if (m_bPopup) {
      if (getChildByTag(kTagResult)) removeChildByTag(kTagResult);
      m_bPopup = 0;
      if (getChildByTag(kTagMenu)) setRemoveMenu();
    }
    if (mine) {
      // Coordinates of 10 lie off the board and stand for a passed turn; only the side whose time
      // ran out makes this call.
      doPieceMove(10, 10, 10, 10);
      m_pTouchListener->setEnabled(false);
      // The selection is dropped before the redraw, or its targets would be drawn again.
      m_bSelected = 0;
      m_selectedX = m_selectedY = -1;
      m_msize = 0;
      setStone();
      put_after();
      m_pTimeoutMark->setVisible(true);
      m_nTimeoutTicks = 0;
    }
  }
}

void ChessGame::setTimeout() {
  Sprite* back = Sprite::create("game/pop_back.png");
  back->setPosition(cx(), cy());
  addChild(back, kPopupZ, kTagTimeout);
  const Size s = back->getContentSize();
  Sprite* clock = Sprite::create("game/clock.png");
  clock->setPosition(s.width / 2 + 24, s.height / 2 + 30);
  back->addChild(clock);
  clock->runAction(
      RepeatForever::create(Sequence::create(MoveBy::create(0.1f, Vec2(20, 0)), MoveBy::create(0.1f, Vec2(-20, 0)))));
  Sprite* text = Sprite::create("game/timeout.png");
  text->setPosition(s.width / 2, s.height / 2 - 72);
  back->addChild(text);
  // The loss is settled only when this delay ends, in removeTimeout.
  runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { removeTimeout(); })));
}

void ChessGame::removeTimeout() {
  removeChildByTag(kTagTimeout);
  // 2 is a loss for the player; the tournament is told separately below.
  setResult(2);
  m_bStopClock = 1;
  if (matchMode() == kModeTournament) setTournamentResult(2);
}
