/*
 * Builds the lobby and lets the player swipe through a ring of trophy boxes, start or resume a
 * tournament, or leave for the shop or the title. init lays out the widgets, setTrophy places the
 * boxes around m_nTrophyCursor, and setTrophyInfo fills in the centred tournament's details. A
 * swipe runs slide, which ends by calling setTrophyInfo again; m_bSliding blocks touches until
 * then. The bracket itself lives in globals, which startCallback fills and saves before the
 * bracket scene opens.
 */
#include "menus/wait_room.h"

#include <cstdio>
#include <string>

#include "bridge/host.h"
#include "core/career.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/roster.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "menus/tournament_data.h"
#include "ui/scaffold.h"
#include "ui/ui.h"

namespace {

// Ordered as countryIndex() counts: English, Korean, Japanese. prizeText relies on that value
// being 0..2.
const char* const kPrizeFormat[] = {"%d Ring", "%d 링", "%d リング"};
constexpr float kSlideSeconds = 0.4f;

std::string number(int n) { return std::to_string(n); }

std::string prizeText(int index) {
  char buf[64];
  std::snprintf(buf, sizeof buf, kPrizeFormat[countryIndex()], tournamentPrize(index));
  return buf;
}

// The remainder of a negative number is negative in C++, hence the added count: wrap(-1) is (-1 +
// 20) % 20 = 19, and wrap(20) is 0.
int wrap(int i) { return ((i % kTournamentCount) + kTournamentCount) % kTournamentCount; }

int playerStat(const int* table) { return validCharacterId(m_nMyChar) ? table[m_nMyChar] : 0; }

}  // namespace

WaitRoom::WaitRoom() {
  m_fTouchX = m_fTouchY = 0;
  m_bSliding = false;
  // The cursor is global and outlives the scene. A running tournament is brought to the centre;
  // otherwise the previous position is kept, with 0 for one out of range.
  if (m_nTournaCurrent >= 0 && m_nTournaCurrent < kNoTournament) m_nTrophyCursor = m_nTournaCurrent;
  if (m_nTrophyCursor < 0 || m_nTrophyCursor >= kTournamentCount) m_nTrophyCursor = 0;
  schedule(&WaitRoom::timer, 1.0f);
}

WaitRoom::~WaitRoom() {
  unschedule(&WaitRoom::timer);
  ui::removeListeners({m_pKeyListener, m_pTouchListener});
  ui::dropRingLabel(m_pRingLabel);
  // Balances the retain in backCallback; the pointer is null when the scene goes by another way.
  if (m_pNextScene) m_pNextScene->release();
  m_pNextScene = nullptr;
}

vp::Scene* WaitRoom::createScene() { return ui::createSceneWith<WaitRoom>(); }

bool WaitRoom::init() {
  if (!Layer::init()) return false;
  m_pNextScene = nullptr;
  const vp::Vec2 c = ui::refreshScreen();

  ui::addBackdropAndBack(this, [this](vp::Ref* r) { backCallback(r); });

  vp::Sprite* frame1 = vp::Sprite::create("wait/frame1.png");
  frame1->setPosition(c.x, c.y + 294);
  addChild(frame1);
  vp::Sprite* ringBox = vp::Sprite::create("shop/myring.png");
  ui::addAt(frame1, ringBox, 180, 70);
  m_pRingLabel = ui::text(number(m_nRing), "fonts/arial.ttf", 24);
  mRingNum = m_pRingLabel;
  ui::addAt(ringBox, m_pRingLabel, 0, -3);
  ui::addAt(frame1, vp::Sprite::create(ui::photo(m_nMyChar)), -243, -16);
  ui::addAt(frame1, ui::text(m_cNickname, "Arial", 24), -70, 65);
  ui::addAt(frame1, ui::text(number(playerElo()), "fonts/arial.ttf", 24), 25, 20);
  ui::addAt(frame1, ui::text(number(playerStat(m_nCharTotalWin)), "fonts/arial.ttf", 24), 35, -23);
  ui::addAt(frame1, ui::text(number(playerStat(m_nCharTotalLose)), "fonts/arial.ttf", 24), 225, -23);
  ui::addAt(frame1, ui::text(number(m_nGetThropy + 1) + " lv", "fonts/arial.ttf", 24), 90, -68);

  vp::Sprite* frame2 = vp::Sprite::create("wait/frame2.png");
  frame2->setPosition(c.x, c.y - 53);
  addChild(frame2);
  m_pLevelLabel = ui::text("", "Arial", 24);
  m_pTitleLabel = ui::text("", "Arial", 24);
  m_pEloLabel = ui::text("", "fonts/arial.ttf", 24);
  m_pPrizeLabel = ui::text("", "Arial", 24);
  ui::addAt(frame2, m_pLevelLabel, 72, -50);
  ui::addAt(frame2, m_pTitleLabel, 72, -82);
  ui::addAt(frame2, m_pEloLabel, 72, -114);
  ui::addAt(frame2, m_pPrizeLabel, 72, -146);

  setTrophy(m_nTrophyCursor);

  const std::string start = ui::localised("wait/us/start.png");
  m_pStartItem = vp::MenuItemSprite::create(ui::cut(start, vp::Rect(0, 87, 270, 87)),
      ui::cut(start, vp::Rect(0, 174, 270, 87)), ui::cut(start, vp::Rect(0, 0, 270, 87)),
      [this](vp::Ref* r) { startCallback(r); });
  m_pStartItem->setPosition(c.x, c.y - 332);
  addChild(ui::single(m_pStartItem), 1);
  vp::MenuItem* shop = ui::plainButton("wait/shop.png", [this](vp::Ref* r) { shopCallback(r); });
  shop->setPosition(c.x + 230, c.y - 296);
  addChild(ui::single(shop), 1);

  // The labels and Start as a finished slide leaves them.
  setTrophyInfo();

  m_pKeyListener = ui::listenForKeys(this);
  m_pTouchListener = ui::listenForTouches(this);
  return true;
}

