// The two buttons below the board: the in-match menu and the paid items,
// the refusal popup, and the Back key.
#include <cstdio>

#include "bridge/host.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/record_codes.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "core/sound.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"
#include "match/localised.h"
#include "match/tags.h"

using namespace vp;

namespace {

constexpr int kItemPrice = 1000;
constexpr int kExtraSeconds = 180;
// Undo takes back two entries and needs them in the record; a full record
// is refused too, as its last moves were never written.
constexpr int kUndoMin = 2, kUndoMax = kGiboMaxMoves - 1;

// Each translation is a printf format with exactly one %d, which addPriceLabel fills: 1000 gives
// "-1000 Ring".
Texts kPrice = {"-%d Ring", "-%d 링", "-%d リング"};
Texts kTooEarly = {"Must be at least 2 turns.", "2수 이상 진행하세요.", "2数以上進行してください。"};
Texts kNoRings = {"Out of the ring.\nAfter getting the ring use.", "링이 부족합니다.\n구매후 이용하세요.",
    " リングが不足しています。 "};
Texts kNoClock = {"No clock runs in VS mode.", "VS 모드에는 시계가 없습니다.", "VSモードには時計がありません。"};
Texts kGiveupQuestion = {"Give up this game?", "이 대국을 기권하시겠습니까?", "この対局を投了しますか？"};

// The menu's panel on its dimming layer, hidden while the give-up question shows.
constexpr int kMenuPanelTag = 1;

// popx.png holds its two looks side by side, the second starting at x = 82, so halves, which
// expects them stacked, cannot cut it.
MenuItemSprite* closeButton(const std::function<void(Ref*)>& cb) {
  return MenuItemSprite::createFromRects("game/popx.png", Rect(0, 0, 82, 81), Rect(82, 0, 82, 81), cb);
}

// A button from a two-state image of size w x h per look, one look above the other.
MenuItemSprite* halves(const std::string& file, float w, float h, const std::function<void(Ref*)>& cb) {
  return MenuItemSprite::createFromRects(file, Rect(0, 0, w, h), Rect(0, h, w, h), cb);
}

// A menu of buttons placed at offsets from the centre of `popup`.
void addButtons(Node* popup, const std::vector<MenuItem*>& items) {
  Menu* menu = Menu::createWithArray(items);
  const Size s = popup->getContentSize();
  menu->setPosition(s.width / 2, s.height / 2);
  popup->addChild(menu, 1);
}

}  // namespace

// True while the scene is being left, the computer is to move, a popup is up or the game is over.
// The two buttons below the board ask here first; setMenuPopup has its own, weaker test.
bool ChessGame::buttonsBlocked() const {
  return m_pNextScene || (!m_bPtop && m_curturn == 2) || m_bPopup || engine().m_bCheckMate || engine().m_bStaleMate;
}

// ---------------------------------------------------------------- menu

void ChessGame::menuCallback(Ref*) {
  if (buttonsBlocked()) return;
  playEffect("snd/select.ogg");
  setMenuPopup(nullptr);
  if (!isOnline()) doMiddleAdView(true);
}

// Checks only for a popup or a scene change, so the menu can also open while the computer thinks.
// A caller that must refuse this asks buttonsBlocked first, as menuCallback does.
void ChessGame::setMenuPopup(Ref*) {
  if (m_bPopup || m_pNextScene) return;
  stopBackgroundMusic();
  m_bPopup = 1;
  // Holds the clock until setRemoveMenu lets it run again.
  m_bStopClock = 1;
  // Also what the game does when it goes to the background, where it may be
  // killed: the clocks are kept as they stopped.
  keepThisMatch();
  const bool online = isOnline();
  LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 150));
  addChild(dim, kPopupZ, kTagMenu);
  Sprite* popup = Sprite::create("menu/popup.png");
  popup->setPosition(cx(), cy() + (online ? 0 : m_nMiddleAdLoc));
  dim->addChild(popup, 0, kMenuPanelTag);

  MenuItemSprite* close = closeButton([this](Ref* r) { menuXCallback(r); });
  close->setPosition(220, 200);
  MenuItemSprite* giveUp = halves(localised("game", "menu1.png"), 190, 83, [this](Ref* r) { menuGiveupCallback(r); });
  giveUp->setPosition(0, 140);
  std::vector<MenuItem*> items{close, giveUp};
  // These three lead to other scenes by way of leaveFromMenu; an online match, with an opponent
  // waiting, does not offer them.
  if (!online) {
    MenuItemSprite* help = halves(localised("game", "menu2.png"), 190, 83, [this](Ref* r) { menuInfoCallback(r); });
    help->setPosition(0, 35);
    MenuItemSprite* setting =
        halves(localised("game", "menu3.png"), 190, 83, [this](Ref* r) { menuSettingCallback(r); });
    setting->setPosition(0, -70);
    MenuItemSprite* shop =
        MenuItemSprite::create(Sprite::create("wait/shop.png"), nullptr, [this](Ref* r) { menuShopCallback(r); });
    shop->setPosition(200, -160);
    items.insert(items.end(), {help, setting, shop});
  }
  addButtons(popup, items);
}

