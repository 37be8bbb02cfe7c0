/*
 * Keeps a tree of reference-counted nodes and drives their timers and actions. These live in two
 * file-wide lists, not in the nodes, and the tick functions advance the entries whose node is
 * running. Code called from a tick may change the lists, so removal marks an entry dead and
 * sweep() erases it once no tick is active. onEnter() and onExit() switch a whole branch between
 * running and not running, and drawing walks the same tree.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/actions.h"
#include "platform/director.h"
#include "platform/events.h"
#include "platform/internal.h"
#include "platform/node.h"

namespace vp {

namespace {
std::uint64_t g_arrival = 0;
std::uint64_t g_serial = 0;
constexpr double kEps = 1e-6;  // frames of 1/60 s must add up to whole seconds

struct TimerEntry {
  // Not retained; the node's destructor marks its entries dead, so test dead before following this
  // pointer.
  Node* target;
  std::string key;
  Node::TimerFn fn;
  float interval;
  double elapsed = 0;
  bool once = false;
  bool dead = false;
};
// Entries are held by pointer so that one stays at its address while callbacks append to the
// vector.
std::vector<std::unique_ptr<TimerEntry>> g_timers;
int g_timerDepth = 0;

struct ActionEntry {
  Node* target;
  Action* action;
  bool dead = false;
};
std::vector<std::unique_ptr<ActionEntry>> g_actions;
int g_actionDepth = 0;

// Erases dead entries only when depth is 0, because a running tick still holds indices and entry
// pointers into the list.
template <class V>
void sweep(V& v, int depth) {
  if (depth > 0) return;
  v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->dead; }), v.end());
}

// The dead flag goes up before stop() and makes a second call do nothing, so the list's reference
// is released once. The entry itself stays until sweep().
void killAction(ActionEntry& e) {
  if (e.dead) return;
  e.dead = true;
  e.action->stop();
  e.action->release();
}
}  // namespace

namespace detail {

void tickTimers(float dt) {
  ++g_timerDepth;
  // Fixing the count here leaves timers added by callbacks for the next tick.
  const std::size_t n = g_timers.size();
  for (std::size_t i = 0; i < n; ++i) {
    TimerEntry* e = g_timers[i].get();
    if (e->dead || !e->target->isRunning()) continue;
    e->elapsed += dt;
    if (e->interval > 0 && e->elapsed + kEps < e->interval) continue;
    // The callback gets the whole accumulated time and no remainder is carried over: with interval
    // 0.5 and ticks of 0.2 it fires at the third with 0.6, then counts from 0.
    const float passed = float(e->elapsed);
    e->elapsed = 0;
    // Marked before the call so that a callback scheduling the same key again gets a new entry
    // instead of this spent one.
    if (e->once) e->dead = true;
    Node* target = e->target;
    Node::TimerFn fn = e->fn;  // the entry may be replaced by the call
    target->retain();
    fn(passed);
    target->release();
  }
  --g_timerDepth;
  sweep(g_timers, g_timerDepth);
}

void tickActions(float dt) {
  ++g_actionDepth;
  const std::size_t n = g_actions.size();
  for (std::size_t i = 0; i < n; ++i) {
    ActionEntry* e = g_actions[i].get();
    if (e->dead || !e->target->isRunning()) continue;
    Node* target = e->target;
    Action* action = e->action;
    target->retain();
    action->retain();
    action->step(dt);
    if (!e->dead && action->isDone()) killAction(*e);
    action->release();
    target->release();
  }
  --g_actionDepth;
  sweep(g_actions, g_actionDepth);
}

void forgetTimers(Node* target) {
  for (auto& e : g_timers)
    if (e->target == target) e->dead = true;
  sweep(g_timers, g_timerDepth);
}

void forgetActions(Node* target) {
  for (auto& e : g_actions)
    if (e->target == target) killAction(*e);
  sweep(g_actions, g_actionDepth);
}

void resetTimersAndActions() {
  for (auto& e : g_actions) killAction(*e);
  for (auto& e : g_timers) e->dead = true;
  sweep(g_actions, g_actionDepth);
  sweep(g_timers, g_timerDepth);
}

// A live action on a running node gives 0. Otherwise the shortest remaining wait counts: interval
// 2 with 0.5 elapsed gives 1.5, and no running timer gives infinity.
double secondsToNextTimer() {
  for (const auto& e : g_actions)
    if (!e->dead && e->target->isRunning()) return 0;
  double next = std::numeric_limits<double>::infinity();
  for (const auto& e : g_timers) {
    if (e->dead || !e->target->isRunning()) continue;
    next = std::min(next, std::max(0.0, double(e->interval) - e->elapsed));
  }
  return next;
}

std::size_t timerCount() {
  return std::count_if(g_timers.begin(), g_timers.end(), [](const auto& e) { return !e->dead; });
}
std::size_t actionCount() {
  return std::count_if(g_actions.begin(), g_actions.end(), [](const auto& e) { return !e->dead; });
}

// Rounds to three decimals and trims trailing zeros: 1.5 passes through "1.500" to "1.5", and
// -0.0004 gives "0". The point stops the trimming, so 100 keeps its zeros.
std::string num(float v) {
  float r = std::round(v * 1000.0f) / 1000.0f;
  if (r == 0) r = 0;  // no "-0"
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", double(r));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '\n') out += "\\n";
    else if (ch == '"') out += "\\\"";
    else if (ch == '\\') out += "\\\\";
    else out += ch;
  }
  return out + "\"";
}

}  // namespace detail

// --- Transform ---

Transform Transform::operator*(const Transform& B) const {
  Transform r;
  r.a = a * B.a + c * B.b;
  r.b = b * B.a + d * B.b;
  r.c = a * B.c + c * B.d;
  r.d = b * B.c + d * B.d;
  r.tx = a * B.tx + c * B.ty + tx;
  r.ty = b * B.tx + d * B.ty + ty;
  return r;
}

// A zero determinant, as from a scale of 0, has no inverse and yields the identity. Scale 2 with
// tx 10 inverts to scale 0.5 with tx -5, taking 14 back to 2.
Transform Transform::inverse() const {
  const float det = a * d - b * c;
  Transform r;
  if (det == 0) return r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

// --- Node ---

Node::Node() : serial_(++g_serial) {}

Node* Node::create() {
  auto* n = new Node();
  n->autorelease();
  return n;
}

Node::~Node() {
  detail::forgetTimers(this);
  detail::forgetActions(this);
  if (auto* d = Director::getInstance()->getEventDispatcher()) d->removeEventListenersForTarget(this);
  // A child retained elsewhere outlives this node, so its parent_ must be cleared before the
  // release.
  for (Node* c : children_) {
    if (c->running_) c->onExit();
    c->parent_ = nullptr;
    c->release();
  }
  children_.clear();
}

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : -1); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : -1); }
// The shorter overloads end here, passing on the child's own z and tag where none is given, and
// leave the null check to this one. To move a node, detach it first.
void Node::addChild(Node* child, int z, int tag) {
  if (!child || child == this || child->parent_) return;  // one parent per node
  insertChild(child, z, tag);
}

// onEnter() comes last so that the child already has its parent and its place in the draw order
// when its code runs.
void Node::insertChild(Node* child, int z, int tag) {
  child->retain();
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  child->arrival_ = ++g_arrival;
  children_.push_back(child);
  sortChildren();
  if (running_) child->onEnter();
}

void Node::sortChildren() {
  std::stable_sort(children_.begin(), children_.end(),
      [](const Node* x, const Node* y) { return x->z_ != y->z_ ? x->z_ < y->z_ : x->arrival_ < y->arrival_; });
}

Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

// The child leaves the list first, so onExit() and cleanup() find it gone from there while its
// parent_ is still set. release() may delete the child, so it must be last.
void Node::detachChild(Node* child, std::size_t index, bool doCleanup) {
  children_.erase(children_.begin() + std::ptrdiff_t(index));
  if (child->running_) child->onExit();
  if (doCleanup) child->cleanup();
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChild(Node* child, bool doCleanup) {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i] == child) return detachChild(child, i, doCleanup);
}

void Node::removeChildByTag(int tag, bool doCleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, doCleanup);
}

void Node::removeAllChildren() {
  while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, true);
}

// The node may be deleted by this call; a caller that goes on using it needs its own reference.
void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this, true);
}

// A new arrival number puts the child after siblings with the same z, even if its z is unchanged:
// reordering A in A, B to their common z gives B, A.
void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  child->z_ = z;
  child->arrival_ = ++g_arrival;
  sortChildren();
}

void Node::setLocalZOrder(int z) {
  if (parent_) parent_->reorderChild(this, z);
  else z_ = z;
}

Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return running_;
}

// Positive rotation is clockwise with y up: at 90 degrees (1, 0) maps to (0, -1). An unscaled,
// unrotated 100 by 40 node at (200, 100) with a centred anchor gets the translation (150, 80), or
// (200, 100) when the anchor is ignored.
Transform Node::nodeToParentTransform() const {
  const float rad = rotation_ * 3.14159265358979f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const Vec2 ap(anchor_.x * size_.width, anchor_.y * size_.height);
  Transform rs;
  rs.a = cs * scaleX_;
  rs.b = -sn * scaleX_;
  rs.c = sn * scaleY_;
  rs.d = cs * scaleY_;
  // Scale and rotate about the anchor point, then put the anchor at the position.
  const Vec2 at = ignoreAnchor_ ? pos_ + ap : pos_;
  const Vec2 moved = rs.apply(-ap);
  rs.tx = at.x + moved.x;
  rs.ty = at.y + moved.y;
  return rs;
}

Transform Node::nodeToWorldTransform() const {
  Transform t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpace(const Vec2& world) const { return nodeToWorldTransform().inverse().apply(world); }

Vec2 Node::getWorldPosition() const {
  return convertToWorldSpace(Vec2(anchor_.x * size_.width, anchor_.y * size_.height));
}

// Takes the extremes of the four transformed corners, since rotation can make any of them the
// outermost: a 100 by 40 node turned by 90 degrees gives 40 by 100.
Rect Node::getBoundingBox() const {
  const Transform t = nodeToParentTransform();
  const Vec2 p[4] = {t.apply({0, 0}), t.apply({size_.width, 0}), t.apply({0, size_.height}),
      t.apply({size_.width, size_.height})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- actions on a node ---

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // The list keeps its own reference until the action ends or is stopped, so an autoreleased
  // action outlives the pool's drain.
  action->retain();
  action->startWithTarget(this);
  g_actions.push_back(std::make_unique<ActionEntry>(ActionEntry{this, action}));
  return action;
}

void Node::stopAllActions() { detail::forgetActions(this); }

void Node::stopAction(Action* action) {
  for (auto& e : g_actions)
    if (e->target == this && e->action == action) killAction(*e);
  sweep(g_actions, g_actionDepth);
}

void Node::stopActionByTag(int tag) {
  for (auto& e : g_actions)
    if (!e->dead && e->target == this && e->action->getTag() == tag) {
      killAction(*e);
      break;
    }
  sweep(g_actions, g_actionDepth);
}

Action* Node::getActionByTag(int tag) const {
  for (auto& e : g_actions)
    if (!e->dead && e->target == this && e->action->getTag() == tag) return e->action;
  return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
  std::size_t n = 0;
  for (auto& e : g_actions)
    if (!e->dead && e->target == this) ++n;
  return n;
}

// --- timers ---

void Node::schedule(const TimerFn& fn, float interval, const std::string& key) {
  // A live key is updated in place and keeps its elapsed time: with 0.8 s gathered, a change to
  // 0.5 s fires at the next tick. Dead entries are passed over, so a key unscheduled during a tick
  // can be scheduled again at once.
  for (auto& e : g_timers)
    if (!e->dead && e->target == this && e->key == key) {
      e->fn = fn;
      e->interval = interval;
      e->once = false;
      return;
    }
  g_timers.push_back(std::make_unique<TimerEntry>(TimerEntry{this, key, fn, interval}));
}

void Node::scheduleOnce(const TimerFn& fn, float delay, const std::string& key) {
  schedule(fn, delay, key);
  // schedule() clears once, so the flag is set afterwards on the entry it just made or updated.
  for (auto& e : g_timers)
    if (!e->dead && e->target == this && e->key == key) e->once = true;
}

void Node::unschedule(const std::string& key) {
  for (auto& e : g_timers)
    if (e->target == this && e->key == key) e->dead = true;
  sweep(g_timers, g_timerDepth);
}

bool Node::isScheduled(const std::string& key) const {
  for (auto& e : g_timers)
    if (!e->dead && e->target == this && e->key == key) return true;
  return false;
}

void Node::scheduleUpdate() {
  schedule([this](float dt) { update(dt); }, 0, "update");
}
void Node::unscheduleUpdate() { unschedule("update"); }
void Node::unscheduleAllCallbacks() { detail::forgetTimers(this); }

// --- running ---

void Node::onEnter() {
  // Set first so that insertChild() enters children added meanwhile, which the copy lacks. The
  // tests in the loop skip a child that was removed or has already been entered.
  running_ = true;
  // Copy: a child's onEnter may add or remove siblings.
  std::vector<Node*> kids = children_;
  for (Node* c : kids) c->retain();
  for (Node* c : kids) {
    if (c->parent_ == this && !c->running_) c->onEnter();
    c->release();
  }
}

void Node::onExit() {
  running_ = false;
  std::vector<Node*> kids = children_;
  for (Node* c : kids) c->retain();
  for (Node* c : kids) {
    if (c->parent_ == this && c->running_) c->onExit();
    c->release();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  if (auto* d = Director::getInstance()->getEventDispatcher()) d->removeEventListenersForTarget(this);
  for (Node* c : children_) c->cleanup();
}

// --- drawing ---

void Node::draw(Renderer&, const Transform&) {}

// Relies on children_ being sorted by z: with z of -2, 0 and 3 the first loop draws -2, then the
// node draws itself, and i carries on with 0 and 3. A hidden node skips its whole branch.
void Node::visit(Renderer& r, const Transform& parent) {
  if (!visible_) return;
  const Transform world = parent * nodeToParentTransform();
  std::size_t i = 0;
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, world);
  draw(r, world);
  for (; i < children_.size(); ++i) children_[i]->visit(r, world);
}

const char* Node::className() const {
  // Allocated once and not freed, so the returned pointers stay valid; a std::map does not move
  // its elements when it grows.
  static auto* names = new std::map<std::type_index, std::string>();
  const std::type_info& t = typeid(*this);
  auto it = names->find(t);
  if (it == names->end()) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : t.name();
    std::free(d);
    for (const char* prefix : {"vp::", "(anonymous namespace)::"})
      if (name.rfind(prefix, 0) == 0) name = name.substr(std::strlen(prefix));
    it = names->emplace(t, name).first;
  }
  return it->second.c_str();
}

void Node::describe(std::string& out) const { describeLook(out, color_, opacity_); }

void Node::describeLook(std::string& out, const Color3B& shown, uint8_t opacity) const {
  if (scaleX_ != 1 || scaleY_ != 1) {
    out += " scale=" + detail::num(scaleX_);
// GCC 12 at -O2 sees an overlapping copy inside std::string's insert for a
// literal + string: a known false positive of that compiler.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    if (scaleY_ != scaleX_) out += "," + detail::num(scaleY_);
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
  }
  if (rotation_ != 0) out += " rotation=" + detail::num(std::fmod(rotation_, 360.0f));
  if (opacity != 255) out += " opacity=" + std::to_string(opacity);
  if (!(shown == Color3B::WHITE))
    out += " color=(" + std::to_string(shown.r) + "," + std::to_string(shown.g) + "," + std::to_string(shown.b) + ")";
  if (!visible_) out += " hidden";
}

// --- Scene, Layer, LayerColor ---

Scene* Scene::create() { return createAndInit<Scene>(); }

bool Scene::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2::ZERO);
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

bool Layer::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2::ZERO);
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
  const Size s = Director::getInstance()->getVisibleSize();
  return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float w, float h) {
  auto* l = new (std::nothrow) LayerColor();
  if (l && l->initWithColor(color, w, h)) {
    l->autorelease();
    return l;
  }
  delete l;
  return nullptr;
}

bool LayerColor::initWithColor(const Color4B& c, float w, float h) {
  // Must run before setContentSize(), because it sets the full visible size, which the given size
  // then replaces.
  Layer::init();
  setContentSize(Size(w, h));
  setColor(Color3B(c.r, c.g, c.b));
  // Alpha is kept as the node's opacity, which draw() reads back, so setOpacity() fades the fill.
  setOpacity(c.a);
  return true;
}

void LayerColor::draw(Renderer& r, const Transform& world) {
  const Color3B& c = getColor();
  r.fillRect(getContentSize(), world, Color4B(c, getOpacity()));
}

void LayerColor::describe(std::string& out) const {
  // Its fill is its colour and opacity; hidden and scaled backdrops say so too.
  describeLook(out, getColor(), getOpacity());
}

}  // namespace vp
