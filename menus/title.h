#pragma once
// The main menu and hub of the game: the grid of modes (title.cpp), five
// popups (title_popups.cpp), the waiting state for an online match
// (title_online.cpp), the host's messages (title_messages.cpp) and the Back
// key (title_keys.cpp).
#include <vector>

#include "core/match_mode.h"
#include "core/scenes.h"
#include "platform/platform.h"

class Title : public vp::Layer {
public:
  // Popup tags; each popup is a full-screen colour layer with that tag.
  enum PopupTag { kQuit = 0, kGooLogin = 1, kGooMenu = 2, kWithGoogle = 3, kAttend = 4, kKeptMatch = 5 };
  // The kept match's buttons.
  enum KeptMatchButton { kKeptContinue = 0, kKeptLeave = 1 };
  // The grid's entries, kept in m_nSelectedMenu once chosen: the four
  // modes, then the rest (5 is not used). The sign-in button sits over the
  // online services' entry and takes its tag.
  enum Entry {
    kEntryOnline = kModeOnline,
    kEntryTournament = kModeTournament,
    kEntryVs = kModeVs,
    kEntryPractice = kModePractice,
    kEntryRecords = 4,
    kEntrySettings = 6,
    kEntryMore = 7,
    kEntryServices = 8,
    kEntryHelp = 9,
  };

  Title();
  ~Title() override;
  static vp::Scene* createScene();
  CREATE_FUNC(Title)
  bool init() override;
  const char* className() const override { return "Title"; }

  void menuCallback(vp::Ref* sender);
  void timer(float dt);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);

  void setPopup();
  void setGooLoginPopup();
  void setGooMenuPopup();
  void setWithGooglePopup();
  void drawAttendEvent();
  void removePopup();

  void popupXCallback(vp::Ref* sender);
  void popupOkCallback(vp::Ref* sender);
  void popupParnuvoCall(vp::Ref* sender);
  void gooPopupXCallback(vp::Ref* sender);
  void gooPopupOkCallback(vp::Ref* sender);
  void gooMenuPopupCallback(vp::Ref* sender);
  void withgooglePopupCallback(vp::Ref* sender);
  void attendColseCallback(vp::Ref* sender);

  // A match the last run left unfinished (menus/title_kept_match.cpp): the
  // popup that offers to carry it on, shown when the title opens; false when
  // there is none to offer. Back puts the question aside for the rest of the
  // run, keeping the match for the next.
  bool offerKeptMatch();
  void keptMatchCallback(vp::Ref* sender);
  void putKeptMatchAside();
  static bool s_bKeptMatchAside;

  bool isWaiting() const;
  void enterWaiting();
  void leaveWaiting();
  void setMenusEnabled(bool enabled);

  bool m_bPopup = false;
  bool m_bLeave = false;
  std::vector<vp::Menu*> m_pMenus;      // the grid, one menu per entry, in table order
  vp::MenuItem* m_pSignIn = nullptr;    // over the online-services entry while signed out
  vp::Sprite* m_pBackground = nullptr;  // z-order 30 while waiting for an online match
  vp::Label* m_pWaitLabel = nullptr;
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;

private:
  static int tagOf(vp::Ref* sender);
  // Opens the popup's dimmed layer and blocks the grid.
  vp::LayerColor* openPopup(int tag, uint8_t alpha, int z);
  void closePopup(int tag);
  void takeAttendReward();
  // The tournament, VS and practice entries after the invitation (or without it).
  void enterMode(int mode);
  // Leaves for `id`; false (and the title goes on) when that scene is not there.
  bool leaveFor(SceneId id);
};
