/*
 * Shows the tournament's bracket and leads from it into the player's next match, back to the
 * waiting room or out of the tournament. The bracket is the global m_nTournaPlayer, where 0 is an
 * empty slot and a winner's id is repeated in the slot of the next round. The constructor settles
 * a prize still owed before init draws anything. init then works out from the slots how far the
 * player has come, sets m_nEnemyChar for the match and draws either the next pairing or the
 * champion's panel.
 */
#include "menus/tournament.h"

#include <cstdio>
#include <string>

#include "core/career.h"
#include "core/globals.h"
#include "core/roster.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "menus/tournament_data.h"
#include "ui/scaffold.h"
#include "ui/ui.h"

namespace {

const char* const kPrizeMessage[] = {"Obtained prize Ring %d ", "상금 %d링을 획득했습니다.", "賞金%dリングゲット!"};
const char* const kGiveupQuestion[] = {"Would you like to give up?", "이 대회를 포기하시겠습니까?",
    "この大会を放棄しますか？"};

int slot(int s) { return m_nTournaPlayer[s]; }

// A player's card: portrait, and unless `portraitOnly` the name, rating, wins and losses.
void fillCard(vp::Sprite* box, int id, const std::string& name, bool portraitOnly) {
  // The portrait is looked up with the id as given, while the figures below use entry 0 for an id
  // that is not valid, so the character tables are not indexed out of range.
  ui::addAt(box, vp::Sprite::create(ui::photo(id)), -77, 29);
  if (portraitOnly) return;
  const int c = validCharacterId(id) ? id : 0;
  ui::addAt(box, ui::text(name, "Arial", 24), 55, 55);
  ui::addAt(box, ui::text(std::to_string(m_nCharElo[c]), "fonts/arial.ttf", 24), 60, 0);
  ui::addAt(box, ui::text(std::to_string(m_nCharTotalWin[c]), "fonts/arial.ttf", 24), -40, -53);
  ui::addAt(box, ui::text(std::to_string(m_nCharTotalLose[c]), "fonts/arial.ttf", 24), 80, -53);
}

}  // namespace

Tournament::Tournament() {
  m_bPopup = false;
  // The final was just won: pay its prize once, and only then end the
  // tournament, so a game that ends before this still owes it.
  if (tournamentPrizeOwed()) {
    playEffect("snd/win.ogg");
    // Kept before m_nTournaCurrent is reset below, because init still needs the tournament's
    // number for the trophy and the prize text.
    m_nTrophyCursor = m_nTournaCurrent;
    m_nRing += tournamentPrize(m_nTournaCurrent);
    m_nTournaCurrent = kNoTournament;
    saveData();
  }
}

Tournament::~Tournament() { ui::removeListeners({m_pKeyListener}); }

vp::Scene* Tournament::createScene() { return ui::createSceneWith<Tournament>(); }

// Searches from the champion's slot down, so a player who appears in several rounds is found in
// the furthest one. The test for a positive id keeps an unset m_nMyChar of 0 from matching an
// empty slot. Returns -1 when the player is not in the bracket.
int Tournament::playerSlot() {
  for (int s = kChampionSlot; s >= 0; --s)
    if (slot(s) > 0 && slot(s) == m_nMyChar) return s;
  return -1;
}

