/*
 * Runs image buttons: a menu's touch listener finds the item under the finger, holds it for the
 * length of the touch and fires its callback on release. Sprite items keep up to three images as
 * children and show one according to their enabled and selected flags. The held item is retained
 * from the start of the touch until it ends, is cancelled or the menu leaves the scene. The
 * listener is made in init but registered only between onEnter and onExit.
 */
#include "platform/menu.h"

#include "platform/director.h"
#include "platform/events.h"
#include "platform/sprite.h"

namespace vp {

// --- MenuItem ---

void MenuItem::setEnabled(bool e) { enabled_ = e; }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  Callback cb = callback_;  // the callback may replace this item's callback or free the item
  retain();
  cb(this);
  release();
}

Rect MenuItem::rect() const { return getBoundingBox(); }

void MenuItem::describe(std::string& out) const {
  Node::describe(out);
  if (!enabled_) out += " disabled";
  if (selected_) out += " selected";
}

// --- MenuItemSprite ---

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, const Callback& cb) {
  return create(normal, selected, nullptr, cb);
}

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Sprite* disabled, const Callback& cb) {
  auto* m = new MenuItemSprite();
  m->initWithSprites(normal, selected, disabled, cb);
  m->autorelease();
  return m;
}

MenuItemSprite* MenuItemSprite::createFromRects(const std::string& file, const Rect& normal, const Rect& pressed,
    const Callback& cb) {
  return create(Sprite::create(file, normal), Sprite::create(file, pressed), nullptr, cb);
}

bool MenuItemSprite::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, const Callback& cb) {
  callback_ = cb;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

void MenuItemSprite::replaceImage(Sprite*& slot, Sprite* s, int z) {
  // Setting the sprite already in place must stop here: going on would remove it from the node,
  // which could free it before it is added again.
  if (slot == s) return;
  if (slot) removeChild(slot, true);
  slot = s;
  if (s) {
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(Vec2::ZERO);
    addChild(s, z);
  }
  updateLook();
}

void MenuItemSprite::setNormalImage(Sprite* s) {
  replaceImage(normal_, s, 0);
  // Menu::itemAt tests against the content size, so the normal image alone sets the touch area,
  // whatever the size of the other two.
  if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Sprite* s) { replaceImage(selectedImg_, s, 1); }
void MenuItemSprite::setDisabledImage(Sprite* s) { replaceImage(disabled_, s, 2); }

void MenuItemSprite::setEnabled(bool e) {
  MenuItem::setEnabled(e);
  updateLook();
}
void MenuItemSprite::selected() {
  MenuItem::selected();
  updateLook();
}
void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateLook();
}

void MenuItemSprite::updateLook() {
  Sprite* show = normal_;
  // A disabled item without a disabled image shows the normal one even while selected, since the
  // pressed look also needs enabled_.
  if (!enabled_ && disabled_) show = disabled_;
  else if (enabled_ && selected_ && selectedImg_) show = selectedImg_;
  for (Sprite* s : {normal_, selectedImg_, disabled_})
    if (s) s->setVisible(s == show);
}

// --- MenuItemImage ---

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& cb) {
  return create(normal, selected, "", cb);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
    const std::string& disabled, const Callback& cb) {
  auto* m = new MenuItemImage();
  // An empty file name becomes a null sprite, which updateLook replaces with the normal look.
  m->initWithSprites(Sprite::create(normal), selected.empty() ? nullptr : Sprite::create(selected),
      disabled.empty() ? nullptr : Sprite::create(disabled), cb);
  m->autorelease();
  return m;
}

// --- Menu ---

Menu* Menu::create() { return createWithArray({}); }
Menu* Menu::create(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* m = new Menu();
  m->init();
  for (MenuItem* i : items)
    if (i) m->addChild(i);
  m->autorelease();
  return m;
}

Menu::~Menu() {
  if (listener_) {
    // The listener's callbacks capture this menu as a bare pointer, so it is detached before the
    // menu is gone.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
  }
  if (tracked_) tracked_->release();
}

bool Menu::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2::ZERO);
  setPosition(Vec2::ZERO);
  listener_ = EventListenerTouchOneByOne::create();
  listener_->retain();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](Touch* t, Event*) {
    // While one finger holds an item, a second touch is refused, so tracked_ never has to follow
    // two.
    if (!enabled_ || !isVisibleInTree() || tracked_) return false;
    MenuItem* item = itemAt(t->getLocation());
    if (!item) return false;
    tracked_ = item;
    tracked_->retain();
    tracked_->selected();
    return true;
  };
  listener_->onTouchMoved = [this](Touch* t, Event*) {
    if (!tracked_) return;
    MenuItem* item = itemAt(t->getLocation());
    // Sliding onto another item does not press that one; the first item loses its pressed look and
    // regains it if the finger comes back.
    if (item == tracked_) tracked_->selected();
    else tracked_->unselected();
  };
  listener_->onTouchEnded = [this](Touch* t, Event*) {
    if (!tracked_) return;
    MenuItem* item = tracked_;
    // Cleared before the callback runs: if that takes the menu off screen, onExit finds nothing
    // held and does not release the item a second time. The local pointer now owns the reference.
    tracked_ = nullptr;
    item->unselected();
    retain();  // the callback may remove this menu from its scene
    // The item may have been removed, hidden or disabled during the touch; the parent check and
    // itemAt keep it from firing then.
    if (enabled_ && item->getParent() == this && itemAt(t->getLocation()) == item) item->activate();
    item->release();
    // This may free the menu, so no member is used after it.
    release();
  };
  listener_->onTouchCancelled = [this](Touch*, Event*) {
    if (!tracked_) return;
    tracked_->unselected();
    tracked_->release();
    tracked_ = nullptr;
  };
  return true;
}

void Menu::onEnter() {
  Node::onEnter();
  if (listener_ && !listener_->isRegistered())
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
  // Paired with the check in onEnter, so leaving and coming back registers the listener once each
  // time.
  if (listener_ && listener_->isRegistered())
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
  // The end of a touch held now will not reach us: let go of its item, or
  // the menu would refuse every touch once it is back on screen.
  if (tracked_) {
    MenuItem* item = tracked_;
    tracked_ = nullptr;
    item->unselected();
    item->release();
  }
  Node::onExit();
}

MenuItem* Menu::itemAt(const Vec2& world) {
  const auto& kids = getChildren();
  // Walks the children from last to first, so where two items overlap the later one wins. Hidden
  // and disabled items are passed over and do not block an item beneath them.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    const Vec2 local = item->convertToNodeSpace(world);
    const Size& s = item->getContentSize();
    // Both edges count: an item 100 wide is hit at x = 0 and at x = 100.
    if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) return item;
  }
  return nullptr;
}

void Menu::describe(std::string& out) const {
  Node::describe(out);
  if (!enabled_) out += " disabled";
}

}  // namespace vp
