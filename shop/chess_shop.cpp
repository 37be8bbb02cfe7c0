/*
 * Fills the shared shop layer with the chess sets and adds a preview popup to it. The preview
 * shows the set under the cursor, bought or not, and raises the same m_bPopup flag as the base
 * layer's popup, so the shop's other buttons stay inert until it is closed.
 */
#include "shop/chess_shop.h"

#include <cstdio>

#include "core/globals.h"
#include "core/scenes.h"
#include "core/sound.h"
#include "ui/scaffold.h"

using namespace vp;

ChessShop::ChessShop() : ShopLayer(ShopKind::Chessman, m_bChessmanBuy, &m_nEquipChessman, &m_nChessmanCursor) {}

Scene* ChessShop::createScene() { return ui::createSceneWith<ChessShop>(); }

void ChessShop::addBelowDescription() {
  const std::string file = localised("preview.png");
  // The image stacks the button's two 140 by 65 pictures, the second starting at y 65.
  Menu* preview = Menu::create(MenuItemSprite::createFromRects(file, Rect(0, 0, 140, 65), Rect(0, 65, 140, 65),
      [this](Ref* r) { previewCallback(r); }));
  preview->setPosition(cx() + 210, cy() - 113);
  addChild(preview);
}

void ChessShop::selectChessmanCallback(Ref* sender) { selectItem(sender); }

void ChessShop::boardShopCallback(Ref*) {
  if (m_bPopup) return;
  playEffect("snd/select.ogg");
  // m_nShopOldScene stays, so Back from the twin returns to the same place.
  replaceSceneById(SceneId::BoardShop);
}

void ChessShop::previewCallback(Ref*) {
  if (m_bPopup) return;
  playEffect("snd/select.ogg");
  setPreviewPopup();
}

void ChessShop::setPreviewPopup() {
  m_bPopup = true;
  Sprite* popup = Sprite::create("shop/popup.png");
  popup->setPosition(cx(), cy());
  addChild(popup, 0, kTagPreviewPopup);
  // The match draws set k's two sides from files 2k + 1 and 2k + 2; t is the piece type.
  const int k = cursor();
  // The longest name, "chessman/16_6.png" for the last set, needs 18 bytes with its terminator.
  char name[40];
  for (int t = 1; t <= 6; ++t) {
    // Six pieces 80 points apart run from -200 to 200, centred on the popup.
    const float x = -200.0f + 80.0f * (t - 1);
    std::snprintf(name, sizeof name, "chessman/%d_%d.png", 2 * k + 1, t);
    addAtOffset(popup, Sprite::create(name), x, 50);
    std::snprintf(name, sizeof name, "chessman/%d_%d.png", 2 * k + 2, t);
    addAtOffset(popup, Sprite::create(name), x, -100);
  }
  addCloseButton(popup, 250, 180, [this](Ref* r) { previewPopupXCallback(r); });
}

void ChessShop::previewPopupXCallback(Ref*) {
  m_bPopup = false;
  playEffect("snd/select.ogg");
  removeChildByTag(kTagPreviewPopup);
}
