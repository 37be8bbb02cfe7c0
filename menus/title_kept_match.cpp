// The title's offer to carry on with the match the last run left unfinished.
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "core/kept_match.h"
#include "core/roster.h"
#include "core/scenes.h"
#include "core/sound.h"
#include "menus/title.h"
#include "ui/ui.h"

namespace {

const char* const kQuestion[] = {
    "Your last match was not finished.\nDo you want to continue it?",
    "지난 대국이 끝나지 않았습니다.\n이어서 하시겠습니까?",
    "前回の対局が終わっていません。\n続きから再開しますか?",
};
const char* const kTournament[] = {"Tournament, against %s", "토너먼트 · 상대: %s", "トーナメント・相手: %s"};
const char* const kPractice[] = {"Practice, against %s", "연습 모드 · 상대: %s", "練習モード・相手: %s"};
const char* const kVs[] = {"VS Mode, two players", "2인 대전", "2人対戦"};

// What the match was, in one line.
std::string matchLine(const MatchSnapshot& s) {
  const int lang = countryIndex();
  if (s.mode == kModeVs) return kVs[lang];
  char buf[160];
  std::snprintf(buf, sizeof buf, s.mode == kModeTournament ? kTournament[lang] : kPractice[lang],
      strCharId(s.opponent).c_str());
  return buf;
}

// Back from the kept match's globals to a title with no match chosen.
void forgetTakenMatch() {
  clearSnapshot(g_leftMatch);
  ex_bInitGame = 1;
  m_nSelectedMenu = kModeOnline;
}

}  // namespace

bool Title::s_bKeptMatchAside = false;

bool Title::offerKeptMatch() {
  if (s_bKeptMatchAside) return false;
  MatchSnapshot kept;
  std::string why;
  const KeptMatch found = readKeptMatch(&kept, &why);
  // A file that cannot be read has been reported by the read.
  if (found == KeptMatch::None || found == KeptMatch::Held) return false;
  if (found == KeptMatch::Refused || !takeKeptMatch(kept, &why)) {
    std::fprintf(stderr, "vellumor: the match kept in %s cannot be carried on (%s); it is left as it is\n",
        keptMatchPath().c_str(), why.c_str());
    forgetTakenMatch();
    return false;
  }

  vp::LayerColor* layer = openPopup(kKeptMatch, 150, 12);
  const vp::Vec2 c = ui::centre();
  vp::Sprite* popup = vp::Sprite::create("menu/popup.png");
  popup->setPosition(c);
  layer->addChild(popup);
  ui::addAt(popup, ui::text(kQuestion[countryIndex()], "Arial", 30), 0, 75);
  ui::addAt(popup, ui::text(matchLine(kept), "Arial", 24, vp::Color4B(90, 60, 30, 255)), 0, -10);
  vp::Menu* menu = vp::Menu::create();
  popup->addChild(menu, 1);
  const vp::Size s = popup->getContentSize();
  const char* const images[] = {"menu/us/continue.png", "menu/us/leave.png"};
  for (int tag : {kKeptContinue, kKeptLeave}) {
    vp::MenuItem* item = ui::button(ui::localised(images[tag]), vp::Rect(0, 0, 200, 74), vp::Rect(0, 74, 200, 74),
        [this](vp::Ref* r) { keptMatchCallback(r); });
    item->setTag(tag);
    item->setPosition(s.width / 2 + (tag == kKeptContinue ? -115 : 115), s.height / 2 - 140);
    menu->addChild(item);
  }
  return true;
}

void Title::keptMatchCallback(vp::Ref* sender) {
  auto* n = dynamic_cast<vp::Node*>(sender);
  if (!n || !getChildByTag(kKeptMatch)) return;
  playEffect("snd/select.ogg");
  closePopup(kKeptMatch);
  if (n->getTag() == kKeptContinue) {
    // The match scene carries on with what the offer put back.
    if (leaveFor(SceneId::ChessGame)) return;
    forgetTakenMatch();
  } else {
    // As a match that was abandoned: a tournament's round is played again from the bracket.
    dropKeptMatch();
    forgetTakenMatch();
  }
  if (m_bDayCheck) drawAttendEvent();
}

void Title::putKeptMatchAside() {
  s_bKeptMatchAside = true;
  closePopup(kKeptMatch);
  forgetTakenMatch();
  if (m_bDayCheck) drawAttendEvent();
}
