/*
 * Assembles the parts scenes share from engine nodes, placed by fixed offsets from the centre of
 * the visible area. The ring label is shared state: addRingBox publishes it through mRingNum, and
 * dropRingLabel withdraws it when its scene goes.
 */
#include "ui/scaffold.h"

#include "core/screen.h"
#include "ui/ui.h"

namespace ui {

vp::Vec2 refreshScreen() {
  vp::Director* d = vp::Director::getInstance();
  mWinSize = d->getVisibleSize();
  origin = d->getVisibleOrigin();
  return centre();
}

void removeListeners(std::initializer_list<vp::EventListener*> listeners) {
  vp::EventDispatcher* d = vp::Director::getInstance()->getEventDispatcher();
  for (vp::EventListener* l : listeners)
    if (l) d->removeEventListener(l);
}

vp::Sprite* addBackdrop(vp::Node* layer) {
  vp::Sprite* bg = vp::Sprite::create("menu/menu_bg.png");
  bg->setPosition(centre());
  layer->addChild(bg, 0);
  return bg;
}

vp::Menu* addBackdropAndBack(vp::Node* layer, const vp::MenuItem::Callback& back, int backZ) {
  addBackdrop(layer);
  const vp::Vec2 c = centre();
  // The image stacks both looks, each 152 by 79: normal from y 0, pressed from y 79.
  vp::MenuItem* item = button("wait/back.png", vp::Rect(0, 0, 152, 79), vp::Rect(0, 79, 152, 79), back);
  item->setPosition(c.x - 236, c.y + 438);
  vp::Menu* menu = single(item);
  layer->addChild(menu, backZ);
  return menu;
}

vp::Label* addRingBox(vp::Node* layer, int z) {
  const vp::Vec2 c = centre();
  vp::Sprite* box = vp::Sprite::create("shop/myring.png");
  box->setPosition(c.x + 185, c.y + 445);
  layer->addChild(box, z);
  vp::Label* label = vp::Label::createWithTTF("", "fonts/arial.ttf", 24);
  label->setTextColor(vp::Color4B::BLACK);
  addAt(box, label, 0, -3);
  // The label starts empty and setRingNum takes no argument, so mRingNum has to be set before the
  // call.
  mRingNum = label;
  setRingNum();
  return label;
}

void dropRingLabel(vp::Label* label) {
  if (mRingNum == label) mRingNum = nullptr;
}

}  // namespace ui
