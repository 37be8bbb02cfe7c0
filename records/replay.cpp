/*
 * Lists the saved-game notes, showing the bought ones and a buy button in the place of the next.
 * Each note's button saves or plays depending on the scene the list was opened from: saving stores
 * the game in that slot and refreshes its labels, while playing loads the record into the shared
 * globals and opens the viewer. Buying goes through a popup, then takes the rings, reveals the
 * note and saves. m_bPopup and m_bLeave hold off taps and the Back key while a popup is open or
 * the scene is changing.
 */
#include "records/replay.h"

#include <cstdio>

#include "core/career.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/record_codes.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "records/viewer_request.h"
#include "ui/scaffold.h"
#include "ui/ui.h"

using namespace vp;

// Written on each successful pick of a note to play, before the scene changes, so the viewer's
// init() reads the outcome of the latest load.
unsigned char ex_bGiboUnreadable = 0;

namespace {

std::string localised(const char* file) { return ui::localised(std::string("replay/us/") + file); }

// Indexed by countryIndex(), as is kNotText: English, Korean, Japanese.
const char* const kBuyText[3] = {
    "Would you like to purchase the notes?\nThe price is Ring 5000.",
    "노트를 구매 하시겠습니까?\n5000링이 소모됩니다.",
    " 既報を保存することができます。\nノートを購入しますか？\n5000リングを使用しています。 ",
};
const char* const kNotText[3] = {
    "Out of the ring.\nAfter getting the ring use.",
    "링이 부족합니다.\n구매후 이용하세요.",
    " リングが不足しています。 ",
};

// Records store a tournament's number, and entry number - 1 is its name. Reordering either table
// would retitle games already saved.
const char* const kTitleEn[kTournamentCount] = {
    "Exchange Club",
    "C. Center chess",
    "Morvath Novice",
    "Vellumor P.",
    "Club Competitions",
    "Chess Festival",
    "Chess Club Rating",
    "Morvath Intermediate",
    "Vellumor Q.",
    "Local Chess Club",
    "Morvath Amateur",
    "Vellumor N.",
    "Chess's Day",
    "World Chess Championship P.",
    "Amateur Championship",
    "World Chess Championship",
    "British Royal Chess",
    "Moscow International Chess",
    "Morvath Chess Olympics",
    "Vellumor Finals",
};
const char* const kTitleKr[kTournamentCount] = {
    " 클럽 교류 친선 대회 ",
    " 문화센터 체스 대회 ",
    " Parnuvo 초급 토너먼트 ",
    " Vellumor 토너먼트 지역 예선 ",
    " 프로 초빙 클럽 대항전 ",
    " 대전 체스 페스티벌 ",
    " 서울 체스클럽 레이팅 대회 ",
    " Parnuvo 중급 토너먼트 ",
    " Vellumor 토너먼트 지역 본선 ",
    " 지역 클럽 최강전 ",
    " Parnuvo 아마추어 토너먼트 ",
    " Vellumor 토너먼트 전국대회 ",
    " 체스의날 전국 체스왕 선발대회 ",
    " 세계 체스 선수권 대회 국가 예선 ",
    " 아마추어 챔피언 결정전 ",
    " 세계 체스 선수권 대회 ",
    " 영국 황실 주최 체스 대회 ",
    " 모스크바 국제 체스 대회 ",
    " Parnuvo 체스 올림픽 ",
    " Vellumor 최강 결정전 ",
};

// Offset of the first note above the screen centre. Each further slot is kNoteStep lower, so slot
// 2 sits at 307 - 2 * 123 = 61.
constexpr float kNoteTop = 307;
// Room for a name between the note's knight and its button.
constexpr float kNameWidth = 310;
constexpr float kNoteStep = 123;

// The image holds two looks of w by h, the normal one first; the pressed one is to its right when
// sideBySide is set, otherwise below it.
MenuItemSprite* halvesButton(const std::string& file, float w, float h, bool sideBySide, const MenuItem::Callback& cb) {
  const Rect pressed = sideBySide ? Rect(w, 0, w, h) : Rect(0, h, w, h);
  return MenuItemSprite::createFromRects(file, Rect(0, 0, w, h), pressed, cb);
}

// The longer tournament names are shrunk to stay clear of the button.
void setNoteName(Label* label, const std::string& text) {
  label->setString(text);
  const float w = label->getContentSize().width;
  // A name 400 wide is scaled by 310 / 400 = 0.775. The 1.0 matters when a save puts a shorter
  // name on a label that was shrunk before.
  label->setScale(w > kNameWidth ? kNameWidth / w : 1.0f);
}

}  // namespace

