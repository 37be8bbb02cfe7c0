/*
 * Lets the player pick a portrait, a gender mark and a nickname, then saves them and moves to the
 * scene of the current match mode. The portrait and gender live in m_nMyChar and m_bFemale, shared
 * state that outlasts the layer, so arrows and touches change them at once. The nickname comes
 * from the child NicknameInputLayer, either when that layer commits it or when the set button
 * reads the field. Going back clears the portrait and does not call saveData.
 */
#include "profile/create_id.h"

#include "core/globals.h"
#include "core/match_mode.h"
#include "core/random.h"
#include "core/roster.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "profile/nickname_input_layer.h"
#include "ui/scaffold.h"
#include "ui/ui.h"

namespace {
// The distance between the two places of the check mark: init puts it at -60 or 185, and 185 -
// (-60) = 245. Change one of the three and the others must follow.
constexpr float kGenderStep = 245;

bool within(float v, float lo, float hi) { return v >= lo && v <= hi; }
}  // namespace

CreateId::CreateId() { m_nMyChar = rnd_rand(1, 16); }

CreateId::~CreateId() { ui::removeListeners({m_pKeyListener, m_pTouchListener}); }

vp::Scene* CreateId::createScene() { return ui::createSceneWith<CreateId>(); }

bool CreateId::init() {
  if (!Layer::init()) return false;
  const vp::Vec2 c = ui::refreshScreen();

  ui::addBackdropAndBack(this, [this](vp::Ref* r) { backCallback(r); });

  vp::Sprite* panel = vp::Sprite::create("id/popup.png");
  panel->setPosition(c);
  addChild(panel);
  const vp::Size ps = panel->getContentSize();
  vp::MenuItem* prev = ui::button("help/arrow1.png", vp::Rect(0, 0, 77, 85), vp::Rect(77, 0, 77, 85),
      [this](vp::Ref* r) { arrowCallback(r); });
  prev->setTag(0);
  prev->setPosition(ps.width / 2 - 136, ps.height / 2 + 105);
  vp::MenuItem* next = ui::button("help/arrow2.png", vp::Rect(77, 0, 77, 85), vp::Rect(0, 0, 77, 85),
      [this](vp::Ref* r) { arrowCallback(r); });
  next->setTag(1);
  next->setPosition(ps.width / 2 + 136, ps.height / 2 + 105);
  vp::MenuItem* set = ui::button(ui::localised("id/us/set.png"), vp::Rect(0, 0, 181, 91), vp::Rect(0, 91, 181, 91),
      [this](vp::Ref* r) { setCallback(r); });
  set->setPosition(ps.width / 2, ps.height / 2 - 170);
  panel->addChild(vp::Menu::create(prev, next, set), 1);
  m_pCheck = vp::Sprite::create("practice/check.png");
  ui::addAt(panel, m_pCheck, m_bFemale ? 185 : -60, -70, 2);

  setPhoto();

  m_pNickname = NicknameInputLayer::create();
  addChild(m_pNickname, 5);

  m_pKeyListener = ui::listenForKeys(this);
  m_pTouchListener = ui::listenForTouches(this);
  return true;
}

// Replaces the portrait by tag, so there is one at a time. In init it must run after the panel is
// added: both have z order 0, and the later child is drawn on top.
void CreateId::setPhoto() {
  removeChildByTag(kPhotoTag);
  vp::Sprite* photo = vp::Sprite::create(ui::photo(m_nMyChar));
  const vp::Vec2 c = ui::centre();
  photo->setPosition(c.x, c.y + 104);
  addChild(photo, 0, kPhotoTag);
}

void CreateId::arrowCallback(vp::Ref* sender) {
  playEffect("snd/select.ogg");
  // A sender that is not a node gives -1, which matches neither arrow and leaves the portrait
  // number alone.
  const int tag = dynamic_cast<vp::Node*>(sender) ? static_cast<vp::Node*>(sender)->getTag() : -1;
  if (tag == 0) {
    m_nMyChar -= 1;
    // The numbers form a ring from 1 to kLastCharacter: stepping back from 1 gives 0, which
    // becomes the last one.
    if (m_nMyChar <= 0) m_nMyChar = kLastCharacter;
  } else if (tag == 1) {
    m_nMyChar += 1;
    if (m_nMyChar > kLastCharacter) m_nMyChar = 1;
  }
  setPhoto();
}

// Hit boxes are offsets from the screen centre, edges included: the name field, then the two
// gender boxes. Those boxes are centred on x -60 and 185 at y -70, the same offsets init gives the
// check mark.
bool CreateId::onTouchBegan(vp::Touch* touch, vp::Event*) {
  const vp::Vec2 p = touch->getLocation() - ui::centre();
  if (within(p.x, -117, 215) && within(p.y, -21, 47)) {
    playEffect("snd/select.ogg");
    m_pNickname->viewKeypad();
  } else if (within(p.x, -94, -26) && within(p.y, -104, -36)) {
    // The mark moves by a relative step, so it may move only when the value really changes; a
    // second tap on the same box would push it 245 further.
    if (m_bFemale) {
      playEffect("snd/select.ogg");
      m_bFemale = 0;
      m_pCheck->setPositionX(m_pCheck->getPositionX() - kGenderStep);
    }
  } else if (within(p.x, 151, 219) && within(p.y, -104, -36)) {
    if (!m_bFemale) {
      playEffect("snd/select.ogg");
      m_bFemale = 1;
      m_pCheck->setPositionX(m_pCheck->getPositionX() + kGenderStep);
    }
  }
  return true;
}

void CreateId::nicknameInputDone(const char* text) {
  setNickname(text ? text : "");
  userNicknameWrite();
}

void CreateId::setCallback(vp::Ref*) {
  // What the field shows is the name the player chose, committed or not.
  const std::string typed = m_pNickname->m_pTextField->getText();
  // An empty field keeps the nickname already stored. The cut to kMaxLength counts characters, not
  // bytes.
  if (!typed.empty()) nicknameInputDone(firstChars(typed, NicknameInputLayer::kMaxLength).c_str());
  if (m_cNickname[0] == '\0') {
    setNickname("Morvath");
    userNicknameWrite();
  }
  playEffect("snd/select.ogg");
  // Comes after the nickname is settled, so the save is made with the final name in place.
  saveData();
  m_pNickname->hideKeypad();
  switch (matchMode()) {
    case kModeTournament: replaceSceneById(SceneId::WaitRoom); break;
    case kModeVs:
      ex_bInitGame = 1;
      replaceSceneById(SceneId::ChessGame);
      break;
    case kModePractice: replaceSceneById(SceneId::Practice); break;
    default: replaceSceneById(SceneId::Title); break;
  }
}

void CreateId::backCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  m_pNickname->hideKeypad();
  // 0 lies outside the portrait ring, so no portrait stays chosen after leaving this way.
  m_nMyChar = 0;
  replaceSceneById(SceneId::Title);
}

void CreateId::onKeyReleased(vp::KeyCode key, vp::Event*) {
  if (key == vp::KeyCode::KEY_BACK) backCallback(nullptr);
}
