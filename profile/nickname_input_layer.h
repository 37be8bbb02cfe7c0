#pragma once
// The nickname field: at most seven characters, committed by return or by
// typing past a full field.
#include "profile/keyboard_noti_layer.h"

class NicknameInputLayer : public KeyboardNotiLayer, public vp::TextFieldDelegate {
public:
  static constexpr std::size_t kMaxLength = 7;

  CREATE_FUNC(NicknameInputLayer)
  bool init() override;
  const char* className() const override { return "NicknameInputLayer"; }

  void viewKeypad();
  void hideKeypad();
  bool onTextFieldInsertText(vp::TextField* field, const char* text, std::size_t len) override;

  vp::TextField* m_pTextField = nullptr;
  std::size_t m_nCharLimit = 0;

private:
  void commit();
};

// The first `maxChars` UTF-8 characters of `text`.
std::string firstChars(const std::string& text, std::size_t maxChars);