std::string Replay::strTournamentTitle(int language, int number) {
  const bool kr = language == 1;
  if (number >= 1 && number <= kTournamentCount) return kr ? kTitleKr[number - 1] : kTitleEn[number - 1];
  if (number == 0) return kr ? " 없음 " : "None";
  if (number == kRecordVsGame) return kr ? " 2인모드 " : "VS Mode";
  return kr ? " 연습모드 " : "Practice Mode";
}

std::string Replay::strGiboDate(int slot) {
  if (slot < 0 || slot >= kGiboSlots) slot = 0;
  const unsigned char* n = RGIBO_NAME + 4 * slot;
  // Four bytes of at most 255 give 21 characters with the separators, well within the buffer.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d / %02d / %02d : %02d", n[0], n[1], n[2], n[3]);
  return buf;
}

Scene* Replay::createScene() { return ui::createSceneWith<Replay>(); }

Replay::Replay() { schedule(&Replay::timer, 1.0f); }

Replay::~Replay() {
  ui::removeListeners({m_pKeyListener});
  unschedule(&Replay::timer);
  // The label goes with this scene; a later refresh must not find it.
  ui::dropRingLabel(m_pRingLabel);
}

float Replay::cx() const { return origin.x + mWinSize.width / 2; }
float Replay::cy() const { return origin.y + mWinSize.height / 2; }

bool Replay::init() {
  if (!Layer::init()) return false;
  ui::refreshScreen();
  m_bPopup = 0;
  m_bLeave = 0;

  m_pBackMenu = ui::addBackdropAndBack(this, [this](Ref* s) { backCallback(s); });
  m_pRingLabel = ui::addRingBox(this, 1);

  const bool saving = m_nReplayOldScene != kReturnTitle;
  const int lang = countryIndex();
  for (int i = 0; i < kGiboSlots; ++i) {
    Sprite* note = Sprite::create("replay/note.png");
    note->setPosition(cx(), cy() + kNoteTop - kNoteStep * i);
    // Notes not yet bought are built as well but hidden, so a purchase only has to show one.
    note->setVisible(i < m_nGiboSlot);
    addChild(note, 2, i);
    m_pNote[i] = note;

    m_pDateLabel[i] = Label::createWithTTF(strGiboDate(i), "fonts/arial.ttf", 24);
    m_pDateLabel[i]->setTextColor(Color4B::BLACK);
    ui::addAt(note, m_pDateLabel[i], -50, 30);
    m_pNameLabel[i] = Label::createWithSystemFont("", "Arial", 24);
    m_pNameLabel[i]->setTextColor(Color4B::BLACK);
    setNoteName(m_pNameLabel[i], strTournamentTitle(lang, RGIBO_INFO[4 * i + 2]));
    ui::addAt(note, m_pNameLabel[i], -45, -10);

    MenuItemSprite* button = halvesButton(localised(saving ? "save.png" : "play.png"), 118, 89, false, [this](Ref* s) {
      if (m_nReplayOldScene != kReturnTitle) saveButtonCallback(s);
      else playButtonCallback(s);
    });
    button->setTag(i);
    m_pNoteButton[i] = button;
    // The menu hangs on the note rather than on the scene, so the button is hidden and shown along
    // with it.
    m_pNoteMenu[i] = Menu::create(button);
    m_pNoteMenu[i]->setPosition(0, 0);
    ui::addAt(note, m_pNoteMenu[i], 0, 0, 1);
    button->setPosition(172, 8);
  }

  Sprite* buyNormal = Sprite::create(localised("note_buy.png"));
  Sprite* buyPressed = Sprite::create(localised("note_buy.png"));
  buyPressed->setColor(Color3B(200, 200, 200));
  m_pBuyMenu = Menu::create(MenuItemSprite::create(buyNormal, buyPressed, [this](Ref* s) { noteBuyCallback(s); }));
  addChild(m_pBuyMenu, 3);
  placeBuyButton();

  m_pKeyListener = ui::listenForKeys(this);
  return true;
}

