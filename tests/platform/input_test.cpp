/*
 * Checks how touches, typed keys and notifications reach the objects that listen for them. Touches
 * come in two ways: through the driver's tap, drag and touch calls, measured from the screen's
 * centre, or straight through the event dispatcher with an id and a position, where a test needs
 * control over the id. Handlers write into local vectors or counters captured by reference, and
 * the tests compare those with the expected order of calls, so a listener must not outlive the
 * locals it writes to.
 */
#include "fixture.h"

using namespace vp;

namespace {
EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }

// A listener that logs under `name` and claims touches when `claim` is set.
EventListenerTouchOneByOne* logger(std::string name, bool claim, bool swallow, std::vector<std::string>& log) {
  auto* l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(swallow);
  l->onTouchBegan = [name, claim, &log](Touch*, Event*) {
    log.push_back(name + ".began");
    return claim;
  };
  l->onTouchEnded = [name, &log](Touch*, Event*) { log.push_back(name + ".ended"); };
  return l;
}
}  // namespace

TEST_F(PlatformTest, TouchesGoTopmostFirstAndSwallowingStopsThem) {
  // A listener that declines the touch hears no end, which is why "fixed" never logs one.
  // Swallowing counts only together with a claim: in the third case top swallows but declines, and
  // the others still hear the touch. Priority 1 places "fixed" after the scene's listeners
  // although it is registered first.
  struct Case {
    bool topClaims, topSwallows;
    std::vector<std::string> expect;
  } cases[] = {
      {true, true, {"top.began", "top.ended"}},
      {true, false, {"top.began", "bottom.began", "fixed.began", "top.ended", "bottom.ended"}},
      {false, true, {"top.began", "bottom.began", "fixed.began", "bottom.ended"}},
  };
  for (const auto& c : cases) {
    Layer* bottom = runLayerScene();
    Node* top = Node::create();
    bottom->addChild(top, 1);
    std::vector<std::string> log;
    // Registered bottom first: the order of drawing decides, not of registration.
    events()->addEventListenerWithFixedPriority(logger("fixed", false, false, log), 1);
    events()->addEventListenerWithSceneGraphPriority(logger("bottom", true, false, log), bottom);
    events()->addEventListenerWithSceneGraphPriority(logger("top", c.topClaims, c.topSwallows, log), top);
    driver->tap(10, 10);
    EXPECT_EQ(log, c.expect) << c.topClaims << c.topSwallows;
    // Drops this case's listeners before the log they write to goes out of scope; one left over
    // would also add its lines to the next case.
    Director::getInstance()->purge();
  }
}

TEST_F(PlatformTest, AListenerTakenOutMidTouchHearsNoLaterTouchWithTheSameId) {
  // The desktop reports every touch with one id, as here.
  Layer* layer = runLayerScene();
  std::vector<std::string> log;
  bool claim = true;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch*, Event*) {
    log.push_back("began");
    return claim;
  };
  l->onTouchMoved = [&](Touch*, Event*) { log.push_back("moved"); };
  l->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
  // The test's own reference keeps the listener alive while it is registered nowhere; the release
  // at the end balances it for the fixture's object count.
  l->retain();
  struct Case {
    const char* what;
    bool backBeforeTheEnd;
  } cases[] = {{"back at once", true}, {"back later", false}};
  for (const auto& c : cases) {
    log.clear();
    claim = true;
    events()->addEventListenerWithSceneGraphPriority(l, layer);
    events()->dispatchTouchBegan(1, Vec2(10, 10));
    events()->removeEventListener(l);  // as a slider or menu leaving the screen
    // With the listener back in time, the end of the first touch finds it registered but without
    // its claim, so "ended" must not be logged.
    if (c.backBeforeTheEnd) events()->addEventListenerWithSceneGraphPriority(l, layer);
    events()->dispatchTouchEnded(1, Vec2(10, 10));
    if (!c.backBeforeTheEnd) events()->addEventListenerWithSceneGraphPriority(l, layer);
    claim = false;  // the next touch is not for it
    events()->dispatchTouchBegan(1, Vec2(300, 10));
    events()->dispatchTouchMoved(1, Vec2(310, 10));
    events()->dispatchTouchEnded(1, Vec2(310, 10));
    // The first "began" was claimed, the second declined. Had the claim on id 1 survived the
    // removal, "moved" and "ended" of the second touch would show up here.
    EXPECT_EQ(log, (std::vector<std::string>{"began", "began"})) << c.what;
    events()->removeEventListener(l);
  }
  l->release();
}

