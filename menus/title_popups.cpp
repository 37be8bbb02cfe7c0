// The title's popups: quitting, signing in, the online services, the
// invitation to sign in before a mode, and the daily ring.
#include "bridge/host.h"
#include "core/globals.h"
#include "core/savedata.h"
#include "core/screen.h"
#include "core/sound.h"
#include "menus/title.h"
#include "platform/platform.h"
#include "ui/ui.h"

namespace {

// Indexed by countryIndex(), so the order English, Korean, Japanese must be the same in each text
// table.
const char* const kQuitText[] = {"Do you want to quit\nthe game?", "게임을 종료하시겠습니까?", "ゲームを終了しますか?"};
const char* const kLoginText[] = {
    "You must 'sign in' to access\nmultiplayer, Invite a friend,\nLeaderboards, and Achievements",
    "로그인을 하셔야 멀티플레이,\n친구초대, 리더보드, 업적을\n이용하실 수 있습니다.",
    "ログインしてからマルチプレー、\n友達を招待,リーダーボード、\n業績の利用が出来ます",
};

struct ServiceEntry {
  const char* image;  // nullptr: the close button
  float dx, dy;
};
// A row's index becomes its button's tag, and gooMenuPopupCallback switches on that number, so
// reordering rows changes what the buttons do. The close button is row 6, which has no case there
// and so only closes the popup. Offsets are from the popup's centre.
const ServiceEntry kServices[] = {
    {"menu/us/popup_multi.png", -145, 85},
    {"menu/us/popup_leader.png", 0, 85},
    {"menu/us/popup_achieve.png", 145, 85},
    {"menu/us/popup_invit.png", -145, -85},
    {"menu/us/popup_mail.png", 0, -85},
    {"menu/popup_out.png", 145, -85},
    {nullptr, 230, 200},
};

const vp::Rect kPopxNormal(0, 0, 82, 81), kPopxPressed(82, 0, 82, 81);
const vp::Rect kOkNormal(0, 0, 168, 74), kOkPressed(0, 74, 168, 74);

}  // namespace

// While m_bPopup is set, menuCallback ignores taps and timer leaves the host's messages unread, so
// each popup must end by clearing it. The tag is how closePopup and the Back key find the layer
// again.
vp::LayerColor* Title::openPopup(int tag, uint8_t alpha, int z) {
  m_bPopup = true;
  setMenusEnabled(false);
  vp::LayerColor* layer = vp::LayerColor::create(vp::Color4B(0, 0, 0, alpha));
  addChild(layer, z, tag);
  return layer;
}

void Title::closePopup(int tag) {
  m_bPopup = false;
  removeChildByTag(tag);
  setMenusEnabled(true);
}

namespace {
// The popup image centred at `at` on the dimmed layer, with one menu for its buttons.
vp::Sprite* popupImage(vp::Node* layer, const std::string& file, const vp::Vec2& at, vp::Menu** menu) {
  vp::Sprite* popup = vp::Sprite::create(file);
  popup->setPosition(at);
  layer->addChild(popup);
  *menu = vp::Menu::create();
  // The menu hangs on the image, so callers add half the image's size to a button's offset: the
  // close button at 230, 200 sits up and to the right of the centre.
  popup->addChild(*menu, 1);
  return popup;
}
}  // namespace

void Title::setPopup() {
  vp::LayerColor* layer = openPopup(kQuit, 150, 2);
  const vp::Vec2 c = ui::centre();
  vp::Menu* menu = nullptr;
  // Shifted by m_nMiddleAdLoc because the Back key may show the middle ad together with this
  // question.
  vp::Sprite* popup = popupImage(layer, "menu/popup.png", vp::Vec2(c.x, c.y + m_nMiddleAdLoc), &menu);
  ui::addAt(popup, ui::text(kQuitText[countryIndex()], "Arial", 30), 0, 10);
  vp::MenuItem* close =
      ui::button("game/popx.png", kPopxNormal, kPopxPressed, [this](vp::Ref* r) { popupXCallback(r); });
  vp::MenuItem* ok = ui::button("menu/ok.png", kOkNormal, kOkPressed, [this](vp::Ref* r) { popupOkCallback(r); });
  vp::MenuItem* more = ui::button("more/more.png", vp::Rect(0, 0, 190, 74), vp::Rect(0, 74, 190, 74),
      [this](vp::Ref* r) { popupParnuvoCall(r); });
  const vp::Size s = popup->getContentSize();
  close->setPosition(s.width / 2 + 230, s.height / 2 + 200);
  ok->setPosition(s.width / 2 - 100, s.height / 2 - 140);
  more->setPosition(s.width / 2 + 100, s.height / 2 - 140);
  for (vp::MenuItem* i : {close, ok, more}) menu->addChild(i);
}

