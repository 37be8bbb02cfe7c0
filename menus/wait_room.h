#pragma once
// The tournament lobby: the player's card, the carousel of the twenty
// trophies, the centred tournament's details and Start.
#include "platform/platform.h"

class WaitRoom : public vp::Layer {
public:
  WaitRoom();
  ~WaitRoom() override;
  static vp::Scene* createScene();
  CREATE_FUNC(WaitRoom)
  bool init() override;
  const char* className() const override { return "WaitRoom"; }

  // Draws the eight entrants of a new tournament into the bracket.
  static void setTournamentPlayer();

  void setTrophy(int start);
  void changeTrophyNext();
  void changeTrophyBack();
  void setTrophyInfo();

  void startCallback(vp::Ref* sender);
  void shopCallback(vp::Ref* sender);
  void backCallback(vp::Ref* sender);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);
  bool onTouchBegan(vp::Touch* touch, vp::Event* event);
  void onTouchEnded(vp::Touch* touch, vp::Event* event);
  void timer(float dt);

  vp::Sprite* m_pBoxes[20] = {};
  vp::MenuItem* m_pStartItem = nullptr;
  vp::Label* m_pRingLabel = nullptr;  // this scene's mRingNum, given up when it goes
  vp::Label* m_pLevelLabel = nullptr;
  vp::Label* m_pTitleLabel = nullptr;
  vp::Label* m_pEloLabel = nullptr;
  vp::Label* m_pPrizeLabel = nullptr;
  vp::Scene* m_pNextScene = nullptr;  // held while leaving; everything is ignored meanwhile
  bool m_bSliding = false;
  float m_fTouchX = 0, m_fTouchY = 0;
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;
  vp::EventListenerTouchOneByOne* m_pTouchListener = nullptr;

private:
  void slide(int step);
};
