/*
 * Runs timed actions as a tree. Leaf actions turn elapsed time into a fraction and write the
 * result to the target node, while sequence, spawn and repeat drive their children through
 * advance(). That call returns the time left over when a timed action finishes, which a sequence
 * passes to its next child and a repeat to its next round. startWithTarget() has to come before
 * the first advance, because it resets the clock and records the node's starting values.
 * Containers retain their children until destroyed, and create() returns autoreleased objects, so
 * whoever keeps one must retain it.
 */
#include "platform/actions.h"

#include <algorithm>

namespace vp {

namespace {
// Tolerance for rounding in summed steps: 0.9999995 elapsed of a duration of 1 already counts as
// finished.
constexpr double kEps = 1e-6;

template <class T>
T* made(T* p) {
  p->autorelease();
  return p;
}

// Copies each child, so two containers never share running state. The entries must not be null,
// which holds for actions_ because create() drops nulls.
std::vector<FiniteTimeAction*> cloned(const std::vector<FiniteTimeAction*>& v) {
  std::vector<FiniteTimeAction*> out;
  for (auto* a : v) out.push_back(a->clone());
  return out;
}
}  // namespace

// --- ActionInterval ---

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  firstTick_ = true;
}

// Returns the part of dt past the end. With a duration of 1 and 0.9 elapsed, a step of 0.25 makes
// 1.15: update() gets 1 and 0.15 is returned.
float ActionInterval::advance(float dt) {
  firstTick_ = false;
  elapsed_ += dt;
  const double d = duration_;
  // A zero duration goes straight to the end value instead of dividing by zero.
  float t = d <= 0 ? 1.0f : float(std::min(1.0, elapsed_ / d));
  // Uses the same test as isDone(), so the last update lands exactly on the end value and not just
  // short of it.
  if (elapsed_ + kEps >= d) t = 1.0f;
  if (target_) update(t);
  return elapsed_ > d ? float(elapsed_ - d) : 0.0f;
}

// firstTick_ keeps a zero-length action from counting as done before its one update has run.
bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ + kEps >= duration_; }

// --- DelayTime ---

DelayTime* DelayTime::create(float d) {
  auto* a = new DelayTime();
  a->initWithDuration(d);
  return made(a);
}
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

// --- CallFunc ---

CallFunc* CallFunc::create(const std::function<void()>& fn) {
  auto* a = new CallFunc();
  // Wraps the plain function in the form that takes a node, so both kinds of call-back share fn_.
  // An empty function is accepted and does nothing.
  a->fn_ = [fn](Node*) {
    if (fn) fn();
  };
  return made(a);
}

void CallFunc::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void CallFunc::step(float) { execute(); }

void CallFunc::execute() {
  if (done_) return;
  // Set before the call, so a call-back that leads back here does not run a second time.
  done_ = true;
  if (fn_) fn_(target_);
}

// Copies the function but not done_, so the clone can fire again. It serves CallFuncN too, since
// fn_ already takes the node.
CallFunc* CallFunc::clone() const {
  auto* a = new CallFunc();
  a->fn_ = fn_;
  return made(a);
}
CallFunc* CallFunc::reverse() const { return clone(); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) {
  auto* a = new CallFuncN();
  a->fn_ = fn;
  return made(a);
}

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* s = new Sequence();
  for (auto* a : actions) {
    if (!a) continue;
    a->retain();
    s->actions_.push_back(a);
    s->duration_ += a->getDuration();
  }
  return made(s);
}

Sequence::~Sequence() {
  for (auto* a : actions_) a->release();
}

// Starts no child yet: each one is started in advance() when its turn comes, so it records the
// node as the previous child left it.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  started_ = false;
}

// Lets one step cross several children. With children of 0.5 and 1, a step of 0.6 finishes the
// first, then starts the second and gives it the remaining 0.1.
float Sequence::advance(float dt) {
  firstTick_ = false;
  elapsed_ += dt;
  float remaining = dt;
  // A step may stop this sequence (a call-back that stops its node's actions).
  while (target_ && current_ < actions_.size()) {
    FiniteTimeAction* a = actions_[current_];
    if (!started_) {
      a->startWithTarget(target_);
      started_ = true;
    }
    const float left = a->advance(remaining);
    // A call-back in the child has stopped this sequence, and stop() has already dealt with the
    // child, so leave the state alone.
    if (!target_) return 0;
    if (!a->isDone()) return 0;
    a->stop();
    ++current_;
    started_ = false;
    remaining = left;
  }
  return remaining;
}

// Goes by the child index and not by the clock, so a call-back at the very end has run before the
// sequence is done. An empty sequence is done at once.
bool Sequence::isDone() const { return current_ >= actions_.size(); }

void Sequence::stop() {
  // Only the current child can be running: earlier ones were stopped as they finished and later
  // ones have not started.
  if (started_ && current_ < actions_.size()) actions_[current_]->stop();
  started_ = false;
  ActionInterval::stop();
}

Sequence* Sequence::clone() const {
  auto v = cloned(actions_);
  return create(v);
}

// Reverses the order as well as each child: A then B becomes B reversed, then A reversed.
Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> v;
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) v.push_back((*it)->reverse());
  return create(v);
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* s = new Spawn();
  for (auto* a : actions) {
    if (!a) continue;
    a->retain();
    s->actions_.push_back(a);
    // Children run side by side, so the longest one sets the duration.
    s->duration_ = std::max(s->duration_, a->getDuration());
  }
  return made(s);
}

