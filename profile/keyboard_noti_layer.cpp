/*
 * Moves its children up, by the height of the overlap, when the keyboard's final frame would cover
 * the tracked node.
 */
#include "profile/keyboard_noti_layer.h"

vp::Rect KeyboardNotiLayer::getRect(vp::Node* node) {
  const vp::Size s = node->getContentSize();
  const vp::Vec2 p = node->getPosition();
  return vp::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}

void KeyboardNotiLayer::keyboardWillShow(vp::KeyboardNotificationInfo& info) {
  if (!m_pTrackNode) return;
  const vp::Rect rect = getRect(m_pTrackNode);
  if (!rect.intersectsRect(info.end)) return;
  // With the keyboard's top at 300 and the node's bottom at 250, everything rises by 50.
  const float shift = info.end.getMaxY() - rect.getMinY();
  for (vp::Node* child : getChildren()) child->setPositionY(child->getPositionY() + shift);
}
