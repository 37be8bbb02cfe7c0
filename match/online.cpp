// Online play: what the opponent's device and the host send into the match,
// the popups that end an online match, the rematch and the game report.
//
// The peer is outside input. Its bytes are checked before they reach the
// engine, the boards or a table: a move needs four squares on the board
// (or the pass value), the opponent to move and one of the opponent's
// pieces on the origin; anything else is dropped like a move the engine
// refuses.
#include <functional>

#include "bridge/host.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/screen.h"
#include "core/sound.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"
#include "match/localised.h"
#include "match/tags.h"

using namespace vp;

namespace {
Texts kOtherLeft = {"Opponent's connection has been lost.\n", "상대방과 연결이\n끊어졌습니다.",
    "相手との接続が切れました"};
Texts kUnstable = {"The Network is unstable", "네트워크 연결이\n불안정합니다.", "ネットワークの連結が非常に不安定です"};
Texts kNetError = {"Network Error", "네트워크 에러", "ネットワークエラー"};
}  // namespace

namespace {
constexpr int kPassed = 10;  // byte 1 of a move: the opponent's time ran out
bool onBoard(int v) { return v >= 0 && v <= 7; }
}  // namespace

void ChessGame::handleNetMessage() {
  const signed char* m = ex_cGooMsg;
  switch (m[0]) {
    case 'm': takeOpponentMove(m[1], m[2], m[3], m[4]); break;
    case 'p': takeOpponentPromotion(m[1]); break;
    case 's': startOnlineGame(); break;
    case 'o': opponentLeft(); break;
    case 'd': networkTrouble(true); break;
    case 'e': networkTrouble(false); break;
    default: break;  // the title's kinds, or none the match knows
  }
}

void ChessGame::takeOpponentMove(int fromCol, int fromRow, int toCol, int toRow) {
  // Only in a game, on the opponent's turn, and not while a promotion
  // still waits for its choice: a move out of turn would play the
  // player's own pieces, or make the two boards disagree.
  if (!m_bNetGame || m_curstone != m_eStone || engine().m_bPromotion) return;
  m_bSelected = 0;
  m_selectedX = m_selectedY = -1;
  if (fromCol == kPassed) {
    m_bMyMove = 0;
    m_pTouchListener->setEnabled(true);
    m_msize = 0;
    put_after();
    m_pTimeoutMark->setVisible(true);
    m_nTimeoutTicks = 0;
    return;
  }
  if (!onBoard(fromCol) || !onBoard(fromRow) || !onBoard(toCol) || !onBoard(toRow)) return;
  if (engine().get_color(fromRow, fromCol) != m_eStone) return;
  m_msize = engine().find_alert(m_moveY, m_moveX, fromRow, fromCol, m_alertY, m_alertX);
  const bool legal = m_msize > 0 && engine().is_move(fromRow, fromCol, toRow, toCol);
  m_msize = 0;
  if (!legal) return;
  engine().set_move(fromRow, fromCol, toRow, toCol);
  playEffect("snd/move.ogg");
  m_bMyMove = 0;
  m_pTouchListener->setEnabled(true);
  setStone();
  put_after();
}

void ChessGame::takeOpponentPromotion(int button) {
  // The choice completes the opponent's promoting move, and nothing else.
  if (!m_bNetGame || !engine().m_bPromotion || m_bMyMove || m_curstone != m_eStone) return;
  if (button < 0 || button > 3) return;
  engine().after_promotion(kQueen + button);
  engine().m_bPromotion = 0;
  // Closed before the after-move sequence, as for the player's own choice,
  // so that a result it opens keeps the board held.
  removePromotion();
  setStone();
  put_after();
}

void ChessGame::startOnlineGame() {
  // A start is expected once when the match is built and once after each
  // rematch this player asked for; another would wipe one board mid-game.
  if (!m_bAwaitStart || m_bNetGame || m_bNetError) return;
  m_bAwaitStart = 0;
  initVar();
  m_bNetGame = 1;
  if (m_nGameCount > 0) {
    m_pWaitLabel->setVisible(false);
    set_chessData(ex_nMyPiece != kWhite ? 2 : 1, 0);
    m_pTimeoutMark->setVisible(false);
    m_nTimeoutTicks = m_nResultTicks = 0;
  }
  // Black waits for white's first move (the touch was left on at the end of
  // the last game).
  m_pTouchListener->setEnabled(ex_nMyPiece == kWhite);
  setStone();
}

void ChessGame::opponentLeft() {
  if (m_bNetError) return;
  m_bNetError = 1;
  if (m_bNetGame) {
    ++ex_nUserWin;
    sendGameReport(m_uStone);
  }
  m_bNetGame = 0;
  if (engine().m_bCheckMate) removeCheckMate();
  else if (engine().m_bStaleMate) removeStaleMate();
  if (m_bPopup) {
    if (getChildByTag(kTagResult)) removeChildByTag(kTagResult);
    m_bPopup = 0;
    if (getChildByTag(kTagMenu)) setRemoveMenu();
  }
  setOtherLeavePopup();
}