TEST_F(PlatformTest, ATouchEndsOrIsCancelledOnceForItsClaimant) {
  // A second touch down with the same id cancels the first (a lost release).
  enum class End { Up, Cancel, SameIdAgain };
  struct Case {
    const char* what;
    End end;
    bool disabledMidTouch;
    std::vector<std::string> expect;
  } cases[] = {
      {"released", End::Up, false, {"began", "ended 30,40"}},
      {"cancelled", End::Cancel, false, {"began", "cancelled 10,10"}},
      {"touched again", End::SameIdAgain, false, {"began", "cancelled 10,10", "began", "ended 60,60"}},
      {"released while disabled", End::Up, true, {"began"}},
      {"cancelled while disabled", End::Cancel, true, {"began", "cancelled 10,10"}},
  };
  for (const auto& c : cases) {
    Layer* layer = runLayerScene();
    std::vector<std::string> log;
    auto at = [](Touch* t) {
      return std::to_string(static_cast<int>(t->getLocation().x)) + "," +
             std::to_string(static_cast<int>(t->getLocation().y));
    };
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
      log.push_back("began");
      return true;
    };
    l->onTouchEnded = [&](Touch* t, Event*) { log.push_back("ended " + at(t)); };
    l->onTouchCancelled = [&](Touch* t, Event*) { log.push_back("cancelled " + at(t)); };
    events()->addEventListenerWithSceneGraphPriority(l, layer);
    events()->dispatchTouchBegan(1, Vec2(10, 10));
    // Disabling after the claim silences the release but not the cancel: the fourth case logs only
    // "began", the fifth also "cancelled 10,10".
    if (c.disabledMidTouch) l->setEnabled(false);
    if (c.end == End::Up) events()->dispatchTouchEnded(1, Vec2(30, 40));
    // A cancel carries no position, so the listener sees the touch where it was last known, at
    // 10,10.
    if (c.end == End::Cancel) events()->dispatchTouchCancelled(1);
    // The new touch first cancels the old one at 10,10 and then begins. It is still down when the
    // release at 60,60 arrives, so this case alone logs that one.
    if (c.end == End::SameIdAgain) events()->dispatchTouchBegan(1, Vec2(50, 50));
    // Each touch ends once: these reach only a touch still down.
    events()->dispatchTouchEnded(1, Vec2(60, 60));
    events()->dispatchTouchCancelled(1);
    EXPECT_EQ(log, c.expect) << c.what;
    Director::getInstance()->purge();
  }
}

TEST_F(PlatformTest, ListenersOffScreenOrDisabledHearNothing) {
  Layer* layer = runLayerScene();
  std::vector<std::string> log;
  Node* offScreen = Node::create();
  // Nothing parents this node, so the test holds a reference of its own. Giving it up below
  // destroys the node and takes its listener along, leaving one of the two registered.
  offScreen->retain();
  auto* off = logger("off", true, true, log);
  auto* disabled = logger("disabled", true, true, log);
  disabled->setEnabled(false);
  events()->addEventListenerWithSceneGraphPriority(off, offScreen);
  events()->addEventListenerWithSceneGraphPriority(disabled, layer);
  driver->tap(0, 0);
  EXPECT_TRUE(log.empty());
  // A node's listeners go with it.
  offScreen->release();
  EXPECT_EQ(events()->listenerCount(), 1u);
}

TEST_F(PlatformTest, MenuShowsPressedLookAndActivatesOnlyWhenReleasedOnTheItem) {
  makeImage("btn.png", 100, 80, Color4B::WHITE);  // normal top half, pressed bottom half
  Layer* layer = runLayerScene();
  int taps = 0;
  auto* item =
      MenuItemSprite::createFromRects("btn.png", Rect(0, 0, 100, 40), Rect(0, 40, 100, 40), [&](Ref*) { ++taps; });
  item->setPosition(320 + 100, 480);  // (+100, 0) from the centre
  Menu* menu = Menu::create(item, nullptr);
  layer->addChild(menu, 1);
  // The size comes from the normal rectangle, not from the whole 100 by 80 image.
  EXPECT_EQ(item->getContentSize(), Size(100, 40));

  driver->touchDown(100, 0);
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  driver->touchMove(300, 0);  // slid off: released elsewhere, nothing happens
  driver->touchUp(300, 0);
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(item->getNormalImage()->isVisible());

  // The item is 100 by 40 around (100, 0), so it reaches from 50 to 150 across and from -20 to 20
  // up. (149, 19) is just inside and (151, 0) just outside. The last two rows show that the item
  // and its menu must both be enabled.
  struct Case {
    float x, y;
    bool itemOn, menuOn;
    int taps;
  } cases[] = {
      {100, 0, true, true, 1},
      {149, 19, true, true, 1},
      {151, 0, true, true, 0},
      {100, 0, false, true, 0},
      {100, 0, true, false, 0},
  };
  for (const auto& c : cases) {
    taps = 0;
    item->setEnabled(c.itemOn);
    menu->setEnabled(c.menuOn);
    driver->tap(c.x, c.y);
    EXPECT_EQ(taps, c.taps) << c.x << "," << c.y << " item " << c.itemOn << " menu " << c.menuOn;
  }
  item->setEnabled(true);
  menu->setEnabled(true);
  menu->setVisible(false);  // a hidden menu takes no touch
  taps = 0;
  driver->tap(100, 0);
  EXPECT_EQ(taps, 0);
  menu->setVisible(true);

  // Taken off the screen while pressed, and put back: it forgets that press.
  driver->touchDown(100, 0);
  // Keeps the menu alive between leaving the layer and coming back, when no parent holds it.
  menu->retain();
  layer->removeChild(menu, false);
  EXPECT_FALSE(item->isSelected());
  driver->touchUp(100, 0);
  layer->addChild(menu, 1);
  menu->release();
  // The release above fell on the item's place while the menu was away and must not have counted,
  // so this full tap is the first: taps goes from 0 to 1.
  driver->tap(100, 0);
  EXPECT_EQ(taps, 1);
}