// The count of bought notes is also the index of the first free row: with 2 bought, the button
// takes the place of slot 2, the third row. It disappears once all slots are bought.
void Replay::placeBuyButton() {
  const int n = m_nGiboSlot;
  m_pBuyMenu->setVisible(n >= 0 && n < kGiboSlots);
  m_pBuyMenu->setPosition(cx(), cy() + kNoteTop - kNoteStep * (n < 0 ? 0 : n));
}

void Replay::setMenusEnabled(bool enabled) {
  m_pBackMenu->setEnabled(enabled);
  m_pBuyMenu->setEnabled(enabled);
  for (Menu* m : m_pNoteMenu)
    if (m) m->setEnabled(enabled);
}

void Replay::timer(float) {
  if (m_bLeave) return;
  // exchange() reads and clears the request in one step, so one raised in between is not lost and
  // each is handled once.
  if (m_bChangeRing.exchange(false)) setRingNum();
}

int Replay::tappedSlot(Ref* item) {
  if (m_bPopup || m_bLeave) return -1;
  const int slot = static_cast<Node*>(item)->getTag();
  if (slot < 0 || slot >= kGiboSlots) return -1;
  playEffect("snd/select.ogg");
  // The viewer finds the opponent's character through this cursor, so it must be set before the
  // scene changes.
  m_nReplayCursor = slot;
  return slot;
}

void Replay::playButtonCallback(Ref* item) {
  const int slot = tappedSlot(item);
  if (slot < 0) return;
  rms_loadgiboinfo();
  // The first byte is the month of the save, so 0 means nothing is stored here and the tap ends
  // with no change of scene.
  if (RGIBO_NAME[4 * slot] == 0) return;
  // The viewer's constructor tests this only for zero or nonzero; nonzero gives the recorded
  // player black and the second move.
  m_nGiboUstone = RGIBO_INFO[4 * slot + 1] ? 6 : 0;
  R_GCUR = -1;
  m_nGibo = 0;
  // A slot described as saved whose file cannot be read must not replay the
  // game that happens to be in memory.
  if (rms_loadgibo(slot)) {
    ex_bGiboUnreadable = 0;
  } else {
    ex_bGiboUnreadable = 1;
    // With no moves, the viewer's update_gibo() pulls the cursor to -1 and shows the starting
    // position.
    R_GN = 0;
  }
  leave(SceneId::PlayGibo);
}

void Replay::saveButtonCallback(Ref* item) {
  const int slot = tappedSlot(item);
  if (slot < 0) return;
  // This comes before the labels are set, because both texts are read back from the slot's RGIBO
  // entries.
  set_gibo(slot);
  m_pDateLabel[slot]->setString(strGiboDate(slot));
  setNoteName(m_pNameLabel[slot], strTournamentTitle(countryIndex(), RGIBO_INFO[4 * slot + 2]));
}

void Replay::noteBuyCallback(Ref*) {
  if (m_bPopup || m_bLeave) return;
  playEffect("snd/buy.ogg");
  // A balance of exactly 5000 is enough; 4999 gets the refusal popup.
  if (m_nRing < kNotePrice) setNotPopup();
  else setBuyPopup();
}

