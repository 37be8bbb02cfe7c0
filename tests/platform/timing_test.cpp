/*
 * Checks when actions, timers and screen changes take effect as the driver moves time forward in
 * steps of 1/60 s. Each test first attaches work to a node or scene, then advances the clock with
 * frame() or wait(), and last compares counts, positions or live objects. Callbacks write to the
 * tests' local variables by reference, so they must have finished or been removed before those
 * variables go away. The later tests let callbacks stop, remove or replace the very object they
 * belong to.
 */
#include "fixture.h"
#include "platform/internal.h"

using namespace vp;

TEST_F(PlatformTest, DelayThenCallbackFiresOnTheFrameThatCrossesTheDelay) {
  Layer* layer = runLayerScene();
  struct Case {
    float delay;
    int frame;
  } cases[] = {{1.0f, 60}, {0.5f, 30}, {0.2f, 12}, {1.0f / 60, 1}, {0.0f, 1}};
  // The expected frame is the delay times 60, so 0.2 s gives 12. A zero delay still waits for the
  // first frame.
  for (const auto& c : cases) {
    // A callback fired inside runAction would see frame 0 and leave firedAt at 0, which fails the
    // check. The five spare frames let a late callback report its own frame number.
    int firedAt = 0, frame = 0;
    layer->runAction(Sequence::create(DelayTime::create(c.delay), CallFunc::create([&] { firedAt = frame; }), nullptr));
    for (frame = 1; frame <= c.frame + 5 && !firedAt; ++frame) driver->frame();
    EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
  }
}