TEST_F(PlatformTest, MenuOnALayerWinsOverTheLayersOwnSwallowingListener) {
  makeImage("btn.png", 100, 40, Color4B::WHITE);
  Layer* layer = runLayerScene();
  int button = 0, board = 0;
  auto* l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [&](Touch*, Event*) {
    ++board;
    return true;
  };
  // The layer's listener is registered before the menu exists, yet the menu is asked first,
  // because a child is drawn above its parent. It claims only touches on an item: the tap at (0,
  // 0) goes to the button, the one at (0, 200) falls through to the layer.
  events()->addEventListenerWithSceneGraphPriority(l, layer);
  auto* item = MenuItemImage::create("btn.png", "btn.png", [&](Ref*) { ++button; });
  item->setPosition(320, 480);
  layer->addChild(Menu::create(item, nullptr));
  driver->tap(0, 0);
  driver->tap(0, 200);
  EXPECT_EQ(button, 1);
  EXPECT_EQ(board, 1);
}

TEST_F(PlatformTest, SliderReportsEachChangeWithinItsRange) {
  makeImage("track.png", 200, 20, Color4B(166, 166, 166, 255));
  makeImage("progress.png", 200, 20, Color4B(0, 255, 0, 255));
  makeImage("thumb.png", 30, 30, Color4B::WHITE);
  Layer* layer = runLayerScene();
  Slider* s = Slider::create("track.png", "progress.png", "thumb.png");
  s->setMinimumValue(0);
  s->setMaximumValue(1);
  s->setValue(0.5f);
  s->setTag(1);
  s->setPosition(320, 480);
  layer->addChild(s);
  std::vector<float> seen;
  s->addTargetWithActionForControlEvents([&](Ref* sender, ControlEvent) {
    seen.push_back(static_cast<Slider*>(sender)->getValue());
    EXPECT_EQ(static_cast<Node*>(sender)->getTag(), 1);
  });
  // The track is 200 wide around the centre, so the values 0 to 1 lie between x = -100 and x =
  // 100, and the drag starts on the thumb at 0.5.
  driver->drag(0, 0, -100, 0);  // from the middle to the left end
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 0.0f);
  EXPECT_FLOAT_EQ(s->getProgressSprite()->getContentSize().width, 0.0f);
  for (float v : seen) EXPECT_TRUE(v >= 0 && v <= 1);
  seen.clear();
  driver->drag(-100, 0, 400, 0);  // far past the right end
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  // Measured inside the slider, where the right end of the track is 200: the thumb stops there
  // although the finger went on to 400.
  EXPECT_FLOAT_EQ(s->getThumbSprite()->getPositionX(), 200.0f);
  seen.clear();
  driver->tap(0, 200);  // not on the slider
  EXPECT_TRUE(seen.empty());
}

namespace {
struct Nickname : TextFieldDelegate, KeyboardObserver {
  std::vector<std::string> inserted;
  std::vector<Rect> shows;
  bool refuseReturnWhenEmpty = true;
  // Returning true refuses the text. The call comes before the insertion, so the count does not
  // include the new character: with seven in the field the eighth is refused. Refused text is
  // recorded as well, since the push comes first.
  bool onTextFieldInsertText(TextField* f, const char* text, std::size_t len) override {
    inserted.emplace_back(text, len);
    if (text[0] == '\n') return refuseReturnWhenEmpty && f->getCharCount() == 0;
    return f->getCharCount() >= 7;  // refuse once full
  }
  void keyboardWillShow(KeyboardNotificationInfo& info) override { shows.push_back(info.end); }
};
}  // namespace

