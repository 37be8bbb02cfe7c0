// The promotion popup: the player taps a piece, the computer picks at once.
#include "board/board_geometry.h"
#include "bridge/host.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/sound.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"
#include "match/move_record.h"
#include "match/tags.h"

using namespace vp;

namespace {
// English, Korean, Japanese.
const char* const kPromotionTitle[3] = {"Select Stone", "원하는 말을 선택하세요.", "コマを選んでください。"};
}  // namespace

std::string ChessGame::strPromotionTitle() { return kPromotionTitle[countryIndex()]; }

void ChessGame::setPromotion() {
  m_bPopup = 1;
  if (isOnline() && m_fTurnTime > 10) m_fTurnTime = 10;
  Sprite* popup = Sprite::create("game/popup.png");
  popup->setPosition(cx(), cy());
  addChild(popup, kPopupZ, kTagPromotion);
  const Size ps = popup->getContentSize();

  Label* title = Label::createWithSystemFont(strPromotionTitle(), "Arial", 24);
  title->setTextColor(Color4B::BLACK);
  title->setPosition(ps.width / 2, ps.height / 2 + 160);
  popup->addChild(title);

  std::vector<MenuItem*> items;
  float total = 0;
  char name[40];
  for (int tag = 0; tag < 4; ++tag) {
    Sprite* frame = Sprite::create("game/prom_frame.png");
    Sprite* piece = Sprite::create(pieceImage(m_nEquipChessman, kWhite + kQueen + tag, name, sizeof name));
    const Size fs = frame->getContentSize();
    piece->setPosition(fs.width / 2, fs.height / 2);
    frame->addChild(piece);
    MenuItemSprite* item = MenuItemSprite::create(frame, nullptr, [this](Ref* s) { promotionCallback(s); });
    item->setTag(tag);
    items.push_back(item);
    total += fs.width;
  }
  // One row centred on the popup, 5 points between buttons.
  total += 5.0f * 3;
  float x = -total / 2;
  for (MenuItem* item : items) {
    const float w = item->getContentSize().width;
    item->setPosition(x + w / 2, 0);
    x += w + 5.0f;
  }
  Menu* menu = Menu::createWithArray(items);
  menu->setPosition(ps.width / 2, ps.height / 2);
  popup->addChild(menu);
  if (isOnline() && !m_bMyMove) menu->setEnabled(false);

  if (!isOnline() && !m_bPtop && m_curturn == 2) {
    promotionCallback(items[computer_promotion(m_nDiff) - kQueen]);
  }
}

void ChessGame::promotionCallback(Ref* sender) {
  const int tag = static_cast<Node*>(sender)->getTag();
  if (tag < 0 || tag > 3) return;
  playEffect("snd/select.ogg");
  engine().after_promotion(kQueen + tag);
  engine().m_bPromotion = 0;
  if (isOnline()) doPromotion(tag);
  recordPromotion();
  // Closed before the after-move sequence, so that a game it ends (a draw
  // by bare material) keeps the board held.
  removePromotion();
  setStone();
  put_after();
}

void ChessGame::removePromotion() {
  // The computer may promote behind the menu opened while it thought; the
  // menu still holds the board.
  m_bPopup = getChildByTag(kTagMenu) ? 1 : 0;
  removeChildByTag(kTagPromotion);
  m_bMyMove = 0;
}
