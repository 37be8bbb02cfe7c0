// The scene graph: nodes, scenes, layers and full-screen colour layers.
//
// Coordinates are design points, y up. A node's position is where its anchor
// point lies in its parent's space; a child's space has its origin at the
// parent's lower-left corner (so an offset from a popup's centre is
// popupSize / 2 + offset). Children draw in order of z, then of insertion;
// children with z < 0 draw below their parent.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/types.h"

namespace vp {

class Action;
class Scene;
class Renderer;

// A 2D affine transform: world = (a*x + c*y + tx, b*x + d*y + ty).
struct Transform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Transform operator*(const Transform& child) const;  // this after child
  Transform inverse() const;
};

class Node : public Ref {
public:
  static Node* create();
  virtual bool init() { return true; }
  ~Node() override;

  // Tree.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  Node* getChildByTag(int tag) const;  // first child with that tag, or nullptr
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChild(Node* child, bool cleanup = true);
  void removeAllChildren();
  void removeFromParent();  // also stops its actions, timers and listeners
  void reorderChild(Node* child, int localZOrder);
  const std::vector<Node*>& getChildren() const { return children_; }  // in draw order
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  Scene* getScene() const;  // the scene this node is in, or nullptr

  // Attributes.
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& getName() const { return name_; }
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return z_; }
  virtual void setPosition(const Vec2& p) { pos_ = p; }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return pos_; }
  float getPositionX() const { return pos_.x; }
  float getPositionY() const { return pos_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, pos_.y)); }
  void setPositionY(float y) { setPosition(Vec2(pos_.x, y)); }
  void setAnchorPoint(const Vec2& a) { anchor_ = a; }
  const Vec2& getAnchorPoint() const { return anchor_; }
  // Layers and scenes place their lower-left corner at their position.
  void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  virtual void setContentSize(const Size& s) { size_ = s; }
  const Size& getContentSize() const { return size_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
  float getRotation() const { return rotation_; }
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // Opacity and tint apply to this node's own drawing only, not to its children.
  void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& c) { color_ = c; }
  const Color3B& getColor() const { return color_; }

  // Geometry.
  Rect getBoundingBox() const;  // in the parent's space
  Vec2 convertToWorldSpace(const Vec2& local) const;
  Vec2 convertToNodeSpace(const Vec2& world) const;
  Vec2 getWorldPosition() const;  // where the anchor point is, in world space
  // Visible through every ancestor, and in the running scene.
  bool isRunning() const { return running_; }
  bool isVisibleInTree() const;

  // Actions.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // Timers. A timer runs while the node is in the running scene; it first
  // fires when `interval` seconds have passed (every frame for 0) and gets
  // the time since its last call. Scheduling a key again changes its interval.
  using TimerFn = std::function<void(float)>;
  void schedule(const TimerFn& fn, float interval, const std::string& key);
  void scheduleOnce(const TimerFn& fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  template <class T>
  void schedule(void (T::*method)(float), float interval = 0) {
    schedule([this, method](float dt) { (static_cast<T*>(this)->*method)(dt); }, interval, memberKey(method));
  }
  template <class T>
  void unschedule(void (T::*method)(float)) {
    unschedule(memberKey(method));
  }
  void scheduleUpdate();  // calls update(dt) every frame
  void unscheduleUpdate();
  void unscheduleAllCallbacks();
  virtual void update(float) {}

  // Life in the running scene.
  virtual void onEnter();
  virtual void onExit();
  virtual void cleanup();  // stops actions, timers and listeners, recursively

  // Drawing (called by the director; game code does not call it).
  virtual void draw(Renderer& r, const Transform& world);
  void visit(Renderer& r, const Transform& parent);
  Transform nodeToParentTransform() const;
  Transform nodeToWorldTransform() const;

  // Description for the driver's dump: the class name (a game class that
  // does not override it shows its own C++ name) and extra fields.
  virtual const char* className() const;
  virtual void describe(std::string& out) const;
  // scale, rotation, opacity, colour (when not white) and hidden.
  void describeLook(std::string& out, const Color3B& shown, uint8_t opacity) const;

  std::uint64_t serial() const { return serial_; }

protected:
  Node();
  template <class F>
  static std::string memberKey(F method) {
    std::string k = "member:";
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&method);
    static const char* hex = "0123456789abcdef";
    for (std::size_t i = 0; i < sizeof(method); ++i) {
      k += hex[p[i] >> 4];
      k += hex[p[i] & 15];
    }
    return k;
  }

private:
  void insertChild(Node* child, int z, int tag);
  void sortChildren();
  void detachChild(Node* child, std::size_t index, bool cleanup);

  std::vector<Node*> children_;
  Node* parent_ = nullptr;
  int tag_ = -1;
  int z_ = 0;
  std::uint64_t arrival_ = 0;
  std::uint64_t serial_ = 0;
  std::string name_;
  Vec2 pos_;
  Vec2 anchor_{0.5f, 0.5f};
  bool ignoreAnchor_ = false;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_ = Color3B::WHITE;
  bool running_ = false;
};

// The root of what is on screen: as large as the visible area.
class Scene : public Node {
public:
  static Scene* create();
  bool init() override;
};

// A full-screen node that screens derive from.
class Layer : public Node {
public:
  CREATE_FUNC(Layer)
  bool init() override;
};

// A full-screen layer filled with one colour (popup backdrops).
class LayerColor : public Layer {
public:
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color, float width, float height);
  void draw(Renderer& r, const Transform& world) override;
  void describe(std::string& out) const override;
};

}  // namespace vp