void Replay::openPopup(int tag, const std::string& text, bool withOk) {
  // Disabling the menus stops taps on the buttons behind, but the Back key does not pass through a
  // menu, so backCallback() checks this flag.
  m_bPopup = 1;
  setMenusEnabled(false);
  Sprite* popup = Sprite::create("menu/popup.png");
  popup->setPosition(cx(), cy());
  addChild(popup, 10, tag);

  Label* label = Label::createWithSystemFont(text, "Arial", 24, Size(500, 0), TextHAlignment::CENTER);
  label->setTextColor(Color4B::BLACK);
  ui::addAt(popup, label, 0, withOk ? 30 : 0);

  MenuItemSprite* close = halvesButton("game/popx.png", 82, 81, true, [this, tag](Ref* s) {
    if (tag == kTagBuyPopup) buyPopupXCallback(s);
    else notPopupXCallback(s);
  });
  close->setPosition(230, 200);
  Menu* menu = Menu::create(close);
  if (withOk) {
    MenuItemSprite* ok = halvesButton("menu/ok.png", 168, 74, false, [this](Ref* s) { buyPopupOkCallback(s); });
    ok->setPosition(0, -160);
    menu->addChild(ok);
  }
  ui::addAt(popup, menu, 0, 0, 1);
}

void Replay::setBuyPopup() { openPopup(kTagBuyPopup, kBuyText[countryIndex()], true); }

void Replay::setNotPopup() { openPopup(kTagNotPopup, kNotText[countryIndex()], false); }

void Replay::buyPopupOkCallback(Ref*) {
  // Once the popup is gone a repeated OK does nothing, so one popup cannot buy two notes.
  if (!getChildByTag(kTagBuyPopup)) return;
  playEffect("snd/select.ogg");
  const int n = m_nGiboSlot;
  // Rings cannot fall while the popup is open, but a balance gone short
  // must not buy a note on credit.
  if (n >= 0 && n < kGiboSlots && m_nRing >= kNotePrice) {
    m_nRing -= kNotePrice;
    setRingNum();
    // n is the old count and therefore the index of the newly bought note. The save follows both
    // changes, so the rings spent and the note gained are stored together.
    m_nGiboSlot = n + 1;
    saveData();
    m_pNote[n]->setVisible(true);
    placeBuyButton();
  }
  removeBuyPopup();
}

void Replay::buyPopupXCallback(Ref*) {
  playEffect("snd/select.ogg");
  removeBuyPopup();
}

// Undoes openPopup() for both the OK and the close button; without clearing the flag and enabling
// the menus the list would stay locked.
void Replay::removeBuyPopup() {
  removeChildByTag(kTagBuyPopup);
  m_bPopup = 0;
  setMenusEnabled(true);
}

void Replay::notPopupXCallback(Ref*) {
  playEffect("snd/select.ogg");
  removeChildByTag(kTagNotPopup);
  m_bPopup = 0;
  setMenusEnabled(true);
}

void Replay::backCallback(Ref*) {
  if (m_bPopup || m_bLeave) return;
  playEffect("snd/select.ogg");
  // Only a list opened after a tournament match returns to the tournament; every other case goes
  // to the title. The Back key arrives here too, with a null sender, which is why the argument is
  // unused.
  leave(m_nReplayOldScene == kReturnMatch && matchMode() == kModeTournament ? SceneId::Tournament : SceneId::Title);
}

void Replay::onKeyReleased(KeyCode key, Event*) {
  if (key != KeyCode::KEY_BACK) return;
  backCallback(nullptr);
}

void Replay::leave(SceneId next) {
  // If the change of scene is refused the flag stays clear and the list remains usable.
  if (replaceSceneById(next)) m_bLeave = 1;
}
