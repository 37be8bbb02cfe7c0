#pragma once
// The board shop: six boards, the chess-set shop's twin without a preview.
#include "shop/shop_layer.h"

class BoardShop : public ShopLayer {
public:
  BoardShop();
  static vp::Scene* createScene();
  CREATE_FUNC(BoardShop)
  const char* className() const override { return "BoardShop"; }

  void selectBoardCallback(vp::Ref* sender);
  void chessShopCallback(vp::Ref* sender);

protected:
  void tileCallback(vp::Ref* sender) override { selectBoardCallback(sender); }
  void tabCallback(vp::Ref* sender) override { chessShopCallback(sender); }
};
