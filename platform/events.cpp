/*
 * Delivers touches and keys to registered listeners and tracks which listener owns which touch. A
 * touch lives in a list from its beginning until it ends or is cancelled; a listener that accepts
 * the beginning stores the id in `claimed`, and only holders of the id hear what follows. A
 * dispatch walks a sorted, retained snapshot, so handlers may add or remove listeners while it
 * runs. Removal only empties a slot in the listener list, and empty slots are erased once no
 * dispatch is in progress.
 */
#include "platform/events.h"

#include <algorithm>
#include <map>

#include "platform/director.h"
#include "platform/node.h"

namespace vp {

Touch* Touch::create(int id, const Vec2& world) {
  auto* t = new Touch();
  t->id_ = id;
  // All three points start out equal, so the first delta is zero.
  t->location_ = t->previous_ = t->start_ = world;
  t->autorelease();
  return t;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  auto* l = new EventListenerTouchOneByOne();
  l->autorelease();
  return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
  auto* l = new EventListenerKeyboard();
  l->autorelease();
  return l;
}

// --- EventDispatcher ---

namespace {
// A listener taken out mid-touch never hears that touch end: it forgets the
// touches it held, or, put back, it would hear later touches with their ids.
void unregister(EventListener* l) {
  if (l->getKind() == EventListener::Kind::TOUCH_ONE_BY_ONE)
    static_cast<EventListenerTouchOneByOne*>(l)->claimed.clear();
  l->detach();
}
}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
  // A listener already registered is ignored, so it stands in the list once and its one retain
  // matches the one release on removal. The node is kept as a plain pointer and not retained.
  if (!l || !node || l->isRegistered()) return;
  l->retain();
  l->attach(node, 0);
  listeners_.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
  if (!l || l->isRegistered()) return;
  l->retain();
  // Zero is stored as 1, which puts such a listener behind the scene-graph ones; negative
  // priorities go ahead of them.
  l->attach(nullptr, priority == 0 ? 1 : priority);
  listeners_.push_back(l);
}

void EventDispatcher::removeEventListener(EventListener* l) {
  if (!l) return;
  for (auto& slot : listeners_)
    if (slot == l) {
      // The slot is emptied before the release, which may destroy the listener, so the list never
      // holds a dead pointer.
      slot = nullptr;
      unregister(l);
      l->release();
      break;
    }
  purge();
}

// Matches by the attached node, so fixed-priority listeners, whose node is null, stay. With
// `recursive` the whole subtree is cleared as well.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  for (auto& slot : listeners_)
    if (slot && slot->getAssociatedNode() == node) {
      EventListener* l = slot;
      slot = nullptr;
      unregister(l);
      l->release();
    }
  purge();
  if (recursive)
    for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& slot : listeners_)
    if (slot) {
      EventListener* l = slot;
      slot = nullptr;
      unregister(l);
      l->release();
    }
  purge();
  // Open touches are dropped without a cancel to anyone; a later move or end with one of their ids
  // finds no touch and does nothing.
  for (Touch* t : touches_) t->release();
  touches_.clear();
}

// Slots emptied during a dispatch are still in the list, so the size alone would count too many.
std::size_t EventDispatcher::listenerCount() const {
  return std::count_if(listeners_.begin(), listeners_.end(), [](auto* l) { return l != nullptr; });
}

