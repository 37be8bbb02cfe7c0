#pragma once
// Between the title's practice entry and a practice match: the computer's
// difficulty and the side the player takes.
#include "platform/platform.h"

class Practice : public vp::Layer {
public:
  Practice() = default;
  ~Practice() override;
  static vp::Scene* createScene();
  CREATE_FUNC(Practice)
  bool init() override;
  const char* className() const override { return "Practice"; }

  void practiceDiffCallback(vp::Ref* sender);
  void startCallback(vp::Ref* sender);
  void backCallback(vp::Ref* sender);
  bool onTouchBegan(vp::Touch* touch, vp::Event* event);
  void onTouchEnded(vp::Touch* touch, vp::Event* event);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);

  vp::MenuItem* m_pDiffItems[5] = {};
  vp::Sprite* m_pCheck = nullptr;
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;
  vp::EventListenerTouchOneByOne* m_pTouchListener = nullptr;

private:
  void showDifficulty();
};
