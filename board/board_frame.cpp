/*
 * Builds the picture around a chess board and keeps its counters and marks current. addBoardFrame
 * creates the sprites and labels once and returns their pointers in a BoardFrame; showCaptures and
 * showBoardMarks later change text, position and visibility through such pointers. The counts come
 * from the global m_aCatched, the marks from the engine's display board and last move.
 * squareAttacked reads a plain board array, and showBoardMarks asks it which kings to mark.
 */
#include "board/board_frame.h"

#include <cstdio>

#include "board/board_geometry.h"
#include "core/globals.h"
#include "engine/codes.h"
#include "ui/ui.h"

using namespace vp;

namespace {

constexpr int kBoards = 6;
// The origin of the last move is marked as its destination is, but faintly.
constexpr int kOriginOpacity = 110;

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
  // File names count from 1 and the index from 0: board 5 loads board6.png, while -1 or 6 falls
  // back to board1.png.
  std::snprintf(file, sizeof file, "board/board%d.png",
      (sides.board >= 0 && sides.board < kBoards ? sides.board : 0) + 1);
  f.board = Sprite::create(file);
  place(f.board, 0, -12, 2);

  // Online, playerBlack is ignored, so the left box starts with black labels and the right one
  // with white whatever it holds.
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
    // myPhoto and enemyPhoto stay null on this path, so code that uses them must know the match is
    // online.
    ui::addAt(f.myBox, Sprite::create(ui::photo(sides.myChar)), -112, 10);
    ui::addAt(f.enemyBox, Sprite::create(ui::photo(sides.enemyChar)), 112, 10);
  }
  // Each box counts pieces of the colour its labels show.
  const Color4B mine = second ? Color4B::WHITE : Color4B::BLACK;
  const Color4B theirs = second ? Color4B::BLACK : Color4B::WHITE;
  for (int k = 0; k < 5; ++k) {
    // Slots stand 44 apart, from -33 for k = 0 to 143 for k = 4 in the left box. Slot k must match
    // the piece order showCaptures writes.
    f.myCount[k] = countLabel(mine);
    ui::addAt(f.myBox, f.myCount[k], -33 + 44 * k, 20);
    f.enemyCount[k] = countLabel(theirs);
    ui::addAt(f.enemyBox, f.enemyCount[k], -115 + 44 * k, 20);
  }

  // White moves first, and white's box is the opponent's when the player has black.
  f.turnMark = Sprite::create("game/turn.png");
  place(f.turnMark, second ? 274 : -274, 432, 9);
  f.marks.lastFrom = Sprite::create("game/last.png");
  f.marks.lastFrom->setOpacity(kOriginOpacity);
  f.marks.lastTo = Sprite::create("game/last.png");
  for (Sprite*& c : f.marks.check) c = Sprite::create("game/check_mark.png");
  // The offset 0, 0 is only a starting value; showBoardMarks sets the real position when it first
  // shows a mark.
  for (Sprite* m : {f.marks.lastFrom, f.marks.lastTo, f.marks.check[0], f.marks.check[1]}) {
    m->setVisible(false);
    place(m, 0, 0, 10);
  }
  return f;
}

// Searches outward from the square, which costs less than generating the moves of every enemy
// piece. The square's own occupant is not looked at, so it may be empty, and neither pins nor the
// side to move matter.
bool squareAttacked(const MStone (&board)[8][8], int row, int col, int by, int bottom) {
  // The bounds test must come first: callers pass neighbours such as row -1 or column 8, which
  // would index outside the array.
  auto holds = [&](int r, int c, int kind) { return onBoard(r, c) && board[r][c].m_nType == by + kind; };
  // A pawn takes towards the far side of its own colour.
  const int pawnRow = by == bottom ? row + 1 : row - 1;
  if (holds(pawnRow, col - 1, kPawn) || holds(pawnRow, col + 1, kPawn)) return true;
  static const int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (const auto& d : kKnightSteps)
    if (holds(row + d[0], col + d[1], kKnight)) return true;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      if (dr == 0 && dc == 0) continue;
      if (holds(row + dr, col + dc, kKing)) return true;
      // Straight directions are open to rook and queen, diagonal ones to bishop and queen.
      const int slider = dr == 0 || dc == 0 ? kRook : kBishop;
      for (int r = row + dr, c = col + dc; onBoard(r, c); r += dr, c += dc) {
        const int type = board[r][c].m_nType;
        // Empty squares let the ray pass; the first piece met either attacks or blocks everything
        // behind it.
        if (!is_piece(type)) continue;
        if (type == by + slider || type == by + kQueen) return true;
        break;
      }
    }
  return false;
}

// Each call decides all four marks afresh, so one that no longer applies is hidden without a
// separate reset.
void showBoardMarks(const BoardMarks& marks, MChess& e, const Vec2& centre) {
  auto put = [&](Sprite* mark, bool shown, int row, int col) {
    if (!mark) return;
    mark->setVisible(shown);
    // Column 3, row 4 gives -255 + 219 = -36 and 268 - 296 = -28 from the centre. A hidden mark
    // keeps its old place, so the -1 of a missing king does no harm.
    if (shown) mark->setPosition(centre.x + squareX(col), centre.y + lastMarkY(row));
  };
  const int tx = e.m_nLastToX, ty = e.m_nLastToY, fx = e.m_nLastFromX, fy = e.m_nLastFromY;
  // X is the column and Y the row, hence the swapped order. Without a piece on the destination,
  // neither end of the move is marked.
  const bool last = onBoard(ty, tx) && is_piece(e.get_type(ty, tx));
  put(marks.lastTo, last, ty, tx);
  put(marks.lastFrom, last && onBoard(fy, fx), fy, fx);

  // Any king attacked, whoever is to move: after a mate the turn stays with
  // the side that gave it.
  for (int side = 0; side < 2; ++side) {
    const int colour = side == 0 ? kWhite : kBlack;
    // A row of -1 means no king found; it also ends the outer loop once one is, since break leaves
    // only the inner loop.
    int row = -1, col = -1;
    for (int r = 0; r < 8 && row < 0; ++r)
      for (int c = 0; c < 8; ++c)
        if (e.m_dpan[r][c].m_nType == colour + kKing) {
          row = r;
          col = c;
          break;
        }
    const bool attacked = row >= 0 && squareAttacked(e.m_dpan, row, col, other_colour(colour), e.m_nBottomColor);
    put(marks.check[side], attacked, row, col);
  }
}

void showCaptures(Label* const (&mine)[5], Label* const (&theirs)[5], bool playerBlack) {
  const int taken = playerBlack ? kWhite : kBlack;
  char buf[16];
  for (int k = 0; k < 5; ++k) {
    // A slot is skipped as a pair: if either label is missing, the other keeps its text.
    if (!mine[k] || !theirs[k]) continue;
    std::snprintf(buf, sizeof buf, "%d", m_aCatched[taken + kQueen + k]);
    mine[k]->setString(buf);
    std::snprintf(buf, sizeof buf, "%d", m_aCatched[other_colour(taken) + kQueen + k]);
    theirs[k]->setString(buf);
  }
}
