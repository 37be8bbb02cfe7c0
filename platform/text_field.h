// A one-line text field bound to the keyboard, and the keyboard's
// notifications. On the desktop the physical keyboard types into the field
// that is attached; the on-screen keyboard is taken to cover the lower 40% of
// the visible area, and observers hear that it will show when a field attaches.
#pragma once
#include <string>

#include "platform/label.h"

namespace vp {

class TextField;

class TextFieldDelegate {
public:
  virtual ~TextFieldDelegate() = default;
  // Each returns true to refuse what is about to happen.
  virtual bool onTextFieldAttachWithIME(TextField*) { return false; }
  virtual bool onTextFieldDetachWithIME(TextField*) { return false; }
  // Called before `text` is inserted; "\n" is the return key, which detaches
  // the field from the keyboard unless refused.
  virtual bool onTextFieldInsertText(TextField*, const char* /*text*/, std::size_t /*len*/) { return false; }
  virtual bool onTextFieldDeleteBackward(TextField*, const char* /*deleted*/, std::size_t /*len*/) { return false; }
};

struct KeyboardNotificationInfo {
  Rect begin;  // world (design) points, y up
  Rect end;
  float duration = 0;
};

// Derive from it to hear about the keyboard; registration follows the object's life.
class KeyboardObserver {
public:
  KeyboardObserver();
  virtual ~KeyboardObserver();
  KeyboardObserver(const KeyboardObserver&) = delete;
  KeyboardObserver& operator=(const KeyboardObserver&) = delete;
  virtual void keyboardWillShow(KeyboardNotificationInfo&) {}
  virtual void keyboardDidShow(KeyboardNotificationInfo&) {}
  virtual void keyboardWillHide(KeyboardNotificationInfo&) {}
  virtual void keyboardDidHide(KeyboardNotificationInfo&) {}
};

class TextField : public Label {
public:
  static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
  ~TextField() override;
  void setDelegate(TextFieldDelegate* d) { delegate_ = d; }
  TextFieldDelegate* getDelegate() const { return delegate_; }
  bool attachWithIME();  // the keyboard opens for this field
  bool detachWithIME();
  bool isAttachedWithIME() const;
  static TextField* attachedField();  // the field the keyboard types into, or nullptr

  // Typed text arrives here (the driver's `key`, the desktop keyboard), and
  // goes to the delegate one character at a time.
  void insertText(const std::string& text);
  void deleteBackward();

  void setText(const std::string& text);  // without asking the delegate
  const std::string& getText() const { return input_; }
  std::size_t getCharCount() const;  // UTF-8 characters, not bytes
  void setPlaceHolder(const std::string& p);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setColorSpaceHolder(const Color4B& c);
  void setInputTextColor(const Color4B& c);

  void describe(std::string& out) const override;
  void onExit() override;

protected:
  TextField() = default;

private:
  void refresh();
  TextFieldDelegate* delegate_ = nullptr;
  std::string input_;
  std::string placeholder_;
  Color4B placeholderColor_{127, 127, 127, 255};
  Color4B inputColor_ = Color4B::WHITE;
};

// The keyboard: which field is attached and what the observers heard.
namespace keyboard {
Rect coverRect();  // the lower 40% of the visible area, in world points
bool isShown();
}  // namespace keyboard

}  // namespace vp
