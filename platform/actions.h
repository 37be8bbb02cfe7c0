// Actions run on a node over time: delay, call-back, sequence, spawn,
// repeat for ever, move, scale and rotate, and their reverses. An action
// finishes on the frame whose time crosses its duration.
#pragma once
#include <functional>
#include <vector>

#include "platform/node.h"

namespace vp {

// The life of an action is startWithTarget(), then step() until isDone(), then stop(). It can be
// started again afterwards, which is how RepeatForever reuses its body.
class Action : public Ref {
public:
  virtual void startWithTarget(Node* target) { target_ = target; }
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  // Clearing target_ is also the signal that an action was stopped from inside a call-back: the
  // containers test it after running a child. An override has to end by calling this one.
  virtual void stop() { target_ = nullptr; }
  // The implementations here build a new, unstarted action from the same parameters. The tag is
  // not copied.
  virtual Action* clone() const = 0;
  virtual Action* reverse() const = 0;
  Node* getTarget() const { return target_; }
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }

protected:
  // A plain pointer that is not retained here. It is null before the start and after stop().
  Node* target_ = nullptr;
  int tag_ = -1;
};

// Adds a duration and a way to report unused time. Sequence and Spawn take children of this type,
// which keeps RepeatForever out of them, as it would never finish.
class FiniteTimeAction : public Action {
public:
  float getDuration() const { return duration_; }
  // Steps by dt and returns the part of dt left over after the action finished.
  virtual float advance(float dt) {
    step(dt);
    return 0;
  }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override = 0;

protected:
  // In the same unit as dt. Zero means the action completes in its first step.
  float duration_ = 0;
};

// Runs from 0 to 1 over its duration: update(t) with t = elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
  void startWithTarget(Node* target) override;
  // Goes through the virtual advance(), so Sequence and Spawn override that alone. The leftover is
  // dropped when an action is stepped directly.
  void step(float dt) override { advance(dt); }
  float advance(float dt) override;
  bool isDone() const override;
  // Called by advance() only while target_ is set, so implementations use it without a check. The
  // last call of a full run gets exactly 1.
  virtual void update(float t) = 0;
  double getElapsed() const { return elapsed_; }
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override = 0;

protected:
  void initWithDuration(float d) { duration_ = d; }
  // A double, so that adding many small float steps loses less precision.
  double elapsed_ = 0;
  // True from the start until the first advance().
  bool firstTick_ = true;
};

// Only the clock matters here: update() is empty, and the delay is its own reverse.
class DelayTime : public ActionInterval {
public:
  static DelayTime* create(float d);
  void update(float) override {}
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
};

// Calls its function once, immediately when reached.
class CallFunc : public FiniteTimeAction {
public:
  static CallFunc* create(const std::function<void()>& fn);
  void startWithTarget(Node* target) override;
  void step(float) override;
  bool isDone() const override { return done_; }
  CallFunc* clone() const override;
  CallFunc* reverse() const override;
  // Runs the function at most once per start, whether called directly or through step().
  void execute();

protected:
  // Takes the node in both kinds of call-back, so CallFuncN needs nothing but its own create().
  std::function<void(Node*)> fn_;
  bool done_ = false;
};

// Same with the node it runs on.
class CallFuncN : public CallFunc {
public:
  static CallFuncN* create(const std::function<void(Node*)>& fn);
};

// Runs its children one after another. It replaces the base class's advance() and isDone(), so
// update() is not used.
class Sequence : public ActionInterval {
public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  // Sequence::create(a, b, c, nullptr) as well as Sequence::create(a, b, c).
  template <class... A>
  static Sequence* create(FiniteTimeAction* first, A... rest) {
    // The first pointer goes in unchecked, because the vector form of create() skips nulls.
    std::vector<FiniteTimeAction*> v{first};
    (push(v, rest), ...);
    return create(v);
  }
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  float advance(float dt) override;
  bool isDone() const override;
  void update(float) override {}
  void stop() override;
  Sequence* clone() const override;
  Sequence* reverse() const override;

private:
  static void push(std::vector<FiniteTimeAction*>& v, FiniteTimeAction* a) {
    if (a) v.push_back(a);
  }
  // Chosen for a literal nullptr at the end of the list, which adds no child.
  static void push(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}
  std::vector<FiniteTimeAction*> actions_;
  // Index of the child whose turn it is; equal to the number of children once all have finished.
  std::size_t current_ = 0;
  // Whether the current child has had its startWithTarget(), and so needs a stop() if the sequence
  // is cut short.
  bool started_ = false;
};

// Starts its children together and is done when the last of them is. A child that finishes early
// is stopped and then skipped.
class Spawn : public ActionInterval {
public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
  static Spawn* create(FiniteTimeAction* first, A... rest) {
    std::vector<FiniteTimeAction*> v{first};
    (push(v, rest), ...);
    return create(v);
  }
  ~Spawn() override;
  void startWithTarget(Node* target) override;
  float advance(float dt) override;
  bool isDone() const override;
  void update(float) override {}
  void stop() override;
  Spawn* clone() const override;
  Spawn* reverse() const override;

private:
  static void push(std::vector<FiniteTimeAction*>& v, FiniteTimeAction* a) {
    if (a) v.push_back(a);
  }
  static void push(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}
  std::vector<FiniteTimeAction*> actions_;
};

// Ends only through stop(), since isDone() stays false. The body must be an ActionInterval, whose
// advance() tells how much time is left for the next round.
class RepeatForever : public Action {
public:
  static RepeatForever* create(ActionInterval* inner);
  ~RepeatForever() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;

private:
  // Retained until destruction. It may be null, in which case each step does nothing.
  ActionInterval* inner_ = nullptr;
};

class MoveBy : public ActionInterval {
public:
  static MoveBy* create(float d, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;
  MoveBy* reverse() const override;

private:
  // start_ is the origin of the path, shifted when something else moves the node; previous_ is the
  // position last written, used to notice such a move.
  Vec2 delta_, start_, previous_;
};

class MoveTo : public ActionInterval {
public:
  static MoveTo* create(float d, const Vec2& to);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveTo* clone() const override;
  MoveBy* reverse() const override;  // a move by the opposite of the distance

private:
  // start_ keeps its value after stop(), which lets reverse() work out the way back.
  Vec2 to_, start_;
};

class ScaleTo : public ActionInterval {
public:
  static ScaleTo* create(float d, float s);
  static ScaleTo* create(float d, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;
  ScaleTo* reverse() const override;  // back to 1

protected:
  // Protected because ScaleBy fills in the end values at each start and leaves the interpolation
  // to ScaleTo::update().
  float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

// Multiplies the scale by s over the duration; its reverse divides again.
class ScaleBy : public ScaleTo {
public:
  static ScaleBy* create(float d, float s);
  static ScaleBy* create(float d, float sx, float sy);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;

private:
  // Kept apart from endX_ and endY_, which each start overwrites, so clones and restarts still use
  // the original factors.
  float byX_ = 1, byY_ = 1;
};

// Turns relative to the rotation found at the start. Each update sets start plus a share of the
// angle, so other rotation changes meanwhile are overwritten.
class RotateBy : public ActionInterval {
public:
  static RotateBy* create(float d, float degreesClockwise);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;
  RotateBy* reverse() const override;

private:
  float angle_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
  static FadeTo* create(float d, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;
  FadeTo* reverse() const override;

private:
  // from_ is read from the node at each start and also serves as the goal of reverse().
  uint8_t to_ = 255, from_ = 255;
};

}  // namespace vp