void EventDispatcher::purge() {
  // Handlers may start a dispatch of their own, which raises the count to 2. The erasing then
  // waits for the outermost dispatch, which calls this again after bringing the count to zero.
  if (dispatching_ > 0) return;
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

namespace {
// Gives each node its place in drawing order: children with negative z, then the node, then the
// rest. The children must already be sorted by z, because the first loop stops at the first one
// that is not negative. A root with leaf children at z -1, 0 and 2 gets number 1, and they get 0,
// 2 and 3.
void numberTree(Node* n, std::map<const Node*, int>& order, int& next) {
  const auto& kids = n->getChildren();
  std::size_t i = 0;
  for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberTree(kids[i], order, next);
  order[n] = next++;
  for (; i < kids.size(); ++i) numberTree(kids[i], order, next);
}
}  // namespace

std::vector<EventListener*> EventDispatcher::ordered(EventListener::Kind kind) const {
  std::map<const Node*, int> order;
  int next = 0;
  if (Scene* s = Director::getInstance()->getRunningScene()) numberTree(s, order, next);
  std::vector<std::pair<long, EventListener*>> graph, fixedNeg, fixedPos;
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    EventListener* l = listeners_[i];
    if (!l || l->getKind() != kind) continue;
    // The key joins node number and list index, negated so that the highest sorts first: node 2 at
    // index 5 gives -200005 and goes ahead of node 1 at index 9 with -100009. The index must stay
    // below 100000, or neighbouring nodes would mix.
    if (Node* n = l->getAssociatedNode()) {
      auto it = order.find(n);
      if (it == order.end() || !n->isRunning()) continue;  // not on screen
      // Drawn later hears first; among listeners of one node, the newer first.
      graph.push_back({-(long(it->second) * 100000 + long(i)), l});
    } else if (l->getFixedPriority() < 0) {
      // Here the older of two equal priorities goes first: priority -2 gives -199997 at index 3
      // and -199996 at index 4.
      fixedNeg.push_back({l->getFixedPriority() * 100000L + long(i), l});
    } else {
      fixedPos.push_back({l->getFixedPriority() * 100000L + long(i), l});
    }
  }
  auto byKey = [](auto& v) {
    std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first < b.first; });
  };
  byKey(graph);
  byKey(fixedNeg);
  byKey(fixedPos);
  std::vector<EventListener*> out;
  for (auto& p : fixedNeg) out.push_back(p.second);
  for (auto& p : graph) out.push_back(p.second);
  for (auto& p : fixedPos) out.push_back(p.second);
  return out;
}

namespace {
// Keeps the listeners of a snapshot alive until the loop is over. Without it, a handler that
// removes a listener could destroy one the loop has yet to reach.
struct Hold {
  std::vector<EventListener*> ls;
  explicit Hold(std::vector<EventListener*> v) : ls(std::move(v)) {
    for (auto* l : ls) l->retain();
  }
  ~Hold() {
    for (auto* l : ls) l->release();
  }
};
}  // namespace

// Those that own a touch, in priority order; those no longer on screen (a
// button that replaced its scene) still hear the end, last.
std::vector<EventListener*> EventDispatcher::claimants(int id) const {
  std::vector<EventListener*> out;
  auto owns = [id](EventListener* l) {
    auto* t = static_cast<EventListenerTouchOneByOne*>(l);
    return std::find(t->claimed.begin(), t->claimed.end(), id) != t->claimed.end();
  };
  for (auto* l : ordered(EventListener::Kind::TOUCH_ONE_BY_ONE))
    if (owns(l)) out.push_back(l);
  // Picks up owners that ordered() left out, so that they too give up the id.
  for (auto* l : listeners_)
    if (l && l->getKind() == EventListener::Kind::TOUCH_ONE_BY_ONE && owns(l) &&
        std::find(out.begin(), out.end(), l) == out.end())
      out.push_back(l);
  return out;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& world) {
  dispatchTouchCancelled(id);  // a stale touch with the same id
  Touch* touch = Touch::create(id, world);
  // This reference belongs to the list and is given back in finishTouch or
  // removeAllEventListeners.
  touch->retain();
  touches_.push_back(touch);
  ++dispatching_;
  {
    Hold hold(ordered(EventListener::Kind::TOUCH_ONE_BY_ONE));
    for (EventListener* base : hold.ls) {
      auto* l = static_cast<EventListenerTouchOneByOne*>(base);
      // Tested here and not only in the snapshot, because an earlier handler may have removed or
      // disabled this listener in the meantime.
      if (!l->isRegistered() || !l->isEnabled() || !l->onTouchBegan) continue;
      Node* n = l->getAssociatedNode();
      if (n && !n->isRunning()) continue;
      Event ev(Event::Type::TOUCH);
      ev.setCurrentTarget(n);
      if (l->onTouchBegan(touch, &ev)) {
        l->claimed.push_back(id);
        // An owner that does not swallow lets the loop go on, so one touch can have several
        // owners.
        if (l->isSwallowTouches()) break;
      }
      if (ev.isStopped()) break;
    }
  }
  --dispatching_;
  purge();
}