// Undoes setMenuPopup, except for the music: a caller that lets the game go on has to start it
// again, as menuXCallback and the Back key do. The give-up question is a child of the dimming
// layer and goes with it.
void ChessGame::setRemoveMenu() {
  m_bPopup = 0;
  m_bStopClock = 0;
  if (!isOnline()) doMiddleAdView(false);
  removeChildByTag(kTagMenu);
}

void ChessGame::menuXCallback(Ref*) {
  if (m_pNextScene) return;
  playBackgroundMusic("snd/play_bgm.ogg");
  playEffect("snd/select.ogg");
  setRemoveMenu();
}

void ChessGame::menuGiveupCallback(Ref*) {
  if (m_pNextScene) return;
  playEffect("snd/select.ogg");
  setGiveupPopup();
}

void ChessGame::setGiveupPopup() {
  Node* dim = getChildByTag(kTagMenu);
  Node* panel = dim ? dim->getChildByTag(kMenuPanelTag) : nullptr;
  // Without the menu there is nothing to put the question over, and a second tap must not stack
  // another question on the first.
  if (!panel || dim->getChildByTag(kTagGiveup)) return;
  // In the menu's place, so that its buttons cannot be reached under the question.
  panel->setVisible(false);
  Sprite* popup = Sprite::create("menu/popup.png");
  popup->setPosition(panel->getPosition());
  dim->addChild(popup, 1, kTagGiveup);
  const Size s = popup->getContentSize();
  Label* question = Label::createWithSystemFont(text(kGiveupQuestion), "Arial", 30);
  question->setTextColor(Color4B::BLACK);
  question->setAlignment(TextHAlignment::CENTER);
  question->setPosition(s.width / 2, s.height / 2 + 40);
  popup->addChild(question);
  MenuItemSprite* yes = halves(localised("game", "yes.png"), 168, 74, [this](Ref* r) { giveupYesCallback(r); });
  yes->setPosition(-100, -140);
  MenuItemSprite* no = halves(localised("game", "no.png"), 168, 74, [this](Ref* r) { giveupNoCallback(r); });
  no->setPosition(100, -140);
  addButtons(popup, {yes, no});
}

// Goes back to the menu, not to the game: m_bPopup and m_bStopClock stay set until the menu itself
// closes.
void ChessGame::removeGiveupPopup() {
  Node* dim = getChildByTag(kTagMenu);
  if (!dim || !dim->getChildByTag(kTagGiveup)) return;
  dim->removeChildByTag(kTagGiveup);
  if (Node* panel = dim->getChildByTag(kMenuPanelTag)) panel->setVisible(true);
}

void ChessGame::giveupNoCallback(Ref*) {
  if (m_pNextScene) return;
  playEffect("snd/select.ogg");
  removeGiveupPopup();
}

void ChessGame::giveupYesCallback(Ref*) {
  if (m_pNextScene) return;
  stopBackgroundMusic();
  playEffect("snd/select.ogg");
  forgetThisMatch();
  if (matchMode() == kModeTournament) setTournamentResult(2);
  setRemoveMenu();
  // Only a game that is running counts as lost. The counter goes up before sendGameReport, which
  // passes it on, and the report goes out before doMutlPlayEnd.
  if (isOnline() && m_bNetGame) {
    ++ex_nUserLose;
    sendGameReport(m_eStone);
  }
  if (isOnline()) {
    doMutlPlayEnd();
    m_bNetGame = 0;
  }
  doFullAdView();
  m_pTouchListener->setEnabled(false);
  leaveTo(matchMode() == kModeTournament ? SceneId::Tournament : SceneId::Title, true);
}