// Does what closePopup does and also takes the middle ad down, which is why the quit popup is
// closed through here and not through closePopup.
void Title::removePopup() {
  m_bPopup = false;
  doMiddleAdView(false);
  removeChildByTag(kQuit);
  setMenusEnabled(true);
}

void Title::popupXCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  removePopup();
}

void Title::popupOkCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  removePopup();
  stopBackgroundMusic();
  vp::Director::getInstance()->end();
}

// Leaves the quit question open, so the player still has to answer it after doHome.
void Title::popupParnuvoCall(vp::Ref*) {
  playEffect("snd/select.ogg");
  doHome();
}

void Title::setGooLoginPopup() {
  vp::LayerColor* layer = openPopup(kGooLogin, 150, 10);
  vp::Menu* menu = nullptr;
  vp::Sprite* popup = popupImage(layer, "menu/popup.png", ui::centre(), &menu);
  ui::addAt(popup, ui::text(kLoginText[countryIndex()], "Arial", 24), 0, 35);
  vp::MenuItem* signIn = vp::MenuItemImage::create("menu/sign_in1.png", "menu/sign_in2.png",
      [this](vp::Ref* r) { gooPopupOkCallback(r); });
  signIn->setScale(0.8f);
  vp::MenuItem* close =
      ui::button("game/popx.png", kPopxNormal, kPopxPressed, [this](vp::Ref* r) { gooPopupXCallback(r); });
  const vp::Size s = popup->getContentSize();
  signIn->setPosition(s.width / 2, s.height / 2 - 160);
  close->setPosition(s.width / 2 + 230, s.height / 2 + 200);
  menu->addChild(signIn);
  menu->addChild(close);
}

void Title::gooPopupXCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  closePopup(kGooLogin);
}

void Title::gooPopupOkCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  // Closed before the request, since timer does not read the host's sign-in message while a popup
  // is open.
  closePopup(kGooLogin);
  doGooPlayLogIn();
}

void Title::setGooMenuPopup() {
  vp::LayerColor* layer = openPopup(kGooMenu, 150, 10);
  vp::Menu* menu = nullptr;
  vp::Sprite* popup = popupImage(layer, "menu/popup.png", ui::centre(), &menu);
  const vp::Size s = popup->getContentSize();
  int tag = 0;
  for (const ServiceEntry& e : kServices) {
    auto cb = [this](vp::Ref* r) { gooMenuPopupCallback(r); };
    vp::MenuItem* item = e.image ? ui::plainButton(ui::localised(e.image), cb)
                                 : ui::button("game/popx.png", kPopxNormal, kPopxPressed, cb);
    item->setTag(tag++);
    item->setPosition(s.width / 2 + e.dx, s.height / 2 + e.dy);
    menu->addChild(item);
  }
}

void Title::gooMenuPopupCallback(vp::Ref* sender) {
  playEffect("snd/select.ogg");
  // Read before closePopup, which removes the layer that the sender belongs to.
  const int tag = tagOf(sender);
  closePopup(kGooMenu);
  // menuCallback left kEntryServices here, which is not a mode; this puts a mode back.
  m_nSelectedMenu = kModeOnline;
  switch (tag) {
    case 0:
      // Has to follow closePopup, which opens the grid again; enterWaiting then shuts it for the
      // time the host looks for a partner.
      enterWaiting();
      doMultiPlayRoomEnter();
      break;
    case 1: doLeaderboards(); break;
    case 2: doAchievement(); break;
    case 3: doSelectPlayers(); break;
    case 4: doInvitationInbox(); break;
    case 5: doGooPlayLogOut(); break;
    default: break;
  }
}

