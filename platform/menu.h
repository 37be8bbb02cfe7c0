// Menus of image buttons. A Menu is a plain node at (0, 0) of its parent by
// default; its items are placed in the menu's space. It takes a touch that
// begins on one of its enabled, visible items, shows that item's pressed look
// while the finger stays on it and activates it when the touch ends there.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/node.h"

namespace vp {

class Sprite;
class EventListenerTouchOneByOne;

class MenuItem : public Node {
public:
  using Callback = std::function<void(Ref* sender)>;
  void setCallback(const Callback& cb) { callback_ = cb; }
  virtual void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void activate();  // calls the callback with this item as sender
  Rect rect() const;        // the item's box in the menu's space
  void describe(std::string& out) const override;

protected:
  MenuItem() = default;
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// Shows the normal, pressed ("selected") or disabled sprite. Missing pressed
// and disabled looks fall back to the normal one.
class MenuItemSprite : public MenuItem {
public:
  static MenuItemSprite* create(Sprite* normal, Sprite* selected, const Callback& cb);
  static MenuItemSprite* create(Sprite* normal, Sprite* selected, Sprite* disabled, const Callback& cb);
  // One image holding both looks: `normal` and `pressed` are rectangles of it
  // (pixels from its top-left corner), as two-state button images are cut.
  static MenuItemSprite* createFromRects(const std::string& file, const Rect& normal, const Rect& pressed,
      const Callback& cb);
  bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, const Callback& cb);
  void setNormalImage(Sprite* s);
  void setSelectedImage(Sprite* s);
  void setDisabledImage(Sprite* s);
  Sprite* getNormalImage() const { return normal_; }
  Sprite* getSelectedImage() const { return selectedImg_; }
  Sprite* getDisabledImage() const { return disabled_; }
  void setEnabled(bool e) override;
  void selected() override;
  void unselected() override;

protected:
  MenuItemSprite() = default;
  void updateLook();
  void replaceImage(Sprite*& slot, Sprite* s, int z);
  Sprite* normal_ = nullptr;
  Sprite* selectedImg_ = nullptr;
  Sprite* disabled_ = nullptr;
};

// The same from image files.
class MenuItemImage : public MenuItemSprite {
public:
  static MenuItemImage* create(const std::string& normal, const std::string& selected, const Callback& cb);
  static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
      const Callback& cb);

protected:
  MenuItemImage() = default;
};

class Menu : public Node {
public:
  static Menu* create();
  static Menu* create(MenuItem* item);  // one-item menus are the common case
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  // Menu::create(a, b, c, nullptr) as well as Menu::create(a, b, c).
  template <class... Items>
  static Menu* create(MenuItem* first, Items... rest) {
    std::vector<MenuItem*> v{first};
    (pushItem(v, rest), ...);
    return createWithArray(v);
  }
  ~Menu() override;
  bool init() override;
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  void onEnter() override;
  void onExit() override;
  void describe(std::string& out) const override;

private:
  static void pushItem(std::vector<MenuItem*>& v, MenuItem* i) {
    if (i) v.push_back(i);
  }
  static void pushItem(std::vector<MenuItem*>&, std::nullptr_t) {}
  MenuItem* itemAt(const Vec2& world);
  bool enabled_ = true;
  MenuItem* tracked_ = nullptr;
  EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace vp
