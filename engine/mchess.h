#pragma once
#include <cstdint>

#include "engine/codes.h"

// Row 0 is the top of the screen.

struct MStone {
  int m_nType;
  int m_nColor;

  MStone() {}  // left as it is: boards are set up by init_ready
  MStone(int type, int color) : m_nType(type), m_nColor(color) {}
  void set(int type, int color) {
    m_nType = type;
    m_nColor = color;
  }
};

struct MMove {
  int m_nFromX;
  int m_nFromY;
  int m_nToX;
  int m_nToY;
  int m_nKind;

  MMove() {}
  // Row before column, unlike the fields; the kind is read off the working board.
  MMove(int fromY, int fromX, int toY, int toX);
  MMove(int fromY, int fromX, int toY, int toX, int kind)
      : m_nFromX(fromX), m_nFromY(fromY), m_nToX(toX), m_nToY(toY), m_nKind(kind) {}
  void set(int fromY, int fromX, int toY, int toX);
  void set(int fromY, int fromX, int toY, int toX, int kind) {
    m_nFromX = fromX;
    m_nFromY = fromY;
    m_nToX = toX;
    m_nToY = toY;
    m_nKind = kind;
  }
  void set(const MMove& m) { *this = m; }
};

struct MRootMove {
  MMove move;
  int score;
};

class MChess {
public:
  MChess();

  static MStone m_pan[8][8];   // working board: generation, legality, search
  static MStone m_dpan[8][8];  // display board: what the scenes draw

  // Fields in their fixed order.
  int m_nLeafPly;
  int m_nLastToX, m_nLastToY, m_nLastFromX, m_nLastFromY;
  int m_nTopCatch;
  int m_nBottomCatch;
  int m_nPassX, m_nPassY;
  int m_aPassX[8], m_aPassY[8];
  unsigned char m_bCastle[6];
  unsigned char m_bCastleSave[6][8];
  MMove m_curMove;
  MMove m_pieceMoves[27];
  MMove m_plyMoves[8][256];
  int m_plyCount[8];
  MRootMove m_rootMoves[256];
  unsigned char m_bCatch;
  unsigned char m_bPassCatch;
  unsigned char m_bCastling;
  unsigned char m_bPromotion;
  unsigned char m_bCheck;
  unsigned char m_bCheckMate;
  unsigned char m_bStaleMate;
  unsigned char m_bDraw;
  int m_nCatchType;
  int m_nBottomColor;
  int m_nTopColor;

  // Entries of m_rootMoves written by the last play_ai.
  static int s_rootCount;
  // Entries of m_pieceMoves written by the last find_point or find_alert.
  static int s_pieceCount;
  // get_max plus get_min calls since the counter was last cleared.
  static std::uint64_t s_nodeCount;

  // Position setup.
  int get_type(int y, int x);
  int get_color(int y, int x);
  void set_pojin();
  void init_ready(int bottomColor, int topColor);
  void put_stone(int fromY, int fromX, int toY, int toX, int kind);

  // Move generation and check detection (working board).
  int find_move(MMove* list, int count, int y, int x);
  int find_allmove(MMove* list, int count, int color);
  int is_check(int color);
  int find_point(int* rows, int* cols, int y, int x);
  int find_alert(int* rows, int* cols, int y, int x, int* alertRows, int* alertCols);
  int is_move(int fromY, int fromX, int toY, int toX);

  // Making and unmaking moves.
  void do_move(MStone board[8][8], MMove move, bool bookkeeping);
  void undo_move(MStone board[8][8], MMove move, int slot);
  void update_passrcast(MStone board[8][8], MMove move);
  void s_passrcast(int slot);
  void o_passrcast(int slot);
  void set_move(int fromY, int fromX, int toY, int toX);
  void set_put(MMove move);
  void after_promotion(int kind);

  // Evaluation and search; the computer plays m_nTopColor.
  int evaluate(MMove move);
  int get_max(int ply, int alpha, int beta, int score);
  int get_min(int ply, int alpha, int beta, int score);
  void play_ai(int difficulty);

  // Result detection.
  int result_turn(int color);
  void set_result();
};

// The piece the computer turns a pawn into once its move reaches the last
// row, kQueen..kKnight: a draw among the first four, three or two of queen,
// rook, bishop, knight by difficulty.
int computer_promotion(int difficulty);

// The process's engine. The match is built without this name and reaches the
// engine through its hold, which knows whether a search has it.
#ifndef VELLUMOR_ENGINE_THROUGH_HOLD
extern MChess mChess;
#endif
