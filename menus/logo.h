#pragma once
// The first scene: the logo on white for three one-second ticks, then the title.
#include "platform/platform.h"

class Logo : public vp::Layer {
public:
  Logo();
  ~Logo() override;
  static vp::Scene* createScene();
  CREATE_FUNC(Logo)
  bool init() override;
  void timer(float dt);

  int count;  // ticks since the scene was built
};
