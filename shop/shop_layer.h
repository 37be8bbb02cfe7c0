#pragma once
// What the chess-set shop and the board shop share: the tiles of one
// catalogue, selecting, buying and equipping, the marks, the ring label, the
// not-enough-rings popup, the tab to the twin shop and Back.
#include <string>

#include "platform/platform.h"
#include "shop/catalogue.h"

class ShopLayer : public vp::Layer {
public:
  ~ShopLayer() override;
  bool init() override;

  void timer(float dt);
  void backCallback(vp::Ref* sender);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);
  void buyCallback(vp::Ref* sender);
  void useCallback(vp::Ref* sender);
  void setNotPopup();
  void notPopupXCallback(vp::Ref* sender);
  void setButton();
  void setSoldOut();

  static constexpr int kTagNotPopup = 1;
  static constexpr int kTagPreviewPopup = 2;

  vp::Sprite* m_pCursorMark = nullptr;
  vp::Sprite* m_pEquipMark = nullptr;
  vp::Sprite* m_pSoldOut[kChessmanCount] = {};
  vp::Menu* m_pBuyMenu = nullptr;
  vp::Menu* m_pUseMenu = nullptr;
  vp::Label* m_pNameLabel = nullptr;
  vp::Label* m_pExpLabel = nullptr;
  vp::Label* m_pRingLabel = nullptr;
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;
  bool m_bPopup = false;

  ShopKind kind() const { return kind_; }
  // The selected and the equipped item; an index outside the catalogue
  // (a hand-edited global) reads as the built-in item.
  int cursor() const;
  int equipped() const;
  bool owned(int index) const;

protected:
  ShopLayer(ShopKind kind, unsigned char* owned, int* equip, int* cursor);

  // The tapped tile's tag is its index.
  void selectItem(vp::Ref* sender);
  // A tile's and the twin shop's tab's buttons, and what lies between the
  // description box and the buy button (the chess-set shop's preview).
  virtual void tileCallback(vp::Ref* sender) = 0;
  virtual void tabCallback(vp::Ref* sender) = 0;
  virtual void addBelowDescription() {}

  float cx() const;
  float cy() const;
  // "shop/us/<file>", in the language's folder.
  static std::string localised(const char* file);
  // Puts `child` at an offset from the centre of `parent`'s image.
  static void addAtOffset(vp::Node* parent, vp::Node* child, float dx, float dy, int tag = -1);
  // The popups' close button at an offset from the popup's centre.
  static void addCloseButton(vp::Node* popup, float dx, float dy, const vp::MenuItem::Callback& cb);

private:
  void showTexts();
  static void keepInside(vp::Label* label, float dx, float dy);

  ShopKind kind_;
  unsigned char* owned_;
  int* equip_;
  int* cursor_;
};
