#pragma once
// What every scene sets up the same way: the scene around its layer, the
// visible area, its key and touch listeners, the backdrop with the Back
// button, and the ring balance at the top right.
#include <initializer_list>

#include "platform/platform.h"

namespace ui {

// What a scene's createScene() returns: a new scene holding a new T (empty
// when T's init fails).
template <class T>
vp::Scene* createSceneWith() {
  vp::Scene* scene = vp::Scene::create();
  scene->addChild(T::create());
  return scene;
}

// Reads the director's visible size and origin into mWinSize and origin;
// returns the centre of that area.
vp::Vec2 refreshScreen();

// A key listener calling layer->onKeyReleased, registered with the layer's
// scene-graph priority. The call goes through the object, so an override
// in a derived scene takes it.
template <class T>
vp::EventListenerKeyboard* listenForKeys(T* layer) {
  vp::EventListenerKeyboard* l = vp::EventListenerKeyboard::create();
  l->onKeyReleased = [layer](vp::KeyCode k, vp::Event* e) { layer->onKeyReleased(k, e); };
  vp::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
  return l;
}

// A swallowing one-by-one touch listener calling layer->onTouchBegan and
// those of onTouchMoved, onTouchEnded and onTouchCancelled that T declares, registered with
// the layer's scene-graph priority.
template <class T>
vp::EventListenerTouchOneByOne* listenForTouches(T* layer) {
  vp::EventListenerTouchOneByOne* l = vp::EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [layer](vp::Touch* t, vp::Event* e) { return layer->onTouchBegan(t, e); };
  if constexpr (requires(vp::Touch * t, vp::Event * e) { layer->onTouchMoved(t, e); })
    l->onTouchMoved = [layer](vp::Touch* t, vp::Event* e) { layer->onTouchMoved(t, e); };
  if constexpr (requires(vp::Touch * t, vp::Event * e) { layer->onTouchEnded(t, e); })
    l->onTouchEnded = [layer](vp::Touch* t, vp::Event* e) { layer->onTouchEnded(t, e); };
  if constexpr (requires(vp::Touch * t, vp::Event * e) { layer->onTouchCancelled(t, e); })
    l->onTouchCancelled = [layer](vp::Touch* t, vp::Event* e) { layer->onTouchCancelled(t, e); };
  vp::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
  return l;
}

// For a scene's destructor: the dispatcher holds its listeners until they
// are removed, and they call into the layer. Null ones are skipped.
void removeListeners(std::initializer_list<vp::EventListener*> listeners);

// The backdrop "menu/menu_bg.png" at the centre of the visible area, z 0.
vp::Sprite* addBackdrop(vp::Node* layer);
// The backdrop, then the Back button "wait/back.png" at the top left in a
// menu of its own at z `backZ`; the menu is returned.
vp::Menu* addBackdropAndBack(vp::Node* layer, const vp::MenuItem::Callback& back, int backZ = 1);

// The ring balance at the top right: "shop/myring.png" at z `z` with m_nRing
// in a label that becomes mRingNum. The scene gives it up with
// dropRingLabel when it goes.
vp::Label* addRingBox(vp::Node* layer, int z);
// Clears mRingNum when it is still `label` (the next scene may already have
// put its own there).
void dropRingLabel(vp::Label* label);

}  // namespace ui