TEST_F(PlatformTest, TextFieldAsksItsDelegateAndReturnClosesTheKeyboard) {
  Layer* layer = runLayerScene();
  Nickname d;
  TextField* f = TextField::create("Morvath", "arial", 32);
  f->setDelegate(&d);
  layer->addChild(f);
  EXPECT_EQ(f->getString(), "Morvath");  // the placeholder shows while empty
  ASSERT_TRUE(f->attachWithIME());
  ASSERT_EQ(d.shows.size(), 1u);
  EXPECT_EQ(d.shows[0], Rect(0, 0, 640, 384));  // the lower 40%
  driver->key("RETURN");                        // empty: refused, stays open
  EXPECT_TRUE(f->isAttachedWithIME());
  // Two characters of three UTF-8 bytes each. The limit counts characters, so five more letters
  // fit (2 + 5 = 7) and f, g and h are refused.
  driver->key("한글");
  // Typed one character at a time: the delegate refuses the eighth and after.
  driver->key("abcdefgh");
  EXPECT_EQ(f->getText(), "한글abcde");
  EXPECT_EQ(f->getCharCount(), 7u);
  f->deleteBackward();
  EXPECT_EQ(f->getText(), "한글abcd");
  // Six characters are left, so the delegate lets this return through and the keyboard closes.
  driver->key("RETURN");
  EXPECT_FALSE(f->isAttachedWithIME());
  EXPECT_EQ(TextField::attachedField(), nullptr);
  EXPECT_EQ(d.inserted, (std::vector<std::string>{"\n", "한", "글", "a", "b", "c", "d", "e", "f", "g", "h", "\n"}));
  // Typing with no field attached goes nowhere.
  EXPECT_NE(driver->runLine("key more"), "");
  EXPECT_EQ(f->getText(), "한글abcd");
  // A delegate that closes the keyboard ends the typing there; so does a return.
  struct Closer : TextFieldDelegate {
    bool onTextFieldInsertText(TextField* t, const char*, std::size_t) override {
      // Typing xyzw: x and y find counts 0 and 1, and z finds 2 and closes the keyboard. Returning
      // false still lets z in, and w no longer arrives, which leaves "xyz".
      if (t->getCharCount() >= 2) t->detachWithIME();
      return false;
    }
  } closer;
  f->setText("");
  f->setDelegate(&closer);
  ASSERT_TRUE(f->attachWithIME());
  driver->key("xyzw");
  EXPECT_EQ(f->getText(), "xyz");
  // Without a delegate nobody can refuse: p is added, the return closes the keyboard, and q after
  // it is dropped.
  f->setDelegate(nullptr);
  ASSERT_TRUE(f->attachWithIME());
  f->insertText("p\nq");
  EXPECT_EQ(f->getText(), "xyzp");
  EXPECT_FALSE(f->isAttachedWithIME());
}

TEST_F(PlatformTest, NotificationsReachObserversUntilTheyLeave) {
  NotificationCenter* nc = NotificationCenter::getInstance();
  Node* a = Node::create();
  Node* b = Node::create();
  std::vector<std::string> heard;
  nc->addObserver(
      a,
      [&](Ref*) {
        heard.push_back("a");
        // The observer leaves from inside its own handler. The post under way must still reach b,
        // and the second post finds only b, giving a, b, b.
        nc->removeObserver(a, "gameinmenu");
      },
      "gameinmenu");
  nc->addObserver(
      b, [&](Ref*) { heard.push_back("b"); }, "gameinmenu");
  nc->addObserver(
      b, [&](Ref*) { heard.push_back("other"); }, "other");
  nc->postNotification("gameinmenu");
  nc->postNotification("gameinmenu");
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
  // Counts registrations, not observers: b is registered under two names.
  EXPECT_EQ(nc->removeAllObservers(b), 2);
  nc->postNotification("gameinmenu");
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(nc->observerCount("gameinmenu"), 0u);

  // A handler that leaves and posts another notification: the observers
  // after it still hear the first one.
  heard.clear();
  Node* c = Node::create();
  nc->addObserver(
      a,
      [&](Ref*) {
        heard.push_back("a");
        nc->removeObserver(a, "first");
        // Posting is synchronous, so b hears "second" before this handler returns and before c
        // gets "first"; hence the order a, b, c.
        nc->postNotification("second");
      },
      "first");
  nc->addObserver(
      c, [&](Ref*) { heard.push_back("c"); }, "first");
  nc->addObserver(
      b, [&](Ref*) { heard.push_back("b"); }, "second");
  nc->postNotification("first");
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(nc->observerCount("first"), 1u);
  // The remaining handlers write to the local vector, so they are taken out before it goes; a has
  // already removed itself.
  nc->removeAllObservers(b);
  nc->removeAllObservers(c);
}
