#include "core/scenes.h"

#include "platform/director.h"

namespace {
SceneFactory g_factories[static_cast<int>(SceneId::Count)] = {};
}

void registerSceneFactory(SceneId id, SceneFactory factory) {
    const int i = static_cast<int>(id);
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
