#pragma once
// The frame around the board, the same in a match and in the record viewer:
// the backdrop, the board, both player boxes with their portraits and
// capture counts, the turn marker, and the marks of what just happened on
// the board.
#include "engine/mchess.h"
#include "platform/platform.h"

struct FrameSides {
  // Online, both boxes keep their first look and the portraits stand on the
  // layer itself, so that the game can swap them once the colours are known.
  bool online = false;
  // Offline, the player (the left box) has black: both boxes take their
  // second look, and the turn marker starts over the opponent.
  bool playerBlack = false;
  int myChar = 0;  // portrait ids; one outside 0..16 shows portrait 0
  int enemyChar = 0;
  int board = 0;  // the equipped board; one outside 0..5 shows the first
};

// Under the pieces: the last move's destination, its origin (the same mark,
// faint), and the square of each king that stands in check. All hidden
// until there is something to show.
struct BoardMarks {
  vp::Sprite* lastTo = nullptr;
  vp::Sprite* lastFrom = nullptr;
  vp::Sprite* check[2] = {};  // white's king, black's king
};

struct BoardFrame {
  vp::Sprite* board = nullptr;
  vp::Sprite* myBox = nullptr;
  vp::Sprite* enemyBox = nullptr;
  vp::Sprite* myPhoto = nullptr;  // online only: the others are in their boxes
  vp::Sprite* enemyPhoto = nullptr;
  vp::Label* myCount[5] = {};  // pieces the player took: queens, rooks, bishops, knights, pawns
  vp::Label* enemyCount[5] = {};
  vp::Sprite* turnMark = nullptr;  // over the portrait of the side to move
  BoardMarks marks;
};

// Adds the frame to `layer` about the point `centre`, at z 0 to 10; the
// squares go above it.
BoardFrame addBoardFrame(vp::Node* layer, const vp::Vec2& centre, const FrameSides& sides);

// The counts from m_aCatched: the player's box counts the pieces of the
// colour the player does not have.
void showCaptures(vp::Label* const (&mine)[5], vp::Label* const (&theirs)[5], bool playerBlack);

// Does `by` attack the square (row, col) of `board`? `bottom` is the colour
// whose pawns move up the screen.
bool squareAttacked(const MStone (&board)[8][8], int row, int col, int by, int bottom);

// Places the marks from the display board and last move of `e`; `centre`
// is the point the frame was added about.
void showBoardMarks(const BoardMarks& marks, MChess& e, const vp::Vec2& centre);