TEST_F(PlatformTest, IntervalActionsReachTheirEndAndReverse) {
  Layer* layer = runLayerScene();
  Node* n = Node::create();
  n->setPosition(100, 100);
  layer->addChild(n);
  n->runAction(Spawn::create(MoveBy::create(1.0f, Vec2(60, -30)), ScaleTo::create(1.0f, 2.0f),
      RotateBy::create(1.0f, 360), nullptr));
  // Halfway, x is 100 + 60 / 2 = 130, and the scale has gone from 1 to 1.5.
  driver->wait(0.5);
  EXPECT_NEAR(n->getPositionX(), 130, 1e-3);
  EXPECT_NEAR(n->getScale(), 1.5, 1e-3);
  driver->wait(0.5);
  EXPECT_NEAR(n->getPositionX(), 160, 1e-3);
  EXPECT_NEAR(n->getPositionY(), 70, 1e-3);
  EXPECT_NEAR(n->getScale(), 2.0, 1e-3);
  // Finished actions must drop off the node without being stopped.
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

  // A pulse: shrink by 0.2 over 1 s and grow back, for ever.
  n->setScale(1);
  auto* shrink = ScaleBy::create(1.0f, 0.8f);
  n->runAction(RepeatForever::create(Sequence::create(shrink, shrink->reverse(), nullptr)));
  driver->wait(1.0);
  EXPECT_NEAR(n->getScale(), 0.8, 1e-3);
  driver->wait(1.0);
  EXPECT_NEAR(n->getScale(), 1.0, 1e-3);
  // 10.5 s is five full pulses of 2 s and half a second of shrinking, so the scale is 1 - 0.2 / 2
  // = 0.9. Drift from one pulse to the next would show here.
  driver->wait(10.5);
  EXPECT_NEAR(n->getScale(), 0.9, 1e-3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  n->stopAllActions();
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(PlatformTest, TimersFireAtTheirIntervalAndOnlyWhileOnScreen) {
  Layer* layer = runLayerScene();
  struct Case {
    float interval;
    double run;
    int calls;
  } cases[] = {{0.2f, 1.0, 5}, {1.0f, 3.0, 3}, {1.0f, 2.99, 2}, {0.0f, 0.5, 30}};
  for (const auto& c : cases) {
    int calls = 0;
    float total = 0;
    layer->schedule(
        [&](float dt) {
          ++calls;
          total += dt;
        },
        c.interval, "t");
    driver->wait(c.run);
    layer->unschedule("t");
    EXPECT_EQ(calls, c.calls) << c.interval << " for " << c.run;
    // A timer is handed the time since its last call, so the sum is calls times interval, or calls
    // times one frame when the interval is 0.
    EXPECT_NEAR(total, c.calls * (c.interval > 0 ? c.interval : 1.0 / 60), 1e-3);
  }
  // A node built but not shown (a held next scene) does not tick.
  Scene* held = Scene::create();
  // The test keeps its own reference while the scene is off screen, and gives it back with the
  // release at the end.
  held->retain();
  int heldCalls = 0;
  held->schedule([&](float) { ++heldCalls; }, 0.1f, "held");
  driver->wait(1.0);
  EXPECT_EQ(heldCalls, 0);
  Director::getInstance()->replaceScene(held);
  driver->wait(1.0);
  // Ten calls, not twenty: the second spent off screen is not made up for.
  EXPECT_EQ(heldCalls, 10);
  held->release();
}

TEST_F(PlatformTest, ATimerMayUnscheduleItselfAndScheduleAnother) {
  Layer* layer = runLayerScene();
  int first = 0, second = 0;
  layer->schedule(
      [&](float) {
        ++first;
        layer->unschedule("first");
        layer->schedule([&](float) { ++second; }, 0.5f, "second");
      },
      0.25f, "first");
  // The second timer counts from 0.25 s, when it was scheduled, so its fourth call would come at
  // 2.25 s, after the wait is over.
  driver->wait(2.0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);  // at 0.75, 1.25, 1.75 s
}

namespace {
// A screen that counts its lives and replaces itself from its own callbacks.
int g_alive = 0;
struct SelfReplacing : Layer {
  SelfReplacing() { ++g_alive; }
  ~SelfReplacing() override { --g_alive; }
  CREATE_FUNC(SelfReplacing)
  static Scene* createScene() {
    Scene* s = Scene::create();
    s->addChild(SelfReplacing::create());
    return s;
  }
  bool init() override {
    Layer::init();
    auto* item = MenuItemSprite::create(Sprite::create("button.png"), nullptr, [this](Ref*) {
      // The usual style: the next scene replaces this one while this
      // handler runs, and the handler still touches its own layer.
      Director::getInstance()->replaceScene(createScene());
      // This drops the menu whose item is running this handler, so the layer and the handler must
      // both last until it returns.
      removeAllChildren();
      setTag(42);
    });
    item->setPosition(320, 480);
    addChild(Menu::create(item, nullptr));
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event*) {
      if (k == KeyCode::KEY_BACK) {
        Director::getInstance()->replaceScene(createScene());
        setTag(43);
      }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    schedule(
        [this](float) {
          Director::getInstance()->replaceScene(createScene());
          unschedule("tick");
        },
        5.0f, "tick");
    return true;
  }
};
}  // namespace

TEST_F(PlatformTest, AScreenReplacedFromItsOwnHandlersIsFreedOnce) {
  makeImage("button.png", 100, 60, Color4B::WHITE);
  Director::getInstance()->runWithScene(SelfReplacing::createScene());
  EXPECT_EQ(g_alive, 1);
  Scene* before = Director::getInstance()->getRunningScene();
  driver->tap(0, 0);  // the button, from its own menu handler
  // The addresses can be compared because the new scene is created while the old one still exists,
  // so it cannot take over the old address.
  EXPECT_NE(Director::getInstance()->getRunningScene(), before);
  EXPECT_EQ(g_alive, 1);
  driver->back();  // from a key listener
  EXPECT_EQ(g_alive, 1);
  driver->wait(5.0);  // from its own timer
  EXPECT_EQ(g_alive, 1);
  for (int i = 0; i < 3; ++i) driver->tap(0, 0);
  EXPECT_EQ(g_alive, 1);
  // Each replaced screen left nothing behind in the dispatcher.
  EXPECT_EQ(Director::getInstance()->getEventDispatcher()->listenerCount(), 2u);
  Director::getInstance()->purge();
  EXPECT_EQ(g_alive, 0);
}

TEST_F(PlatformTest, ACallbackMayStopOrRemoveItsOwnNodeMidSequence) {
  Layer* layer = runLayerScene();
  struct Case {
    const char* what;
    std::function<void(Node*)> act;
  } cases[] = {
      {"stop", [](Node* n) { n->stopAllActions(); }},
      {"remove", [](Node* n) { n->removeFromParent(); }},
  };
  for (const auto& c : cases) {
    Node* n = Node::create();
    layer->addChild(n);
    bool after = false;
    // The callback comes first, so the move and the last call are still pending when it stops or
    // removes the node. Were the sequence to go on, `after` would be set at 0.5 s, well inside the
    // wait.
    n->runAction(RepeatForever::create(Sequence::create(CallFuncN::create(c.act), MoveBy::create(0.5f, Vec2(10, 0)),
        CallFunc::create([&] { after = true; }), nullptr)));
    driver->wait(2.0);
    EXPECT_FALSE(after) << c.what;
    // The count is not asked of the node, since a removed one may already be freed.
    EXPECT_EQ(detail::actionCount(), 0u) << c.what;
  }
  EXPECT_EQ(layer->getChildrenCount(), 1u);  // the stopped one stays, the removed one is gone
}