namespace {
Touch* findTouch(std::vector<Touch*>& v, int id) {
  for (Touch* t : v)
    if (t->getID() == id) return t;
  return nullptr;
}
}  // namespace

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& world) {
  // A move whose touch never began, or is already over, is ignored.
  Touch* touch = findTouch(touches_, id);
  if (!touch) return;
  touch->moveTo(world);
  ++dispatching_;
  {
    Hold hold(ordered(EventListener::Kind::TOUCH_ONE_BY_ONE));
    for (EventListener* base : hold.ls) {
      auto* l = static_cast<EventListenerTouchOneByOne*>(base);
      // A disabled owner misses the move but keeps its claim, so it hears later moves if it is
      // enabled again.
      if (!l->isRegistered() || !l->isEnabled()) continue;
      if (std::find(l->claimed.begin(), l->claimed.end(), id) == l->claimed.end()) continue;
      // Stopping the event has no effect on a move: the loop does not ask, and the other owners
      // still hear it.
      Event ev(Event::Type::TOUCH);
      ev.setCurrentTarget(l->getAssociatedNode());
      if (l->onTouchMoved) l->onTouchMoved(touch, &ev);
    }
  }
  --dispatching_;
  purge();
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& world) { finishTouch(id, &world); }

void EventDispatcher::dispatchTouchCancelled(int id) { finishTouch(id, nullptr); }

// Every claimant forgets the touch; a disabled one hears a cancel but no end.
void EventDispatcher::finishTouch(int id, const Vec2* world) {
  Touch* touch = findTouch(touches_, id);
  if (!touch) return;
  // Taken out before any handler runs, so a handler that ends or cancels the same id again finds
  // nothing. The list's reference passes to this function, which releases it after the last
  // handler.
  touches_.erase(std::find(touches_.begin(), touches_.end(), touch));
  // A cancel brings no point, so the touch stays where it last was.
  if (world) touch->moveTo(*world);
  ++dispatching_;
  {
    Hold hold(claimants(id));
    for (EventListener* base : hold.ls) {
      auto* l = static_cast<EventListenerTouchOneByOne*>(base);
      auto it = std::find(l->claimed.begin(), l->claimed.end(), id);
      if (it == l->claimed.end()) continue;
      l->claimed.erase(it);
      if (!l->isRegistered() || (world && !l->isEnabled())) continue;
      const auto& handler = world ? l->onTouchEnded : l->onTouchCancelled;
      if (!handler) continue;
      Event ev(Event::Type::TOUCH);
      ev.setCurrentTarget(l->getAssociatedNode());
      handler(touch, &ev);
    }
  }
  --dispatching_;
  touch->release();  // the list's reference
  purge();
}

// Keys have no owner: press and release are each offered to the listeners in order until one stops
// the event. A listener can therefore hear a release whose press was stopped before it.
void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
  ++dispatching_;
  {
    Hold hold(ordered(EventListener::Kind::KEYBOARD));
    for (EventListener* base : hold.ls) {
      auto* l = static_cast<EventListenerKeyboard*>(base);
      if (!l->isRegistered() || !l->isEnabled()) continue;
      Event ev(Event::Type::KEYBOARD);
      ev.setCurrentTarget(l->getAssociatedNode());
      const auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
      if (fn) fn(code, &ev);
      if (ev.isStopped()) break;
    }
  }
  --dispatching_;
  purge();
}

}  // namespace vp
