#include "board/board_frame.h"

#include <cstdio>

#include "core/globals.h"
#include "engine/codes.h"
#include "ui/ui.h"

using namespace vp;

namespace {

constexpr int kBoards = 6;

Label* countLabel(const Color4B& colour) {
  Label* l = Label::createWithSystemFont("0", "Arial", 18);
  l->setTextColor(colour);
  return l;
}

}  // namespace

BoardFrame addBoardFrame(Node* layer, const Vec2& centre, const FrameSides& sides) {
  auto place = [&](Node* n, float dx, float dy, int z) {
    n->setPosition(centre.x + dx, centre.y + dy);
    layer->addChild(n, z);
  };
  BoardFrame f;
  place(Sprite::create("game/bg_top.png"), 0, 398, 0);
  place(Sprite::create("game/bg_bot.png"), 0, -360, 1);
  char file[32];
  std::snprintf(file, sizeof file, "board/board%d.png",
      (sides.board >= 0 && sides.board < kBoards ? sides.board : 0) + 1);
  f.board = Sprite::create(file);
  place(f.board, 0, -12, 2);

  const bool second = !sides.online && sides.playerBlack;
  f.myBox = Sprite::create(second ? "game/1p_box2.png" : "game/1p_box1.png");
  place(f.myBox, -162, 421, 3);
  f.enemyBox = Sprite::create(second ? "game/2p_box2.png" : "game/2p_box1.png");
  place(f.enemyBox, 162, 421, 4);
  if (sides.online) {
    f.myPhoto = Sprite::create(ui::photo(sides.myChar));
    place(f.myPhoto, -274, 431, 5);
    f.enemyPhoto = Sprite::create(ui::photo(sides.enemyChar));
    place(f.enemyPhoto, 274, 431, 6);
  } else {
    ui::addAt(f.myBox, Sprite::create(ui::photo(sides.myChar)), -112, 10);
    ui::addAt(f.enemyBox, Sprite::create(ui::photo(sides.enemyChar)), 112, 10);
  }
  // Each box counts pieces of the colour its labels show.
  const Color4B mine = second ? Color4B::WHITE : Color4B::BLACK;
  const Color4B theirs = second ? Color4B::BLACK : Color4B::WHITE;
  for (int k = 0; k < 5; ++k) {
    f.myCount[k] = countLabel(mine);
    ui::addAt(f.myBox, f.myCount[k], -33 + 44 * k, 20);
    f.enemyCount[k] = countLabel(theirs);
    ui::addAt(f.enemyBox, f.enemyCount[k], -115 + 44 * k, 20);
  }

  // White moves first, and white's box is the opponent's when the player has black.
  f.turnMark = Sprite::create("game/turn.png");
  place(f.turnMark, second ? 274 : -274, 432, 9);
  f.lastMark = Sprite::create("game/last.png");
  f.lastMark->setVisible(false);
  place(f.lastMark, 0, 0, 10);
  return f;
}

void showCaptures(Label* const (&mine)[5], Label* const (&theirs)[5], bool playerBlack) {
  const int taken = playerBlack ? kWhite : kBlack;
  char buf[16];
  for (int k = 0; k < 5; ++k) {
    if (!mine[k] || !theirs[k]) continue;
    std::snprintf(buf, sizeof buf, "%d", m_aCatched[taken + kQueen + k]);
    mine[k]->setString(buf);
    std::snprintf(buf, sizeof buf, "%d", m_aCatched[other_colour(taken) + kQueen + k]);
    theirs[k]->setString(buf);
  }
}