// returnCode points at the global that tells the target scene where it was opened from. The menu
// is closed first, so no popup is left over whether the scene changes or not.
void ChessGame::leaveFromMenu(SceneId id, int* returnCode) {
  if (m_pNextScene) return;
  stopBackgroundMusic();
  playEffect("snd/select.ogg");
  setRemoveMenu();
  // Needed when leaveTo fails: the global, m_bGameInMenu and the music are then put back, while
  // the menu stays closed.
  const int oldCode = *returnCode;
  *returnCode = kReturnMatch;
  m_bGameInMenu = 1;
  if (!leaveTo(id, false, true)) {
    // Nowhere to go: the game goes on as it was.
    *returnCode = oldCode;
    m_bGameInMenu = 0;
    playBackgroundMusic("snd/play_bgm.ogg");
  }
}

void ChessGame::menuInfoCallback(Ref*) { leaveFromMenu(SceneId::Help, &m_nHelpOldState); }
void ChessGame::menuSettingCallback(Ref*) { leaveFromMenu(SceneId::Setting, &m_nSettingOldState); }
void ChessGame::menuShopCallback(Ref*) { leaveFromMenu(SceneId::ChessShop, &m_nShopOldScene); }

// ---------------------------------------------------------------- items

void ChessGame::itemCallback(Ref*) {
  if (isOnline() || buttonsBlocked()) return;
  playEffect("snd/select.ogg");
  setItemPopup();
}

void ChessGame::addPriceLabel(Node* item, int price) {
  char buf[40];
  std::snprintf(buf, sizeof buf, text(kPrice), price);
  Label* label = Label::createWithSystemFont(buf, "Arial", 24);
  label->setTextColor(Color4B::WHITE);
  const Size s = item->getContentSize();
  label->setPosition(s.width / 2, s.height / 2 - 16);
  item->addChild(label, 5);
}

// Leaves m_bStopClock alone, unlike the menu: the clock runs on while the player chooses, and
// setResult clears this popup away if time runs out.
void ChessGame::setItemPopup() {
  m_bPopup = 1;
  Sprite* popup = Sprite::create("game/item_pop.png");
  popup->setPosition(cx(), cy() - 338);
  addChild(popup, kPopupZ, kTagItems);
  MenuItemSprite* close = closeButton([this](Ref* r) { itemXCallback(r); });
  close->setPosition(274, 40);
  MenuItemSprite* undo = halves(localised("game", "item1.png"), 176, 73, [this](Ref* r) { itemUndoCallback(r); });
  undo->setPosition(-220, 0);
  MenuItemSprite* reset = halves(localised("game", "item2.png"), 176, 73, [this](Ref* r) { itemResetCallback(r); });
  reset->setPosition(-40, 0);
  MenuItemSprite* time = halves(localised("game", "item3.png"), 176, 73, [this](Ref* r) { itemTimeCallback(r); });
  time->setPosition(140, 0);
  for (MenuItem* item : {undo, reset, time}) addPriceLabel(item, kItemPrice);
  addButtons(popup, {close, undo, reset, time});
}

void ChessGame::removeItemPopup() {
  m_bPopup = 0;
  removeChildByTag(kTagItems);
}

void ChessGame::itemXCallback(Ref*) {
  playEffect("snd/select.ogg");
  removeItemPopup();
}

void ChessGame::itemUndoCallback(Ref*) {
  playEffect("snd/select.ogg");
  // Closed before payForBoardItem, because a refusal sets m_bPopup again; the other way round, the
  // refusal would stand over a board and buttons that still answer.
  removeItemPopup();
  if (!payForBoardItem(R_GN >= kUndoMin && R_GN <= kUndoMax)) return;
  // Two entries are one move by each side, so the same side is to move again: a record of 6
  // entries becomes 4, and update_chess is given the new count.
  R_GN -= 2;
  update_chess(R_GN);
  // Only the last digit of each stored value is used: 64 gives 4. A skipped entry has no square to
  // take over, so m_nY and m_nX stay as they were.
  if (R_GS[R_GN] != kRecordSkipped) {
    m_nY = R_GY[R_GN] % 10;
    m_nX = R_GX[R_GN] % 10;
  }
  m_bSelected = 0;
  m_msize = 0;
  setStone();
  keepThisMatch();
  // Only reachable while the computer was to move: ask it again.
  if (!m_bPtop && m_curturn == 2 && !isOnline()) {
    if (m_pThinking) m_pThinking->setVisible(true);
    wakeWorker();
  }
}

