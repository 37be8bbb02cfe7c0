/*
 * Builds scenes through one creator function per id, and both ways of switching create the next
 * scene before touching the running one, so an id without a creator changes nothing.
 */
#include "core/scenes.h"

#include <memory>

#include "platform/actions.h"
#include "platform/director.h"
#include "platform/events.h"
#include "platform/node.h"

namespace {
SceneFactory g_factories[static_cast<int>(SceneId::Count)] = {};
}

void registerSceneFactory(SceneId id, SceneFactory factory) {
  const int i = static_cast<int>(id);
  // Count is refused as well: the table's last index is Count - 1.
  if (i < 0 || i >= static_cast<int>(SceneId::Count)) return;
  g_factories[i] = factory;
}

vp::Scene* createSceneById(SceneId id) {
  const int i = static_cast<int>(id);
  if (i < 0 || i >= static_cast<int>(SceneId::Count) || !g_factories[i]) return nullptr;
  return g_factories[i]();
}

bool replaceSceneById(SceneId id) {
  vp::Scene* scene = createSceneById(id);
  if (!scene) return false;
  vp::Director::getInstance()->replaceScene(scene);
  return true;
}

bool leaveAfterDelay(vp::Node* leaving, SceneId id, float seconds) {
  vp::Scene* next = createSceneById(id);
  if (!next || !leaving) return false;
  // Held until the switch; released too when the leaving scene goes first.
  next->retain();
  // This deleter undoes the retain above when the last copy of the callback that captured held is
  // destroyed, whether or not it ran.
  std::shared_ptr<vp::Scene> held(next, [](vp::Scene* s) { s->release(); });
  vp::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(leaving, true);
  leaving->runAction(vp::Sequence::create(vp::DelayTime::create(seconds),
      vp::CallFunc::create([held] { vp::Director::getInstance()->replaceScene(held.get()); })));
  return true;
}
