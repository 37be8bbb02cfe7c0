#pragma once
// The bracket of the running (or just decided) tournament: the eight
// entrants, the winners of each stage, the player facing the next opponent.
#include "platform/platform.h"

class Tournament : public vp::Layer {
public:
  static constexpr int kGiveupPopupTag = 0;

  Tournament();
  ~Tournament() override;
  static vp::Scene* createScene();
  CREATE_FUNC(Tournament)
  bool init() override;
  const char* className() const override { return "Tournament"; }

  // The slot of the furthest stage the player has reached, or -1.
  static int playerSlot();
  // The opponent's slot for the player's slot s (s odd: s - 1, even: s + 1).
  static int partnerSlot(int s) { return (s % 2) ? s - 1 : s + 1; }

  void playCallback(vp::Ref* sender);
  void giveupCallback(vp::Ref* sender);
  void backCallback(vp::Ref* sender);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);
  void setWinLine();
  void setGiveupPopup();
  void removeGiveupPopup();
  void giveupPopupXCallback(vp::Ref* sender);
  void giveupPopupOkCallback(vp::Ref* sender);

  bool m_bPopup = false;
  vp::MenuItem* m_pPlayItem = nullptr;
  vp::MenuItem* m_pGiveupItem = nullptr;
  vp::Sprite* m_pChampion = nullptr;  // the champion panel, when the player won
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;
};
