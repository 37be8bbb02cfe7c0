/*
 * Builds the title screen and turns a tap on its grid into a scene change, a popup or a call to
 * the host. The constructor starts the music and the message timer, then init lays out the grid
 * and opens at most one popup. A grid tap goes through menuCallback, which keeps the entry's tag
 * in m_nSelectedMenu so that a popup answered later can still carry on to the chosen mode. Scene
 * changes go through leaveFor, which restores the music and the flag when the scene cannot be
 * opened.
 */
#include "menus/title.h"

#include "bridge/host.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/roster.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "ui/scaffold.h"
#include "ui/ui.h"

namespace {

struct GridEntry {
  int tag;
  const char* image;
  float dx, dy;
};
// The two kEntryServices rows share a place and a tag. The sign-in row comes second so that its
// image lies over the services image, and init hides it when ex_nGooPlay is 1.
const GridEntry kGrid[] = {
    {Title::kEntryOnline, "menu/us/menu1.png", -200, 194},
    {Title::kEntryTournament, "menu/us/menu2.png", 0, 194},
    {Title::kEntryVs, "menu/us/menu3.png", 200, 194},
    {Title::kEntryPractice, "menu/us/menu4.png", -200, 9},
    {Title::kEntryRecords, "menu/us/menu5.png", 0, 9},
    {Title::kEntrySettings, "menu/us/menu7.png", -200, -176},
    {Title::kEntryMore, "menu/menu_more.png", 0, -326},
    {Title::kEntryServices, "menu/menu9.png", 200, -176},
    {Title::kEntryServices, "menu/signin.png", 200, -176},
    {Title::kEntryHelp, "menu/us/help.png", 0, -176},
};

bool hasProfile() { return m_nMyChar != 0 && m_cNickname[0] != '\0'; }

}  // namespace

int Title::tagOf(vp::Ref* sender) {
  auto* n = dynamic_cast<vp::Node*>(sender);
  return n ? n->getTag() : -1;
}

Title::Title() {
  m_bPopup = false;
  doAdView(true);
  m_nSelectedMenu = kModeOnline;
  playBackgroundMusic("snd/main_bgm.ogg");
  schedule(&Title::timer, 0.2f);
}

Title::~Title() {
  unschedule(&Title::timer);
  ui::removeListeners({m_pKeyListener});
}

vp::Scene* Title::createScene() { return ui::createSceneWith<Title>(); }

bool Title::init() {
  if (!Layer::init()) return false;
  ex_bIsGameScene = 0;
  const vp::Vec2 c = ui::refreshScreen();

  m_pKeyListener = ui::listenForKeys(this);

  m_pBackground = ui::addBackdrop(this);
  vp::Sprite* art = vp::Sprite::create("menu/title.png");
  art->setPosition(c.x, c.y + 375);
  addChild(art, 1);

  for (const GridEntry& g : kGrid) {
    vp::MenuItemSprite* item = ui::plainButton(ui::localised(g.image), [this](vp::Ref* r) { menuCallback(r); });
    item->setTag(g.tag);
    item->setPosition(c.x + g.dx, c.y + g.dy);
    vp::Menu* menu = ui::single(item);
    addChild(menu, 1);
    m_pMenus.push_back(menu);
    // Picked out by its image, because its tag is the same as the services entry's.
    if (std::string(g.image) == "menu/signin.png") m_pSignIn = item;
  }
  if (ex_nGooPlay == 1) m_pSignIn->setVisible(false);

  m_pWaitLabel = ui::text("Please wait...", "fonts/arial.ttf", 48);
  m_pWaitLabel->setPosition(c);
  m_pWaitLabel->setVisible(false);
  addChild(m_pWaitLabel, 31);

  m_bLeave = false;
  // One popup at a time: when a kept match is offered, the daily ring waits until that question is
  // answered or put aside.
  if (!offerKeptMatch() && m_bDayCheck) drawAttendEvent();
  doViewBanner();
  return true;
}

void Title::setMenusEnabled(bool enabled) {
  for (vp::Menu* m : m_pMenus) m->setEnabled(enabled);
}

bool Title::leaveFor(SceneId id) {
  stopBackgroundMusic();
  // Stays true once the scene change is accepted; withgooglePopupCallback reads it to decide
  // whether the grid must be opened again.
  m_bLeave = true;
  if (replaceSceneById(id)) return true;
  // The scene is not part of this build: stay on the title as it was.
  m_bLeave = false;
  playBackgroundMusic("snd/main_bgm.ogg");
  return false;
}

void Title::enterMode(int mode) {
  switch (mode) {
    case kModeTournament: leaveFor(hasProfile() ? SceneId::WaitRoom : SceneId::CreateId); break;
    case kModeVs:
      m_nEnemyChar = rnd_rand(1, kLastCharacter);
      if (hasProfile()) {
        ex_bInitGame = 1;
        leaveFor(SceneId::ChessGame);
      } else {
        leaveFor(SceneId::CreateId);
      }
      break;
    case kModePractice:
      m_nEnemyChar = rnd_rand(1, kLastCharacter);
      leaveFor(hasProfile() ? SceneId::Practice : SceneId::CreateId);
      break;
    default: break;
  }
}

void Title::menuCallback(vp::Ref* sender) {
  if (m_bPopup) return;
  playEffect("snd/select.ogg");
  const int tag = tagOf(sender);
  m_nSelectedMenu = tag;
  // The invitation to sign in, shown once before each mode against the computer.
  unsigned char* shown[] = {nullptr, &m_bGoogleView1, &m_bGoogleView2, &m_bGoogleView3};
  switch (tag) {
    case kEntryOnline:
      if (ex_nGooPlay == 1) {
        stopBackgroundMusic();
        enterWaiting();
        doMultiPlayRoomEnter();
      } else {
        setGooLoginPopup();
      }
      break;
    case kEntryTournament:
    case kEntryVs:
    case kEntryPractice:
      // The table is indexed by tag, so these three modes must be numbered 1 to 3. A first tap
      // while signed out opens the invitation and marks it as shown; the next tap on the same
      // entry goes straight to enterMode.
      if (*shown[tag] == 0 && ex_nGooPlay == 0) {
        setWithGooglePopup();
        *shown[tag] = 1;
        saveData();
        break;
      }
      enterMode(tag);
      break;
    case kEntryRecords:
      m_nReplayOldScene = kReturnTitle;
      leaveFor(SceneId::Replay);
      break;
    case kEntrySettings:
      m_nSettingOldState = kReturnTitle;
      leaveFor(SceneId::Setting);
      break;
    case kEntryMore: doHome(); break;
    case kEntryServices:
      if (ex_nGooPlay == 1) setGooMenuPopup();
      else setGooLoginPopup();
      break;
    case kEntryHelp:
      m_nHelpOldState = kReturnTitle;
      leaveFor(SceneId::Help);
      break;
    default: break;
  }
}
