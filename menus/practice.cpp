/*
 * Lets the player pick one of five difficulties and a side before a practice game. Both choices
 * live in globals, which init() first brings into range and the match reads later. Difficulty
 * comes from menu buttons, while the side is hit-tested by hand in onTouchEnded(), which slides a
 * check mark between two places. Starting and going back both leave by replacing the scene.
 */
#include "menus/practice.h"

#include <cmath>
#include <cstdio>

#include "core/globals.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "ui/scaffold.h"
#include "ui/ui.h"

namespace {
constexpr float kSideStep = 245;
constexpr float kHalfArea = 34;

// A square of 68 by 68 with its edges included: 34 away from the centre still hits, 35 misses.
bool inArea(const vp::Vec2& p, float cx, float cy) {
  return std::fabs(p.x - cx) <= kHalfArea && std::fabs(p.y - cy) <= kHalfArea;
}
}  // namespace

Practice::~Practice() { ui::removeListeners({m_pKeyListener, m_pTouchListener}); }

vp::Scene* Practice::createScene() { return ui::createSceneWith<Practice>(); }

bool Practice::init() {
  if (!Layer::init()) return false;
  const vp::Vec2 c = ui::refreshScreen();
  // A side other than 0 or 1 (a stale value) shows as the first mover's side.
  if (m_nSelectedStone != 1) m_nSelectedStone = 0;
  // An out-of-range value would match no button, and showDifficulty() would then leave all five
  // unselected.
  if (m_nPracticeDiff < 0 || m_nPracticeDiff > 4) m_nPracticeDiff = 0;

  ui::addBackdropAndBack(this, [this](vp::Ref* r) { backCallback(r); });

  vp::Sprite* panel = vp::Sprite::create("practice/practice.png");
  panel->setPosition(c.x, c.y + 70);
  addChild(panel);
  const vp::Size ps = panel->getContentSize();
  vp::Menu* diffs = vp::Menu::create();
  for (int i = 0; i < 5; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "practice/num%d.png", i + 1);
    m_pDiffItems[i] = ui::button(file, vp::Rect(0, 0, 111, 110), vp::Rect(0, 110, 111, 110),
        [this](vp::Ref* r) { practiceDiffCallback(r); });
    // The tag is the difficulty itself, 0 to 4, and practiceDiffCallback() reads it back; the
    // picture names run from 1 to 5.
    m_pDiffItems[i]->setTag(i);
    // Centres are 112 apart: button 0 lies at -224, button 2 at 0 and button 4 at +224, so the row
    // is centred on the panel.
    m_pDiffItems[i]->setPosition(ps.width / 2 - 224 + 112.0f * i, ps.height / 2 + 75);
    diffs->addChild(m_pDiffItems[i]);
  }
  panel->addChild(diffs, 1);
  m_pCheck = vp::Sprite::create("practice/check.png");
  // Side 0 puts the mark at -66 and side 1 at -66 + 245 = 179. With the panel 70 above the centre,
  // -132 becomes -62. These are the offsets onTouchEnded() tests, so the numbers must change
  // together.
  ui::addAt(panel, m_pCheck, -66 + kSideStep * m_nSelectedStone, -132, 2);
  showDifficulty();

  const std::string start = ui::localised("wait/us/start.png");
  vp::MenuItem* startItem = vp::MenuItemSprite::create(ui::cut(start, vp::Rect(0, 87, 270, 87)),
      ui::cut(start, vp::Rect(0, 174, 270, 87)), ui::cut(start, vp::Rect(0, 0, 270, 87)),
      [this](vp::Ref* r) { startCallback(r); });
  startItem->setPosition(c.x, c.y - 230);
  addChild(ui::single(startItem), 1);

  m_pKeyListener = ui::listenForKeys(this);
  m_pTouchListener = ui::listenForTouches(this);
  return true;
}

// The chosen difficulty keeps its selected look, as a radio button, also
// while a finger presses or leaves it.
void Practice::showDifficulty() {
  for (int i = 0; i < 5; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "practice/num%d.png", i + 1);
    auto* item = static_cast<vp::MenuItemSprite*>(m_pDiffItems[i]);
    const vp::Rect look = i == m_nPracticeDiff ? vp::Rect(0, 110, 111, 110) : vp::Rect(0, 0, 111, 110);
    item->setNormalImage(ui::cut(file, look));
  }
}

void Practice::practiceDiffCallback(vp::Ref* sender) {
  playEffect("snd/select.ogg");
  // A sender that is not a node leaves the difficulty as it was.
  if (auto* n = dynamic_cast<vp::Node*>(sender)) m_nPracticeDiff = n->getTag();
  showDifficulty();
}

// Claiming the touch is what brings its release to onTouchEnded(), where the side is chosen.
bool Practice::onTouchBegan(vp::Touch*, vp::Event*) { return true; }

void Practice::onTouchEnded(vp::Touch* touch, vp::Event*) {
  const vp::Vec2 p = touch->getLocation();
  const vp::Vec2 c = ui::centre();
  if (inArea(p, c.x - 66, c.y - 62)) {
    // The mark moves by a relative step, so it may only move when the side really changes; a
    // second tap on the same side would otherwise push it another 245 along.
    if (m_nSelectedStone == 1) {
      playEffect("snd/select.ogg");
      m_nSelectedStone = 0;
      m_pCheck->setPositionX(m_pCheck->getPositionX() - kSideStep);
    }
    return;
  }
  if (inArea(p, c.x + 179, c.y - 62) && m_nSelectedStone == 0) {
    playEffect("snd/select.ogg");
    m_nSelectedStone = 1;
    m_pCheck->setPositionX(m_pCheck->getPositionX() + kSideStep);
  }
}

void Practice::startCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  // Must be set before the scene is replaced: the match reads it while being built, and with 0 it
  // would resume an earlier game instead of starting one with these choices.
  ex_bInitGame = 1;
  replaceSceneById(SceneId::ChessGame);
}

void Practice::backCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  replaceSceneById(SceneId::Title);
}

void Practice::onKeyReleased(vp::KeyCode key, vp::Event*) {
  // The back key takes the same way out as the back button; the null sender is fine because
  // backCallback() ignores its argument.
  if (key == vp::KeyCode::KEY_BACK) backCallback(nullptr);
}