// Creates the boxes, then places them in two runs: 11 from start to the right and 9 to the left,
// together the full 20 with none placed twice. With start 0, boxes 0 to 10 go right and 19 down to
// 11 go left.
void WaitRoom::setTrophy(int start) {
  if (start < 0) start = 0;
  const vp::Vec2 c = ui::centre();
  for (int p = 0; p < kTournamentCount; ++p) {
    vp::Sprite* box = vp::Sprite::create("wait/box.png");
    box->setTag(p);
    addChild(box, 1);
    m_pBoxes[p] = box;
    char trophy[32];
    std::snprintf(trophy, sizeof trophy, "wait/trophy%d.png", p + 1);
    ui::addAt(box, vp::Sprite::create(tournamentUnlocked(p) ? trophy : "wait/lock.png"), 0, 0);
    // Clamped to 0..5 because the row has room for five stars, from x = -56 to -56 + 28 * 4 = 56.
    const int stars = m_nChampionNum[p] < 0 ? 0 : m_nChampionNum[p] > 5 ? 5 : m_nChampionNum[p];
    for (int k = 0; k < stars; ++k) ui::addAt(box, vp::Sprite::create("wait/star.png"), -56 + 28.0f * k, -84);
    if (p == m_nTournaCurrent) ui::addAt(box, vp::Sprite::create("wait/ing.png"), 0, 100);
  }
  // Five boxes show: the centre at full size, then 0.9 and 0.8 on either side. The rest wait at
  // scale 0, so they grow into view when a slide brings them in.
  for (int i = 0; i <= 10; ++i) {
    vp::Sprite* box = m_pBoxes[wrap(start + i)];
    box->setPosition(i < 2 ? c.x + 170.0f * i : c.x + 162.0f * i, c.y + 40);
    box->setScale(i == 0 ? 1.0f : i == 1 ? 0.9f : i == 2 ? 0.8f : 0.0f);
  }
  for (int j = 0; j <= 8; ++j) {
    vp::Sprite* box = m_pBoxes[wrap(start - 1 - j)];
    box->setPosition(j == 0 ? c.x - 170 : c.x - 162.0f * (j + 1), c.y + 40);
    box->setScale(j == 0 ? 0.9f : j == 1 ? 0.8f : 0.0f);
  }
}

// Moves box k to the place and size that box k - step has now. With the cursor at 3, slide(1)
// sends box 4 to where box 3 stands, the centre, and the cursor becomes 4. The places are read
// from the boxes themselves, so they must be at rest; a slide begun during another would take
// halfway positions as its targets.
void WaitRoom::slide(int step) {
  m_bSliding = true;
  vp::Vec2 pos[kTournamentCount];
  float scale[kTournamentCount];
  for (int k = 0; k < kTournamentCount; ++k) {
    pos[k] = m_pBoxes[k]->getPosition();
    scale[k] = m_pBoxes[k]->getScale();
  }
  for (int k = 0; k < kTournamentCount; ++k) {
    const int to = wrap(k - step);
    vp::FiniteTimeAction* scaleTo = vp::ScaleTo::create(kSlideSeconds, scale[to]);
    // One box alone carries the callback, so setTrophyInfo runs once, after the full slide time.
    if (k == kTournamentCount - 1)
      scaleTo = vp::Sequence::create(scaleTo, vp::CallFunc::create([this] { setTrophyInfo(); }));
    m_pBoxes[k]->runAction(vp::Spawn::create(vp::MoveBy::create(kSlideSeconds, pos[to] - pos[k]), scaleTo));
  }
  m_nTrophyCursor = wrap(m_nTrophyCursor + step);
}

void WaitRoom::changeTrophyNext() { slide(1); }
void WaitRoom::changeTrophyBack() { slide(-1); }