bool Tournament::init() {
  if (!Layer::init()) return false;
  const vp::Vec2 c = ui::refreshScreen();

  ui::addBackdropAndBack(this, [this](vp::Ref* r) { backCallback(r); });
  m_pPlayItem = ui::button(ui::localised("tournament/us/play.png"), vp::Rect(0, 0, 453, 77), vp::Rect(0, 77, 453, 77),
      [this](vp::Ref* r) { playCallback(r); });
  m_pPlayItem->setPosition(c.x, c.y - 338);
  vp::ScaleBy* pulse = vp::ScaleBy::create(0.2f, 1.1f);
  m_pPlayItem->runAction(vp::RepeatForever::create(vp::Sequence::create(pulse, pulse->reverse())));
  addChild(ui::single(m_pPlayItem), 1);
  m_pGiveupItem = ui::button(ui::localised("tournament/us/giveup.png"), vp::Rect(0, 0, 152, 79),
      vp::Rect(0, 79, 152, 79), [this](vp::Ref* r) { giveupCallback(r); });
  m_pGiveupItem->setPosition(c.x + 236, c.y + 438);
  addChild(ui::single(m_pGiveupItem), 1);

  auto put = [this](const char* file, float x, float y) {
    vp::Sprite* s = vp::Sprite::create(file);
    s->setPosition(x, y);
    addChild(s);
    return s;
  };
  put("tournament/line1.png", c.x, c.y + 330);
  for (int k = 0; k < 2; ++k) put("tournament/line2.png", c.x - 160 + 320.0f * k, c.y + 190);
  for (float x : {-240.0f, -80.0f, 80.0f, 240.0f}) put("tournament/line3.png", c.x + x, c.y + 50);
  setWinLine();

  // Each round is a row, placed from the screen's centre. Slot 0 of the first row is at -280 and
  // slot 5 at -280 + 80 * 5 = 120; the second semi-finalist is at -240 + 160 = -80, over the line
  // that joins its pair.
  for (int s = 0; s < kBracketSlots; ++s) {
    float x, y;
    if (s < kFirstSemiFinalist) x = c.x - 280 + 80.0f * s, y = c.y - 17;
    else if (s < kFirstFinalist) x = c.x - 240 + 160.0f * (s - kFirstSemiFinalist), y = c.y + 123;
    else if (s < kChampionSlot) x = c.x - 158 + 315.0f * (s - kFirstFinalist), y = c.y + 263;
    else x = c.x, y = c.y + 403;
    vp::Sprite* p = vp::Sprite::create(ui::photo(slot(s)));
    p->setPosition(x, y);
    addChild(p, 0, 100 + s);
  }

  const int me = playerSlot();
  const bool champion = me == kChampionSlot;
  // playCallback does not choose an opponent, so the match relies on this value. It is left alone
  // when the player has no slot or has already won.
  if (me >= 0 && !champion) m_nEnemyChar = slot(partnerSlot(me));

  vp::Sprite* mine = put("tournament/info.png", c.x - 168, c.y - 182);
  fillCard(mine, m_nMyChar, m_cNickname, false);
  vp::Sprite* theirs = put("tournament/info.png", c.x + 168, c.y - 182);
  // A champion has no one left to meet, so the other card shows just the portrait for id 0.
  if (champion) fillCard(theirs, 0, "", true);
  else fillCard(theirs, m_nEnemyChar, strCharId(m_nEnemyChar), false);
  put("tournament/vs.png", c.x, c.y - 182);

  if (champion) {
    m_pChampion = put("tournament/champion.png", c.x, c.y);
    ui::addAt(m_pChampion, vp::Sprite::create(ui::photo(m_nMyChar)), -13, -56);
    char trophy[32];
    // The image files count from 1 and the cursor from 0: cursor 0 gives wait/trophy1.png.
    std::snprintf(trophy, sizeof trophy, "wait/trophy%d.png", m_nTrophyCursor + 1);
    ui::addAt(m_pChampion, vp::Sprite::create(trophy), -13, 90);
    char prize[96];
    std::snprintf(prize, sizeof prize, kPrizeMessage[countryIndex()], tournamentPrize(m_nTrophyCursor));
    ui::addAt(m_pChampion, ui::text(prize, "Arial", 24, vp::Color4B::WHITE), 0, -150);
  }
  // Any champion, not only the player, ends the bracket, so there is nothing to play or give up
  // and the way out is Back.
  if (slot(kChampionSlot) != 0) {
    m_pPlayItem->setVisible(false);
    m_pGiveupItem->setVisible(false);
  }

  m_pKeyListener = ui::listenForKeys(this);
  return true;
}

