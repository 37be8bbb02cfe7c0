/*
 * Shows a bounded value as a filled track with a thumb and lets touches change it. The listener's
 * callbacks turn a world point into a value and pass it to setValue, which clamps it, moves the
 * parts and then calls the handlers. The picture is derived from value and range in layoutParts,
 * so a change to either has to end there. The listener is retained from initialisation to
 * destruction, while its registration follows entering and leaving the scene.
 */
#include "platform/slider.h"

#include <algorithm>

#include "platform/director.h"
#include "platform/events.h"
#include "platform/internal.h"
#include "platform/sprite.h"

namespace vp {

Slider* Slider::create(const std::string& track, const std::string& progress, const std::string& thumb) {
  auto* s = new Slider();
  s->initWithFiles(track, progress, thumb);
  s->autorelease();
  return s;
}

Slider::~Slider() {
  // The callbacks hold a bare pointer to this slider, so the listener is unregistered before the
  // slider's own reference to it is dropped.
  if (listener_) {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
  }
}

bool Slider::initWithFiles(const std::string& track, const std::string& progress, const std::string& thumb) {
  track_ = Sprite::create(track);
  progress_ = Sprite::create(progress);
  thumb_ = Sprite::create(thumb);
  setContentSize(track_->getContentSize());
  track_->setAnchorPoint(Vec2::ZERO);
  // Anchored at its lower left corner, the filled part keeps its left edge in place as its width
  // changes.
  progress_->setAnchorPoint(Vec2::ZERO);
  addChild(track_, 0);
  addChild(progress_, 1);
  addChild(thumb_, 2);
  listener_ = EventListenerTouchOneByOne::create();
  listener_->retain();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](Touch* t, Event*) {
    if (!enabled_ || !isVisibleInTree()) return false;
    const Vec2 local = convertToNodeSpace(t->getLocation());
    const Size& s = getContentSize();
    // The thumb may stick out of the track: take touches on its height too.
    const float half = std::max(s.height, thumb_->getContentSize().height) / 2;
    const float slackX = thumb_->getContentSize().width / 2;
    // With a track 200 wide and a thumb 40 wide, x from -20 to 220 is taken, so the thumb can be
    // grabbed at both ends. The value is clamped to the track afterwards.
    if (local.x < -slackX || local.x > s.width + slackX || std::abs(local.y - s.height / 2) > half) return false;
    setValue(valueForWorldPoint(t->getLocation()));
    return true;
  };
  listener_->onTouchMoved = [this](Touch* t, Event*) { setValue(valueForWorldPoint(t->getLocation())); };
  listener_->onTouchEnded = [this](Touch* t, Event*) { setValue(valueForWorldPoint(t->getLocation())); };
  layoutParts();
  return true;
}

void Slider::onEnter() {
  Node::onEnter();
  if (listener_ && !listener_->isRegistered())
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Slider::onExit() {
  if (listener_ && listener_->isRegistered())
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
  Node::onExit();
}

// A minimum above the maximum pulls the maximum along, because std::clamp needs an ordered range.
// setValue lays out nothing when the value stays the same, yet the fraction may have moved: value
// 5 in 0..10 sits at 0.5, in 2..10 at 0.375. Hence the explicit layout.
void Slider::setMinimumValue(float v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  setValue(value_);
  layoutParts();
}

void Slider::setMaximumValue(float v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  setValue(value_);
  layoutParts();
}

void Slider::setValue(float v) {
  v = std::clamp(v, min_, max_);
  // Stops here without a report, which also ends the recursion when a handler sets the same value
  // again.
  if (v == value_) return;
  value_ = v;
  layoutParts();
  // Handlers may change the slider or the scene: keep both alive.
  retain();
  // Iterating over a copy lets a handler add another one; the new one is first called at the next
  // change.
  auto hs = handlers_;
  for (auto& h : hs) h(this, ControlEvent::VALUE_CHANGED);
  release();
}

void Slider::addTargetWithActionForControlEvents(const Handler& h, ControlEvent) { handlers_.push_back(h); }

float Slider::valueForWorldPoint(const Vec2& world) const {
  const float w = getContentSize().width;
  if (w <= 0) return min_;
  const float x = std::clamp(convertToNodeSpace(world).x, 0.0f, w);
  // For a range of 10..20 and a width of 200, x = 50 gives 10 + 10 * 0.25 = 12.5.
  return min_ + (max_ - min_) * (x / w);
}

void Slider::layoutParts() {
  const Size s = getContentSize();
  const float f = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
  if (progress_ && progress_->getTexture()) {
    // The full size is read from the texture, since cropping changes the sprite's own content
    // size. The image is cut off at the value, not squeezed.
    const Size full = progress_->getTexture()->getContentSize();
    progress_->setTextureRect(Rect(0, 0, full.width * f, full.height));
    progress_->setPosition(Vec2(0, (s.height - full.height) / 2));
  }
  if (thumb_) thumb_->setPosition(Vec2(s.width * f, s.height / 2));
}

void Slider::describe(std::string& out) const {
  out += " value=" + detail::num(value_) + " range=(" + detail::num(min_) + "," + detail::num(max_) + ")";
  Node::describe(out);
  if (!enabled_) out += " disabled";
}

}  // namespace vp