// Ends a slide by clearing m_bSliding, and needs the labels and m_pStartItem to exist, so init
// calls it after creating them.
void WaitRoom::setTrophyInfo() {
  m_bSliding = false;
  const int t = m_nTrophyCursor;
  m_pStartItem->setEnabled(tournamentStartEnabled(t));
  const int lang = countryIndex();
  m_pLevelLabel->setString(strTournamentLevel(lang, t));
  m_pTitleLabel->setString(strTournamentTitle(lang, t));
  m_pEloLabel->setString(number(tournamentRequiredElo(t)));
  m_pPrizeLabel->setString(prizeText(t));
}

// Draws eight different ids from 1..15, then puts the player over a random one of them, leaving
// seven opponents. If the player's own id was drawn, it is changed to 16 first, so the player
// can't stand in the bracket twice: for player 5, a drawn 5 becomes 16.
void WaitRoom::setTournamentPlayer() {
  int left[15];
  for (int i = 0; i < 15; ++i) left[i] = i + 1;
  int count = 15;
  for (int s = 0; s < kEntrants; ++s) {
    // 15 - s equals count, the ids not yet drawn, so k picks among those; for s = 2 it lies in
    // 0..12. The mask keeps the dividend from being negative.
    const int k = (rnd_rand() & 127) % (15 - s);
    const int id = left[k];
    for (int i = k; i + 1 < count; ++i) left[i] = left[i + 1];
    --count;
    m_nTournaPlayer[s] = id == m_nMyChar ? 16 : id;
  }
  for (int s = kEntrants; s < kBracketSlots; ++s) m_nTournaPlayer[s] = 0;
  m_nTournaPlayer[rnd_rand(0, kEntrants - 1)] = m_nMyChar;
}

void WaitRoom::startCallback(vp::Ref*) {
  if (m_pNextScene) return;
  playEffect("snd/select.ogg");
  // A won final whose prize is still owed goes to its bracket first.
  if (m_nTournaState == kStageNone && !tournamentPrizeOwed()) {
    // Reached when no stage is running. Otherwise the block is skipped and the button reopens the
    // existing bracket unchanged. Saving comes last, once the draw is complete.
    m_nTournaState = kStageQuarterFinal;
    for (int& slot : m_nTournaPlayer) slot = 0;
    m_nTournaCurrent = m_nTrophyCursor;
    setTournamentPlayer();
    saveData();
  }
  replaceSceneById(SceneId::Tournament);
}

void WaitRoom::shopCallback(vp::Ref*) {
  if (m_pNextScene) return;
  playEffect("snd/select.ogg");
  m_nShopOldScene = kReturnLobby;
  replaceSceneById(SceneId::ChessShop);
}

void WaitRoom::backCallback(vp::Ref*) {
  if (m_pNextScene) return;
  playEffect("snd/select.ogg");
  // Created before anything is switched off, so a failure leaves the lobby usable. The scene is
  // retained because the switch happens half a second later, and the set pointer makes further
  // taps return early in the meantime.
  vp::Scene* next = createSceneById(SceneId::Title);
  if (!next) return;
  doFullAdView();
  m_pTouchListener->setEnabled(false);
  m_pNextScene = next;
  m_pNextScene->retain();
  runAction(vp::Sequence::create(vp::DelayTime::create(0.5f),
      vp::CallFunc::create([this] { vp::Director::getInstance()->replaceScene(m_pNextScene); })));
}

void WaitRoom::onKeyReleased(vp::KeyCode key, vp::Event*) {
  if (key == vp::KeyCode::KEY_BACK) backCallback(nullptr);
}

bool WaitRoom::onTouchBegan(vp::Touch* touch, vp::Event*) {
  if (m_pNextScene || m_bSliding) return false;
  m_fTouchX = touch->getLocation().x;
  m_fTouchY = touch->getLocation().y;
  return true;
}

void WaitRoom::onTouchEnded(vp::Touch* touch, vp::Event*) {
  if (m_pNextScene || m_bSliding) return;
  const vp::Vec2 end = touch->getLocation();
  const float cy = ui::centre().y;
  // Both ends of the drag must lie in the strip around the boxes, so drags over the card or the
  // buttons don't turn the carousel.
  auto inBand = [cy](float y) { return y >= cy - 75 && y <= cy + 155; };
  if (!inBand(m_fTouchY) || !inBand(end.y)) return;
  const float w = vp::Director::getInstance()->getVisibleSize().width;
  const float ox = vp::Director::getInstance()->getVisibleOrigin().x;
  // A drag must cover more than a fifth of the width. With a visible width of 640 and origin 0
  // that is 128: from x = 400 to 250 moves on to the next trophy, while 400 to 300 does nothing.
  if (m_fTouchX > end.x + w / 5 + ox) changeTrophyNext();
  else if (m_fTouchX < end.x - w / 5 + ox) changeTrophyBack();
}

void WaitRoom::timer(float) {
  if (m_pNextScene || !m_bChangeRing.load(std::memory_order_acquire)) return;
  // Cleared before the refresh, so a change reported while setRingNum runs sets the flag again and
  // is picked up a second later.
  m_bChangeRing.store(false, std::memory_order_relaxed);
  setRingNum();
}
