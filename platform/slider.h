// A horizontal slider: a track image, the filled part drawn up to the value
// and a thumb. Dragging anywhere on it moves the value and reports each change.
#pragma once
#include <functional>
#include <string>

#include "platform/node.h"

namespace vp {

class Sprite;
class EventListenerTouchOneByOne;

enum class ControlEvent { VALUE_CHANGED };

class Slider : public Node {
public:
  using Handler = std::function<void(Ref* sender, ControlEvent event)>;
  static Slider* create(const std::string& track, const std::string& progress, const std::string& thumb);
  ~Slider() override;
  void setMinimumValue(float v);
  void setMaximumValue(float v);
  float getMinimumValue() const { return min_; }
  float getMaximumValue() const { return max_; }
  // Clamped to the range; reports a change when the value differs.
  void setValue(float v);
  float getValue() const { return value_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  void addTargetWithActionForControlEvents(const Handler& h, ControlEvent event = ControlEvent::VALUE_CHANGED);
  Sprite* getThumbSprite() const { return thumb_; }
  Sprite* getProgressSprite() const { return progress_; }
  Sprite* getTrackSprite() const { return track_; }
  // The value a touch at this world point would give.
  float valueForWorldPoint(const Vec2& world) const;

  void onEnter() override;
  void onExit() override;
  void describe(std::string& out) const override;

protected:
  Slider() = default;

private:
  bool initWithFiles(const std::string& track, const std::string& progress, const std::string& thumb);
  void layoutParts();
  Sprite* track_ = nullptr;
  Sprite* progress_ = nullptr;
  Sprite* thumb_ = nullptr;
  float min_ = 0, max_ = 1, value_ = 0;
  bool enabled_ = true;
  std::vector<Handler> handlers_;
  EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace vp
