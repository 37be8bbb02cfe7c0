/*
 * Shows a scaled logo on a solid white ground and lets a one-second timer count towards the change
 * to the title scene.
 */
#include "menus/logo.h"

#include "core/screen.h"
#include "core/sound.h"

#include "core/scenes.h"
#include "ui/scaffold.h"

Logo::Logo() {
  preloadEffect();
  count = 0;
  schedule(&Logo::timer, 1.0f);
}

Logo::~Logo() { unschedule(&Logo::timer); }

vp::Scene* Logo::createScene() { return ui::createSceneWith<Logo>(); }

bool Logo::init() {
  if (!Layer::init()) return false;
  const vp::Vec2 centre = ui::refreshScreen();

  vp::Sprite* white = vp::Sprite::createSolid(vp::Size(640, 960), vp::Color3B::WHITE);
  white->setPosition(centre);
  addChild(white);

  vp::Sprite* logo = vp::Sprite::create("logo/logo.png");
  logo->setPosition(centre);
  logo->setScale(1.2f);
  addChild(logo);
  return true;
}

void Logo::timer(float) {
  count += 1;
  // Testing for exactly 3 asks for the title once; if the scene stays, later ticks only go on
  // counting.
  if (count != 3) return;
  // Until the title is registered the logo stays on screen.
  replaceSceneById(SceneId::Title);
}
