#pragma once
// Six pages on the rules of chess in the current language, turned in a ring.
#include <string>

#include "platform/platform.h"

class Help : public vp::Layer {
public:
  Help();
  ~Help() override;
  static vp::Scene* createScene();
  CREATE_FUNC(Help)
  bool init() override;
  const char* className() const override { return "Help"; }

  void preViewCallback(vp::Ref* sender);
  void nextViewCallback(vp::Ref* sender);
  void helpBackCallback(vp::Ref* sender);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);

  // Pages 0..4 give pages 1..5, any other value page 6.
  static std::string strHelp_us(int page);
  static std::string strHelp_kr(int page);
  static std::string strHelp_jp(int page);
  static std::string strPage(int page);
  // The page in the language `country` (1 Korean, 2 Japanese, else English)
  // and the size it is drawn at.
  static std::string pageText(int country, int page);
  static float pageFontSize(int country);

  int m_nPage = 0;
  vp::Label* m_pTextLabel = nullptr;
  vp::Label* m_pPageLabel = nullptr;
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;

private:
  void showPage();
};
