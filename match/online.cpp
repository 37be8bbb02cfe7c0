// Online play: the popups that end an online match, the rematch and the game
// report. The service's messages slot in here.
#include <functional>

#include "bridge/host.h"
#include "core/globals.h"
#include "core/screen.h"
#include "core/sound.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/localised.h"
#include "match/tags.h"

using namespace vp;

namespace {
Texts kOtherLeft = {"Opponent's connection has been lost.\n", "상대방과 연결이\n끊어졌습니다.",
    "相手との接続が切れました"};
Texts kUnstable = {"The Network is unstable", "네트워크 연결이\n불안정합니다.", "ネットワークの連結が非常に不安定です"};
Texts kNetError = {"Network Error", "네트워크 에러", "ネットワークエラー"};
}  // namespace

void ChessGame::handleNetMessage() {}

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