// Adds a highlighted line for each pair whose winner is known. It compares ids only, so it has to
// run on the same slots that init draws.
void Tournament::setWinLine() {
  const vp::Vec2 c = ui::centre();
  auto line = [this](const char* file, float x, float y, bool flipped) {
    vp::Sprite* s = vp::Sprite::create(file);
    s->setFlippedX(flipped);
    s->setPosition(x, y);
    addChild(s);
  };
  // The line from each decided winner down to the one of the pair it came from.
  auto fromLeft = [](int a) { return slot(winnerSlot(a)) == slot(a); };
  auto fromRight = [](int a) { return slot(winnerSlot(a)) == slot(a + 1); };
  // Without this test an empty winner's slot would equal an empty slot below it, 0 to 0, and a
  // line would be drawn for an undecided match. Only the round's first slot is looked at, so a
  // round's winners must be filled in together.
  if (slot(kFirstSemiFinalist) != 0)
    for (int k = 0; k < 4; ++k) {
      // For the second pair, k = 1, a win from the left puts the line at -257 + 160 = -97 and one
      // from the right at -228 + 160 = -68, mirrored.
      if (fromLeft(2 * k)) line("tournament/line3_1.png", c.x - 257 + 160.0f * k, c.y + 50, false);
      else if (fromRight(2 * k)) line("tournament/line3_1.png", c.x - 228 + 160.0f * k, c.y + 50, true);
    }
  if (slot(kFirstFinalist) != 0)
    for (int k = 0; k < 2; ++k) {
      const int a = kFirstSemiFinalist + 2 * k;
      if (fromLeft(a)) line("tournament/line2_1.png", c.x - 202 + 320.0f * k, c.y + 190, false);
      else if (fromRight(a)) line("tournament/line2_1.png", c.x - 122 + 320.0f * k, c.y + 190, true);
    }
  if (slot(kChampionSlot) != 0) {
    if (fromLeft(kFirstFinalist)) line("tournament/line1_1.png", c.x - 77, c.y + 330, false);
    else if (fromRight(kFirstFinalist)) line("tournament/line1_1.png", c.x + 73, c.y + 330, true);
  }
}

void Tournament::playCallback(vp::Ref*) {
  if (m_bPopup) return;
  playEffect("snd/select.ogg");
  ex_bInitGame = 1;
  replaceSceneById(SceneId::ChessGame);
}

void Tournament::backCallback(vp::Ref*) {
  if (m_bPopup) return;
  playEffect("snd/select.ogg");
  replaceSceneById(SceneId::WaitRoom);
}

void Tournament::onKeyReleased(vp::KeyCode key, vp::Event*) {
  // Does nothing while the give-up question is open, as backCallback returns early then. The null
  // sender is fine because it is not used.
  if (key == vp::KeyCode::KEY_BACK) backCallback(nullptr);
}

void Tournament::giveupCallback(vp::Ref*) {
  if (m_bPopup) return;
  playEffect("snd/select.ogg");
  setGiveupPopup();
}

void Tournament::setGiveupPopup() {
  // This flag alone holds back the play, back and give-up buttons, whose callbacks check it first;
  // the menus themselves stay enabled.
  m_bPopup = true;
  vp::Sprite* popup = vp::Sprite::create("menu/popup.png");
  popup->setPosition(ui::centre());
  addChild(popup, 0, kGiveupPopupTag);
  ui::addAt(popup, ui::text(kGiveupQuestion[countryIndex()], "Arial", 24), 0, 0);
  const vp::Size s = popup->getContentSize();
  vp::MenuItem* close = ui::button("game/popx.png", vp::Rect(0, 0, 82, 81), vp::Rect(82, 0, 82, 81),
      [this](vp::Ref* r) { giveupPopupXCallback(r); });
  close->setPosition(s.width / 2 + 230, s.height / 2 + 200);
  vp::MenuItem* ok = ui::button("menu/ok.png", vp::Rect(0, 0, 168, 74), vp::Rect(0, 74, 168, 74),
      [this](vp::Ref* r) { giveupPopupOkCallback(r); });
  ok->setPosition(s.width / 2, s.height / 2 - 160);
  popup->addChild(vp::Menu::create(close, ok), 1);
}

void Tournament::removeGiveupPopup() {
  m_bPopup = false;
  removeChildByTag(kGiveupPopupTag);
}

void Tournament::giveupPopupXCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  removeGiveupPopup();
}

void Tournament::giveupPopupOkCallback(vp::Ref*) {
  playEffect("snd/select.ogg");
  removeGiveupPopup();
  // Slots, stage and current tournament are all reset before saveData, so the save is not made
  // with half a tournament in the globals. No ring is paid on this way out.
  for (int& s : m_nTournaPlayer) s = 0;
  m_nTournaState = kStageNone;
  m_nTournaCurrent = kNoTournament;
  saveData();
  replaceSceneById(SceneId::WaitRoom);
}
