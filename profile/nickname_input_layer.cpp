/*
 * Holds the nickname text field and decides, as text arrives, whether to let it in or hand the
 * name to the parent CreateId.
 */
#include "profile/nickname_input_layer.h"

#include "profile/create_id.h"

bool NicknameInputLayer::init() {
  if (!KeyboardNotiLayer::init()) return false;
  vp::Director* d = vp::Director::getInstance();
  const vp::Size win = d->getVisibleSize();
  m_pTextField = vp::TextField::create("Morvath", "arial", 32);
  m_pTextField->setInputTextColor(vp::Color4B::BLACK);
  m_pTextField->setDelegate(this);
  m_pTextField->setPosition(win.width / 2, win.height / 2 + 13);
  addChild(m_pTextField);
  m_pTrackNode = m_pTextField;
  m_nCharLimit = kMaxLength;
  return true;
}

void NicknameInputLayer::viewKeypad() { m_pTextField->attachWithIME(); }
void NicknameInputLayer::hideKeypad() { m_pTextField->detachWithIME(); }

void NicknameInputLayer::commit() {
  // Under any other kind of parent a commit does nothing.
  if (auto* owner = dynamic_cast<CreateId*>(getParent())) owner->nicknameInputDone(m_pTextField->getText().c_str());
}

bool NicknameInputLayer::onTextFieldInsertText(vp::TextField* field, const char* text, std::size_t len) {
  const std::size_t count = field->getCharCount();
  if (len > 0 && text[0] == '\n') {
    if (count == 0) return true;
    commit();
    return false;
  }
  // The count is taken before the new text goes in: at 6 it is let through, at 7 the name is
  // committed instead.
  if (count >= m_nCharLimit) {
    commit();
    return true;
  }
  return false;
}

std::string firstChars(const std::string& text, std::size_t maxChars) {
  std::size_t chars = 0, i = 0;
  for (; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so the cut falls only before a lead byte.
    // With maxChars 1, a two-byte letter followed by "a" keeps 2 bytes.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == maxChars) break;
    ++chars;
  }
  return text.substr(0, i);
}