void ChessGame::itemResetCallback(Ref*) {
  playEffect("snd/select.ogg");
  removeItemPopup();
  // No upper limit here: nothing is taken back from the record, so a full one can be restarted
  // too.
  if (!payForBoardItem(R_GN >= kUndoMin)) return;
  startNewGame();
  setStone();
  setConfirm();
  m_pTurnMark->setPosition(cx() + (humanSecond() ? 274 : -274), cy() + 432);
  writeClockLabels();
  if (m_pThinking) m_pThinking->setVisible(false);
  keepThisMatch();
  if (!m_bPtop && m_curturn == 2 && !isOnline()) {
    if (m_pThinking) m_pThinking->setVisible(true);
    wakeWorker();
  }
}

// Shared by undo and reset: shows the refusal and returns false, or takes the price and returns
// true. Too few moves is reported before too few rings; 999 rings are refused, 1000 leave 0. Call
// it before touching the board.
bool ChessGame::payForBoardItem(bool allowed) {
  if (!allowed) {
    m_bStopClock = 1;
    setNotPopup(kNotTooEarly);
    return false;
  }
  if (m_nRing < kItemPrice) {
    m_bStopClock = 1;
    setNotPopup(kNotNoRings);
    return false;
  }
  m_nRing -= kItemPrice;
  saveData();
  // The worker has to be idle before the caller changes the record and the engine's position.
  settleWorker();
  return true;
}

void ChessGame::itemTimeCallback(Ref*) {
  playEffect("snd/select.ogg");
  // Two people at one board play without a clock: there is no time to sell.
  const int refusal = matchMode() == kModeVs ? kNotNoClock : (m_nRing < kItemPrice ? kNotNoRings : -1);
  // -1 stands for no refusal, so the kNot codes must not be negative. Nothing on the board changes
  // with this item, so the worker is left alone.
  if (refusal >= 0) {
    removeItemPopup();
    m_bStopClock = 1;
    setNotPopup(refusal);
    return;
  }
  m_nRing -= kItemPrice;
  saveData();
  m_nGameTime += kExtraSeconds;
  keepThisMatch();  // paid for: a run that dies must not lose it
  removeItemPopup();
}

// Replaces a refusal still showing, and words a kind other than the two named as too few rings.
// The callers stop the clock; notPopupXCallback starts it again.
void ChessGame::setNotPopup(int kind) {
  m_bPopup = 1;
  removeChildByTag(kTagRefusal);
  Sprite* popup = Sprite::create("menu/popup.png");
  popup->setPosition(cx(), cy());
  addChild(popup, kPopupZ, kTagRefusal);
  const Size s = popup->getContentSize();
  Label* label = Label::createWithSystemFont(
      text(kind == kNotTooEarly ? kTooEarly : (kind == kNotNoClock ? kNoClock : kNoRings)), "Arial", 24);
  label->setTextColor(Color4B::BLACK);
  label->setAlignment(TextHAlignment::CENTER);
  label->setPosition(s.width / 2, s.height / 2);
  popup->addChild(label);
  MenuItemSprite* close = closeButton([this](Ref* r) { notPopupXCallback(r); });
  close->setPosition(230, 200);
  addButtons(popup, {close});
}

void ChessGame::notPopupXCallback(Ref*) {
  playEffect("snd/select.ogg");
  m_bPopup = 0;
  m_bStopClock = 0;
  removeChildByTag(kTagRefusal);
}

// ---------------------------------------------------------------- Back

void ChessGame::onKeyReleased(KeyCode key, Event*) {
  if (key != KeyCode::KEY_BACK || m_pNextScene) return;
  if (isOnline() && m_pWaitLabel->isVisible()) {
    stopBackgroundMusic();
    doMutlPlayEnd();
    doFullAdView();
    m_pTouchListener->setEnabled(false);
    leaveTo(SceneId::Title, true);
    return;
  }
  if (Node* menu = getChildByTag(kTagMenu); menu && menu->getChildByTag(kTagGiveup)) {
    removeGiveupPopup();
    return;
  }
  if (getChildByTag(kTagMenu)) {
    setRemoveMenu();
    playBackgroundMusic("snd/play_bgm.ogg");
    return;
  }
  if (getChildByTag(kTagItems)) {
    removeItemPopup();
    return;
  }
  if (getChildByTag(kTagOtherLeft)) {
    otherLeaveOKCallback(nullptr);
    return;
  }
  if (getChildByTag(kTagNetwork)) {
    disErrorOKCallback(nullptr);
    return;
  }
  // With a refusal, promotion or result popup up, Back ends here, and buttonsBlocked turns it away
  // because m_bPopup is set.
  menuCallback(nullptr);
}
