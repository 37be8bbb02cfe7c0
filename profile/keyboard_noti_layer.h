#pragma once
// A layer that lifts its children when the keyboard would cover the node it
// tracks, so the player sees what they type.
#include "platform/platform.h"

class KeyboardNotiLayer : public vp::Layer, public vp::KeyboardObserver {
public:
  CREATE_FUNC(KeyboardNotiLayer)
  // The node's box in its parent's space, from its position and content size.
  static vp::Rect getRect(vp::Node* node);
  void keyboardWillShow(vp::KeyboardNotificationInfo& info) override;

  vp::Node* m_pTrackNode = nullptr;
  vp::Vec2 m_beginPos;
};
