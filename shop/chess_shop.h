#pragma once
// The chess-set shop: eight sets, with a preview of both sides of each.
#include "shop/shop_layer.h"

class ChessShop : public ShopLayer {
public:
  ChessShop();
  static vp::Scene* createScene();
  CREATE_FUNC(ChessShop)
  const char* className() const override { return "ChessShop"; }

  void selectChessmanCallback(vp::Ref* sender);
  void boardShopCallback(vp::Ref* sender);
  void previewCallback(vp::Ref* sender);
  void setPreviewPopup();
  void previewPopupXCallback(vp::Ref* sender);

protected:
  void tileCallback(vp::Ref* sender) override { selectChessmanCallback(sender); }
  void tabCallback(vp::Ref* sender) override { boardShopCallback(sender); }
  void addBelowDescription() override;
};
