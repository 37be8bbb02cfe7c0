/*
 * Connects at most one text field at a time with the keyboard and tells observers when the
 * keyboard shows or hides. The attached field and the shown flag are shared by the whole program;
 * attaching and detaching ask the delegate first, then change this state, then notify, so
 * observers already see the new state. Typed text is offered to the delegate character by
 * character before it joins the input. After a change, refresh decides whether the label shows
 * input or placeholder.
 */
#include "platform/text_field.h"

#include <algorithm>
#include <vector>

#include "platform/director.h"
#include "platform/internal.h"

namespace vp {

namespace {
// Not retained: the field's destructor clears it.
TextField* g_attached = nullptr;
bool g_shown = false;

std::vector<KeyboardObserver*>& observers() {
  // Created on first use and not destroyed, so observers with static lifetime can register and
  // unregister whatever the order of construction and exit.
  static auto* v = new std::vector<KeyboardObserver*>();
  return *v;
}

template <class F>
void notifyAll(F f) {
  // A call may create or destroy observers. The loop therefore walks a copy and looks up each
  // pointer in the live list before using it; an observer added meanwhile waits for the next
  // notification.
  auto copy = observers();
  for (KeyboardObserver* o : copy)
    if (std::find(observers().begin(), observers().end(), o) != observers().end()) f(o);
}

std::size_t utf8Count(const std::string& s) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts as
  // one.
  return std::size_t(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

KeyboardObserver::KeyboardObserver() { observers().push_back(this); }
KeyboardObserver::~KeyboardObserver() {
  auto& v = observers();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Rect keyboard::coverRect() {
  const Size s = Director::getInstance()->getVisibleSize();
  const Vec2 o = Director::getInstance()->getVisibleOrigin();
  return Rect(o.x, o.y, s.width, s.height * 0.4f);
}

bool keyboard::isShown() { return g_shown; }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
  auto* t = new TextField();
  t->placeholder_ = placeholder;
  t->setTextColor(t->placeholderColor_);
  t->setSystemFontSize(fontSize);
  t->setFontName(fontName);
  t->Label::setString(placeholder);
  t->autorelease();
  return t;
}

TextField::~TextField() {
  // The field can still be attached here if its delegate refused the detach on exit. Neither
  // delegate nor observers are called from the destructor.
  if (g_attached == this) g_attached = nullptr;
}

void TextField::onExit() {
  if (g_attached == this) detachWithIME();
  Label::onExit();
}

TextField* TextField::attachedField() { return g_attached; }
bool TextField::isAttachedWithIME() const { return g_attached == this; }

bool TextField::attachWithIME() {
  if (g_attached == this) return true;
  if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) return false;
  // When the old field lets go, observers hear the keyboard hide and then show again for the new
  // one.
  if (g_attached) g_attached->detachWithIME();
  g_attached = this;
  if (!g_shown) {
    g_shown = true;
    KeyboardNotificationInfo info;
    info.end = keyboard::coverRect();
    // The starting place is the final one moved down by its own height: a keyboard covering y 0 to
    // 400 comes from -400 to 0. Hiding uses the same pair the other way round.
    info.begin =
        Rect(info.end.origin.x, info.end.origin.y - info.end.size.height, info.end.size.width, info.end.size.height);
    info.duration = 0.25f;
    notifyAll([&](KeyboardObserver* o) { o->keyboardWillShow(info); });
    notifyAll([&](KeyboardObserver* o) { o->keyboardDidShow(info); });
  }
  return true;
}

bool TextField::detachWithIME() {
  if (g_attached != this) return false;
  if (delegate_ && delegate_->onTextFieldDetachWithIME(this)) return false;
  g_attached = nullptr;
  if (g_shown) {
    g_shown = false;
    KeyboardNotificationInfo info;
    info.begin = keyboard::coverRect();
    info.end = Rect(info.begin.origin.x, info.begin.origin.y - info.begin.size.height, info.begin.size.width,
        info.begin.size.height);
    info.duration = 0.25f;
    notifyAll([&](KeyboardObserver* o) { o->keyboardWillHide(info); });
    notifyAll([&](KeyboardObserver* o) { o->keyboardDidHide(info); });
  }
  return true;
}

void TextField::insertText(const std::string& text) {
  retain();  // a delegate may end the scene
  // Text can also be inserted into a field that is not attached. Remembering this keeps the check
  // at the end of the loop from stopping such a field after its first character.
  const bool wasAttached = isAttachedWithIME();
  // One character at a time, as a keyboard types, so that a delegate that
  // limits the length sees every character and not a whole word at once.
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: E2, which begins "€", shifted right by 4 is
    // 14, so three bytes. A stray continuation byte goes through as one byte, and the min below
    // handles a character cut off at the end of the text.
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    len = std::min(len, text.size() - i);
    const std::string ch = text.substr(i, len);
    i += len;
    // A newline does not enter the input. If the delegate refuses it, typing goes on with the
    // character after it.
    if (ch == "\n") {
      // Return closes the keyboard unless refused; nothing is typed after it.
      if (!(delegate_ && delegate_->onTextFieldInsertText(this, "\n", 1))) {
        detachWithIME();
        break;
      }
    } else if (!(delegate_ && delegate_->onTextFieldInsertText(this, ch.c_str(), ch.size()))) {
      input_ += ch;
      refresh();
    }
    if (wasAttached && !isAttachedWithIME()) break;  // the delegate closed the keyboard
  }
  release();
}

void TextField::deleteBackward() {
  if (input_.empty()) return;
  // Steps back over continuation bytes to the start of the last character. For "aé" (61 C3 A9) cut
  // goes from 2 to 1, so both bytes of the é are removed together.
  std::size_t cut = input_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(input_[cut]) & 0xC0) == 0x80) --cut;
  const std::string gone = input_.substr(cut);
  if (delegate_ && delegate_->onTextFieldDeleteBackward(this, gone.c_str(), gone.size())) return;
  input_.erase(cut);
  refresh();
}

void TextField::setText(const std::string& text) {
  input_ = text;
  refresh();
}

std::size_t TextField::getCharCount() const { return utf8Count(input_); }

void TextField::setPlaceHolder(const std::string& p) {
  placeholder_ = p;
  refresh();
}

void TextField::setColorSpaceHolder(const Color4B& c) {
  placeholderColor_ = c;
  refresh();
}

void TextField::setInputTextColor(const Color4B& c) {
  inputColor_ = c;
  refresh();
}

void TextField::refresh() {
  // Empty input selects both the placeholder's text and its colour, so the two are set together
  // here.
  setTextColor(input_.empty() ? placeholderColor_ : inputColor_);
  Label::setString(input_.empty() ? placeholder_ : input_);
}

void TextField::describe(std::string& out) const {
  Label::describe(out);
  out += " input=" + detail::quote(input_) + " placeholder=" + detail::quote(placeholder_);
  if (isAttachedWithIME()) out += " attached";
}

}  // namespace vp