// Opened by menuCallback before a mode against the computer. Button 0 signs in and button 1 goes
// on without it.
void Title::setWithGooglePopup() {
  vp::LayerColor* layer = openPopup(kWithGoogle, 150, 10);
  vp::Menu* menu = nullptr;
  vp::Sprite* popup = popupImage(layer, ui::localised("menu/us/with_google.png"), ui::centre(), &menu);
  const vp::Size s = popup->getContentSize();
  const char* images[] = {"menu/withgoogle_signin.png", "menu/withgoogle_later.png"};
  for (int tag = 0; tag < 2; ++tag) {
    vp::MenuItem* item = ui::plainButton(images[tag], [this](vp::Ref* r) { withgooglePopupCallback(r); });
    item->setTag(tag);
    item->setScale(0.9f);
    item->setPosition(s.width / 2 + (tag == 0 ? -140 : 140), s.height / 2 - 250);
    menu->addChild(item);
  }
}

void Title::withgooglePopupCallback(vp::Ref* sender) {
  playEffect("snd/select.ogg");
  const int tag = tagOf(sender);
  // closePopup is not used here because it would open the grid at once; on the way into a mode the
  // grid should stay shut unless the scene change fails.
  m_bPopup = false;
  removeChildByTag(kWithGoogle);
  // Signing in does not start the chosen mode. The player taps the entry again, and as its
  // invitation is already marked as shown, it opens directly.
  if (tag == 0) {
    setMenusEnabled(true);
    doGooPlayLogIn();
    return;
  }
  // The mode is the tag that menuCallback stored before it opened the invitation.
  enterMode(m_nSelectedMenu);
  // A mode that could not open leaves the title usable.
  if (!m_bLeave) setMenusEnabled(true);
}

// Shown while m_bDayCheck is set, either when the title opens or after the kept match's question.
// There is no way to close it without the ring: the button and the Back key both end in
// takeAttendReward.
void Title::drawAttendEvent() {
  vp::LayerColor* layer = openPopup(kAttend, 200, 10);
  const vp::Size s = layer->getContentSize();
  const float w2 = s.width / 2, h2 = s.height / 2;
  vp::Sprite* banner = vp::Sprite::create(ui::localised("attend/us/attend.png"));
  banner->setPosition(w2, h2 + 250);
  layer->addChild(banner);
  vp::Sprite* ring = vp::Sprite::create("attend/ring.png");
  ring->setPosition(w2, h2);
  layer->addChild(ring);
  vp::Sprite* small = vp::Sprite::create("attend/effect.png");
  small->setScale(0.5f);
  ui::addAt(ring, small, -100, 50);
  // The small glow turns once a second and the big one once in two seconds, both until the layer
  // is removed.
  small->runAction(vp::RepeatForever::create(vp::RotateBy::create(1.0f, 360)));
  vp::Sprite* big = vp::Sprite::create("attend/effect.png");
  ui::addAt(ring, big, 15, -18);
  big->runAction(vp::RepeatForever::create(vp::RotateBy::create(2.0f, 360)));
  vp::MenuItem* ok = ui::plainButton("attend/ok.png", [this](vp::Ref* r) { attendColseCallback(r); });
  ok->setPosition(w2, h2 - 250);
  layer->addChild(ui::single(ok));
}

void Title::takeAttendReward() {
  // The day's mark is cleared and the ring added before the one saveData call, so both changes are
  // there when it runs. With the mark at 0, opening the title again does not offer the ring a
  // second time.
  m_bDayCheck = 0;
  m_bPopup = false;
  m_nRing += 1;
  saveData();
  removeChildByTag(kAttend);
  setMenusEnabled(true);
}

void Title::attendColseCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  takeAttendReward();
}