Spawn::~Spawn() {
  for (auto* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (auto* a : actions_) a->startWithTarget(target);
}

// Returns the smallest leftover, that of the child finishing last. With 0.2 and 0.5 still to run,
// a step of 0.6 leaves 0.4 and 0.1, so 0.1 is returned.
float Spawn::advance(float dt) {
  firstTick_ = false;
  elapsed_ += dt;
  float left = dt;
  for (auto* a : actions_) {
    // A child's call-back may have stopped the whole spawn during this loop.
    if (!target_) return 0;
    if (a->isDone()) continue;
    left = std::min(left, a->advance(dt));
    if (a->isDone()) a->stop();
  }
  return isDone() ? left : 0;
}

bool Spawn::isDone() const {
  for (auto* a : actions_)
    if (!a->isDone()) return false;
  return true;
}

void Spawn::stop() {
  for (auto* a : actions_)
    if (!a->isDone()) a->stop();
  ActionInterval::stop();
}

Spawn* Spawn::clone() const { return create(cloned(actions_)); }

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> v;
  for (auto* a : actions_) v.push_back(a->reverse());
  return create(v);
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* inner) {
  auto* r = new RepeatForever();
  r->inner_ = inner;
  if (inner) inner->retain();
  return made(r);
}

RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

// Carries the leftover into the next round: a body of 0.5 stepped by 0.6 restarts and runs 0.1 of
// its second round.
void RepeatForever::step(float dt) {
  if (!inner_) return;
  float left = inner_->advance(dt);
  // A few restarts at most per frame; a zero-length body runs once a frame.
  for (int guard = 0; target_ && inner_->isDone() && guard < 8; ++guard) {
    inner_->stop();
    // Starting again records the node's values anew, so a repeated MoveBy goes on from where the
    // last round ended.
    inner_->startWithTarget(target_);
    // The body is already restarted here and waits for the next frame.
    if (left <= 0 || inner_->getDuration() <= 0) break;
    left = inner_->advance(left);
  }
}

void RepeatForever::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }
RepeatForever* RepeatForever::reverse() const { return create(inner_ ? inner_->reverse() : nullptr); }

// --- MoveBy, MoveTo ---

MoveBy* MoveBy::create(float d, const Vec2& delta) {
  auto* a = new MoveBy();
  a->initWithDuration(d);
  a->delta_ = delta;
  return made(a);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  // Moves by the increment, so other changes of the position are kept.
  const Vec2 now = target_->getPosition();
  // Shifts the path by whatever else moved the node. If the last update left it at 5 and it now
  // stands at 8, start and goal both move by 3. Two MoveBy actions on one node therefore add up.
  start_ += now - previous_;
  const Vec2 goal = start_ + delta_ * t;
  target_->setPosition(goal);
  previous_ = goal;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float d, const Vec2& to) {
  auto* a = new MoveTo();
  a->initWithDuration(d);
  a->to_ = to;
  return made(a);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

// Sets an absolute position, so unlike MoveBy it overwrites other changes made while it runs.
void MoveTo::update(float t) { target_->setPosition(start_ + (to_ - start_) * t); }
MoveTo* MoveTo::clone() const { return create(duration_, to_); }
// start_ is recorded by startWithTarget(), so the result undoes the move as it was last started.
MoveBy* MoveTo::reverse() const { return MoveBy::create(duration_, start_ - to_); }

// --- ScaleTo, ScaleBy ---

ScaleTo* ScaleTo::create(float d, float s) { return create(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
  auto* a = new ScaleTo();
  a->initWithDuration(d);
  a->endX_ = sx;
  a->endY_ = sy;
  return made(a);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) { target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t); }

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
ScaleTo* ScaleTo::reverse() const { return create(duration_, 1, 1); }

ScaleBy* ScaleBy::create(float d, float s) { return create(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) {
  auto* a = new ScaleBy();
  a->initWithDuration(d);
  a->byX_ = sx;
  a->byY_ = sy;
  return made(a);
}

void ScaleBy::startWithTarget(Node* target) {
  // Has to run first, since the end values are computed from the start scale it records: a scale
  // of 2 with a factor of 1.5 ends at 3.
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * byX_;
  endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
// A factor of 4 reverses to 0.25. Zero has no inverse, so that axis gets 1 and keeps its scale.
ScaleBy* ScaleBy::reverse() const { return create(duration_, byX_ != 0 ? 1 / byX_ : 1, byY_ != 0 ? 1 / byY_ : 1); }

// --- RotateBy ---

RotateBy* RotateBy::create(float d, float deg) {
  auto* a = new RotateBy();
  a->initWithDuration(d);
  a->angle_ = deg;
  return made(a);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(start_ + angle_ * t); }
RotateBy* RotateBy::clone() const { return create(duration_, angle_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -angle_); }

// --- FadeTo ---

FadeTo* FadeTo::create(float d, uint8_t o) {
  auto* a = new FadeTo();
  a->initWithDuration(d);
  a->to_ = o;
  return made(a);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

// Adding 0.5 rounds to the nearest whole value, as the cast truncates: from 255 to 0 at half time
// gives 128.
void FadeTo::update(float t) { target_->setOpacity(uint8_t(from_ + (float(to_) - float(from_)) * t + 0.5f)); }
FadeTo* FadeTo::clone() const { return create(duration_, to_); }
// Goes back to the opacity found at the last start, or to 255 if it was never started.
FadeTo* FadeTo::reverse() const { return create(duration_, from_); }

}  // namespace vp