void ChessGame::networkTrouble(bool unstable) {
  if (m_bNetError) return;
  m_bNetError = 1;
  setDisErrPopup(unstable);
}

void ChessGame::sendGameReport(int colour) {
  const int c = colour == kBlack ? kBlack : kWhite;
  doMutiPlayResult(ex_nUserWin, ex_nUserLose, m_nCheckCount, m_aCatched[c + kPawn], m_aCatched[c + kKnight],
      m_aCatched[c + kBishop], m_aCatched[c + kRook], m_aCatched[c + kQueen], m_nEnpassantCount, m_nCastleCount,
      m_nPromoteCount, m_nStaleCount, m_nDrawCount, m_bAllTaken != 0, m_bAllLost != 0, m_bQuickWin != 0);
}

namespace {
void endingPopup(ChessGame* g, int tag, const char* message, std::function<void(Ref*)> ok) {
  g->m_pWaitLabel->setVisible(false);
  g->m_pTouchListener->setEnabled(false);
  g->m_bPopup = 1;
  g->removeChildByTag(tag);
  Sprite* popup = Sprite::create("menu/popup.png");
  const Vec2 centre(origin.x + mWinSize.width / 2, origin.y + mWinSize.height / 2);
  popup->setPosition(centre);
  g->addChild(popup, kPopupZ, tag);
  const Size s = popup->getContentSize();
  Label* label = Label::createWithSystemFont(message, "Arial", 24);
  label->setTextColor(Color4B::BLACK);
  label->setAlignment(TextHAlignment::CENTER);
  label->setPosition(s.width / 2, s.height / 2 + 25);
  popup->addChild(label);
  MenuItemSprite* button =
      MenuItemSprite::createFromRects("menu/ok.png", Rect(0, 0, 168, 74), Rect(0, 74, 168, 74), ok);
  button->setPosition(0, -160);
  Menu* menu = Menu::create(button);
  menu->setPosition(s.width / 2, s.height / 2);
  popup->addChild(menu);
  g->setStone();
}
}  // namespace

void ChessGame::setOtherLeavePopup() {
  endingPopup(this, kTagOtherLeft, text(kOtherLeft), [this](Ref* r) { otherLeaveOKCallback(r); });
}

void ChessGame::setDisErrPopup(bool unstable) {
  endingPopup(this, kTagNetwork, text(unstable ? kUnstable : kNetError), [this](Ref* r) { disErrorOKCallback(r); });
}

void ChessGame::otherLeaveOKCallback(Ref*) { leaveOnlineEnding(kTagOtherLeft); }

void ChessGame::disErrorOKCallback(Ref*) { leaveOnlineEnding(kTagNetwork); }

void ChessGame::leaveOnlineEnding(int popupTag) {
  if (m_pNextScene) return;
  m_bPopup = 0;
  stopBackgroundMusic();
  removeChildByTag(popupTag);
  m_bNetGame = 0;
  m_pWaitLabel->setVisible(true);
  doMutlPlayEnd();
  doFullAdView();
  m_pTouchListener->setEnabled(false);
  leaveTo(SceneId::Title, true);
}

void ChessGame::onemoreYesCallback(Ref*) {
  if (m_pNextScene) return;
  playEffect("snd/select.ogg");
  if (m_bPopup) {
    removeChildByTag(kTagResult);
    m_bPopup = 0;
  }
  sendGameReport(m_uStone);
  m_pWaitLabel->setVisible(true);
  ex_nMyPiece = ex_nMyPiece == kWhite ? kBlack : kWhite;
  m_bAwaitStart = 1;
  for (int& c : m_aCatched) c = 0;
  m_nCheckCount = m_nEnpassantCount = m_nCastleCount = m_nPromoteCount = m_nStaleCount = m_nDrawCount = 0;
  m_bAllTaken = m_bAllLost = m_bQuickWin = 0;
  for (int k = 0; k < 5; ++k) {
    m_pMyCount[k]->setString("0");
    m_pEnemyCount[k]->setString("0");
  }
  doReMutlPlayStart();
}

void ChessGame::leaveOnUnansweredResult() {
  m_nResultTicks = 0;
  removeChildByTag(kTagResult);
  m_bPopup = 0;
  m_bNetGame = 0;
  sendGameReport(m_uStone);
  doMutlPlayEnd();
  stopBackgroundMusic();
  doFullAdView();
  m_pTouchListener->setEnabled(false);
  leaveTo(SceneId::Title, true);
}
