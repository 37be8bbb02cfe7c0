#pragma once
// Profile creation: a portrait, a gender mark and a nickname, then on into
// the mode the player chose on the title.
#include "platform/platform.h"

class NicknameInputLayer;

class CreateId : public vp::Layer {
public:
  static constexpr int kPhotoTag = 1;

  CreateId();
  ~CreateId() override;
  static vp::Scene* createScene();
  CREATE_FUNC(CreateId)
  bool init() override;
  const char* className() const override { return "CreateId"; }

  void setPhoto();
  void arrowCallback(vp::Ref* sender);
  bool onTouchBegan(vp::Touch* touch, vp::Event* event);
  void nicknameInputDone(const char* text);
  void setCallback(vp::Ref* sender);
  void backCallback(vp::Ref* sender);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);

  NicknameInputLayer* m_pNickname = nullptr;
  vp::Sprite* m_pCheck = nullptr;
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;
  vp::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
};
