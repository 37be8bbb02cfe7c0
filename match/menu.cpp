// The menu and item buttons, the in-match menu and the Back key.
#include "bridge/host.h"
#include "core/globals.h"
#include "core/sound.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/match_mode.h"
#include "match/tags.h"


bool ChessGame::buttonsBlocked() const {
  return m_pNextScene || (!m_bPtop && m_curturn == 2) || m_bPopup || mChess.m_bCheckMate || mChess.m_bStaleMate;
}

void ChessGame::menuCallback(Ref*) {
  if (buttonsBlocked()) return;
  playEffect("snd/select.ogg");
  setMenuPopup(nullptr);
  if (!isOnline()) doMiddleAdView(true);
}

void ChessGame::itemCallback(Ref*) {
  if (buttonsBlocked()) return;
  playEffect("snd/select.ogg");
}

void ChessGame::setMenuPopup(Ref*) {
  if (m_bPopup) return;
  stopBackgroundMusic();
  m_bPopup = 1;
  m_bStopClock = 1;
  LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 150));
  addChild(dim, kPopupZ, kTagMenu);
  Sprite* popup = Sprite::create("menu/popup.png");
  popup->setPosition(cx(), cy() + (isOnline() ? 0 : m_nMiddleAdLoc));
  dim->addChild(popup);
  const Size s = popup->getContentSize();
  MenuItemSprite* close = MenuItemSprite::createFromRects("game/popx.png", Rect(0, 0, 82, 81), Rect(82, 0, 82, 81),
                                                          [this](Ref* r) { menuXCallback(r); });
  close->setPosition(220, 200);
  Menu* menu = Menu::create(close);
  menu->setPosition(s.width / 2, s.height / 2);
  popup->addChild(menu);
}

void ChessGame::setRemoveMenu() {
  m_bPopup = 0;
  m_bStopClock = 0;
  if (!isOnline()) doMiddleAdView(false);
  removeChildByTag(kTagMenu);
}

void ChessGame::menuXCallback(Ref*) {
  playBackgroundMusic("snd/play_bgm.ogg");
  playEffect("snd/select.ogg");
  setRemoveMenu();
}

void ChessGame::onKeyReleased(KeyCode key, Event*) {
  if (key != KeyCode::KEY_BACK || m_pNextScene) return;
  if (getChildByTag(kTagMenu)) {
    setRemoveMenu();
    playBackgroundMusic("snd/play_bgm.ogg");
    return;
  }
  menuCallback(nullptr);
}
