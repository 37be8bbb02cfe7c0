// Touches and keys. Listeners with scene-graph priority hear an event in the
// reverse of drawing order (what is drawn on top hears first) and only while
// their node is in the running scene; fixed-priority listeners come after
// them, lowest priority value first. A one-by-one touch listener that returns
// true from onTouchBegan owns that touch (moved, ended); if it swallows,
// the listeners after it never see the touch.
#pragma once
#include <functional>
#include <vector>

#include "platform/node.h"

namespace vp {

class Touch : public Ref {
public:
  static Touch* create(int id, const Vec2& world);
  int getID() const { return id_; }
  Vec2 getLocation() const { return location_; }  // world (design) points
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }
  void moveTo(const Vec2& world) {
    previous_ = location_;
    location_ = world;
  }

private:
  Touch() = default;
  int id_ = 0;
  Vec2 location_, previous_, start_;
};

class Event {
public:
  enum class Type { TOUCH, KEYBOARD, CUSTOM };
  explicit Event(Type t) : type_(t) {}
  Type getType() const { return type_; }
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  Node* getCurrentTarget() const { return target_; }
  void setCurrentTarget(Node* n) { target_ = n; }

private:
  Type type_;
  bool stopped_ = false;
  Node* target_ = nullptr;
};

// Back is key code 6: Escape and the mouse's back button on the desktop.
enum class KeyCode : int {
  KEY_NONE = 0,
  KEY_BACK = 6,
  KEY_ESCAPE = 6,
  KEY_MENU = 15,
  KEY_BACKSPACE = 7,
  KEY_RETURN = 35,
  KEY_ENTER = 35,
  KEY_SPACE = 59,
  KEY_LEFT_ARROW = 26,
  KEY_RIGHT_ARROW = 27,
  KEY_UP_ARROW = 28,
  KEY_DOWN_ARROW = 29,
  KEY_OTHER = 1000,
};

class EventListener : public Ref {
public:
  enum class Kind { TOUCH_ONE_BY_ONE, KEYBOARD };
  Kind getKind() const { return kind_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  Node* getAssociatedNode() const { return node_; }
  // Maintained by the dispatcher.
  void attach(Node* node, int fixedPriority) {
    node_ = node;
    fixedPriority_ = fixedPriority;
    registered_ = true;
  }
  void detach() {
    node_ = nullptr;
    registered_ = false;
  }
  bool isRegistered() const { return registered_; }
  int getFixedPriority() const { return fixedPriority_; }

protected:
  explicit EventListener(Kind k) : kind_(k) {}
  Kind kind_;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
  static EventListenerTouchOneByOne* create();
  void setSwallowTouches(bool s) { swallow_ = s; }
  bool isSwallowTouches() const { return swallow_; }
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
  std::vector<int> claimed;  // ids of the touches it owns

private:
  EventListenerTouchOneByOne() : EventListener(Kind::TOUCH_ONE_BY_ONE) {}
  bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
  static EventListenerKeyboard* create();
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

private:
  EventListenerKeyboard() : EventListener(Kind::KEYBOARD) {}
};

class EventDispatcher {
public:
  // The dispatcher retains the listener until it is removed.
  void addEventListenerWithSceneGraphPriority(EventListener* l, Node* node);
  void addEventListenerWithFixedPriority(EventListener* l, int priority);
  void removeEventListener(EventListener* l);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeAllEventListeners();
  std::size_t listenerCount() const;

  // Called by the backends and the driver.
  void dispatchTouchBegan(int id, const Vec2& world);
  void dispatchTouchMoved(int id, const Vec2& world);
  void dispatchTouchEnded(int id, const Vec2& world);
  void dispatchTouchCancelled(int id);
  void dispatchKey(KeyCode code, bool pressed);

private:
  std::vector<EventListener*> ordered(EventListener::Kind kind) const;
  std::vector<EventListener*> claimants(int touchId) const;
  // The end of a touch: at `world` when it ended, cancelled when null.
  void finishTouch(int id, const Vec2* world);
  void purge();
  std::vector<EventListener*> listeners_;
  std::vector<Touch*> touches_;
  int dispatching_ = 0;
};

}  // namespace vp
