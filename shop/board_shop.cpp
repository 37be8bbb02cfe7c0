#include "shop/board_shop.h"

#include "core/globals.h"
#include "core/scenes.h"
#include "core/sound.h"
#include "ui/scaffold.h"

using namespace vp;

BoardShop::BoardShop() : ShopLayer(ShopKind::Board, m_bBoardBuy, &m_nEquipBoard, &m_nBoardCursor) {}

Scene* BoardShop::createScene() { return ui::createSceneWith<BoardShop>(); }

void BoardShop::selectBoardCallback(Ref* sender) { selectItem(sender); }

void BoardShop::chessShopCallback(Ref*) {
  if (m_bPopup) return;
  playEffect("snd/select.ogg");
  // m_nShopOldScene stays, so Back from the twin returns to the same place.
  replaceSceneById(SceneId::ChessShop);
}
