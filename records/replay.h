#pragma once
// The record list: the player's bought notes, each holding one saved game.
// From the title a note opens the viewer; after a match it saves that game.
#include <string>

#include "core/scenes.h"
#include "platform/platform.h"

class Replay : public vp::Layer {
public:
  static constexpr int kNotePrice = 5000;
  // Popup tags.
  static constexpr int kTagBuyPopup = 20;
  static constexpr int kTagNotPopup = 21;

  static vp::Scene* createScene();
  CREATE_FUNC(Replay)

  Replay();
  ~Replay() override;
  bool init() override;
  const char* className() const override { return "Replay"; }

  void timer(float dt);
  void playButtonCallback(vp::Ref* item);
  void saveButtonCallback(vp::Ref* item);
  void noteBuyCallback(vp::Ref* sender);
  void setBuyPopup();
  void buyPopupOkCallback(vp::Ref* sender);
  void buyPopupXCallback(vp::Ref* sender);
  void removeBuyPopup();
  void setNotPopup();
  void notPopupXCallback(vp::Ref* sender);
  void backCallback(vp::Ref* sender);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);

  // The short name a record shows for its stored tournament number: 1..20 a
  // tournament, 30 VS mode, 0 none, anything else practice. Korean has its
  // own names; every other language reads the English ones.
  static std::string strTournamentTitle(int language, int number);
  // "MM / DD / hh : mm" of slot s's save time.
  static std::string strGiboDate(int slot);

  vp::Sprite* m_pNote[6] = {};
  vp::Label* m_pDateLabel[6] = {};
  vp::Label* m_pNameLabel[6] = {};
  vp::MenuItem* m_pNoteButton[6] = {};
  vp::Menu* m_pNoteMenu[6] = {};
  vp::Menu* m_pBuyMenu = nullptr;
  vp::Menu* m_pBackMenu = nullptr;
  vp::Label* m_pRingLabel = nullptr;
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;
  unsigned char m_bPopup = 0;  // a popup holds every other button and Back
  unsigned char m_bLeave = 0;  // the next scene has been asked for

private:
  float cx() const;
  float cy() const;
  void placeBuyButton();
  // The slot of a note's tapped button, after the select sound, with the
  // cursor on it; -1 and nothing done while a popup is open or the scene is
  // leaving, or for a tag that is no slot.
  int tappedSlot(vp::Ref* item);
  void setMenusEnabled(bool enabled);
  void openPopup(int tag, const std::string& text, bool withOk);
  void leave(SceneId next);
};
