// The engine's display board mirrored into the 64 square sprites, the
// capture counts, and a position rebuilt from the move record.

#include "board/board_frame.h"
#include "board/board_geometry.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/record_codes.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"

using namespace vp;

// Each redraw starts from nothing: setStone resets every sprite and shows the piece the engine
// reports, then lays the selected piece's targets over that, so the second pass relies on the
// first having run. update_chess changes only the engine and the capture tallies, replaying
// recorded moves from the starting position, and refreshes the count labels through setConfirm.
// The sprites keep the old position until setStone is called.
void ChessGame::setStone() {
  const int set = m_nEquipChessman;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      Sprite* s = m_pSquare[r][c];
      s->setVisible(false);
      s->setScale(1.0f);
      s->setOpacity(255);
      s->setColor(Color3B::WHITE);
      const int type = engine().get_type(r, c);
      if (!is_piece(type)) continue;
      const PieceSize ps = pieceSize(set, type);
      if (m_pPieceTex[type]) s->setTexture(m_pPieceTex[type]);
      s->setTextureRect(Rect(0, 0, ps.w, ps.h));
      s->setPosition(cx() + squareX(c), cy() + pieceY(set, r));
      s->setVisible(true);
      if (m_bSelected && r == m_selectedY && c == m_selectedX) s->setScale(1.2f);
    }
  }

  if (m_bSelected && onBoard(m_selectedY, m_selectedX)) {
    const int sel = engine().get_type(m_selectedY, m_selectedX);
    if (is_piece(sel)) {
      const PieceSize ps = pieceSize(set, sel);
      // The target and alert arrays hold 27 entries, so the count is capped before it is used as
      // an index.
      const int n = m_msize < 27 ? m_msize : 27;
      for (int i = 0; i < n; ++i) {
        const int ty = m_moveY[i], tx = m_moveX[i];
        if (!onBoard(ty, tx)) continue;
        Sprite* dest = m_pSquare[ty][tx];
        if (is_piece(engine().get_type(ty, tx))) {
          dest->setColor(Color3B(142, 220, 217));
        } else if (m_alertX[i] != -1 && !isOnline() && onBoard(m_alertY[i], m_alertX[i])) {
          // The danger mark goes on the alert square, which is stored apart from the target; an
          // alert column of -1 means the target has none.
          Sprite* mark = m_pSquare[m_alertY[i]][m_alertX[i]];
          if (m_pDieTex) mark->setTexture(m_pDieTex);
          mark->setTextureRect(Rect(0, 0, 70, 70));
          mark->setPosition(cx() + squareX(m_alertX[i]), cy() + dangerY(m_alertY[i]));
          mark->setVisible(true);
        } else {
          // An empty target borrows the selected piece's picture, half transparent, on a sprite
          // the first pass had hidden.
          if (m_pPieceTex[sel]) dest->setTexture(m_pPieceTex[sel]);
          dest->setTextureRect(Rect(0, 0, ps.w, ps.h));
          dest->setPosition(cx() + squareX(tx), cy() + pieceY(set, ty));
          dest->setOpacity(120);
          dest->setVisible(true);
        }
      }
    }
  }

  showBoardMarks(m_marks, engine(), Vec2(cx(), cy()));
  // Last, because the first pass has just put the lifted piece's square back to its normal look.
  keepDragOnBoard();
}

void ChessGame::setConfirm() { showCaptures(m_pMyCount, m_pEnemyCount, humanSecond()); }

void ChessGame::update_chess(int n) {
  if (n < 0) n = 0;
  if (n > kGiboMaxMoves) n = kGiboMaxMoves;
  // Both the board and the tallies start over, so repeated calls do not add up; n of 0 leaves the
  // starting position.
  engine().init_ready(m_uStone, m_eStone);
  for (int& c : m_aCatched) c = 0;
  for (int i = 0; i < n; ++i) {
    const int kind = R_GS[i];
    if (kind == kRecordSkipped) continue;
    // The tens digit is the destination and the units digit the origin: R_GY 46 with R_GX 44 goes
    // from row 6, column 4 to row 4, column 4.
    const int fy = R_GY[i] % 10, fx = R_GX[i] % 10, ty = R_GY[i] / 10, tx = R_GX[i] / 10;
    // A record that came from a file may hold anything; an entry that does
    // not describe a move on the board is skipped rather than played.
    if (!onBoard(fy, fx) || !onBoard(ty, tx) || !playableRecordKind(kind)) continue;
    // Read before put_stone, which replaces what stands on the destination.
    const int captured = engine().get_type(ty, tx);
    if (is_piece(captured)) ++m_aCatched[captured];
    if (kind == kRecordEnPassant) {
      // The pawn taken in passing stands on the mover's starting row in the destination column: a
      // move from row 3, column 4 to row 2, column 5 takes the one at row 3, column 5.
      const int pawn = engine().get_type(fy, tx);
      if (is_piece(pawn)) ++m_aCatched[pawn];
    }
    engine().put_stone(fy, fx, ty, tx, kind);
    // A rook taken on its corner can no longer castle, as in live play.
    if ((captured == kWhite + kRook || captured == kBlack + kRook) && (ty == 0 || ty == 7) && (tx == 0 || tx == 7))
      engine().m_bCastle[(captured == kWhite + kRook ? 1 : 4) + (tx == 7 ? 1 : 0)] = 1;
    // The move is already made, so the mover is looked up at its destination. Flags 0 to 2 are
    // White's king and its rooks from columns 0 and 7; 3 to 5 are the same for Black.
    switch (engine().get_type(ty, tx)) {
      case kWhite + kKing: engine().m_bCastle[0] = 1; break;
      case kBlack + kKing: engine().m_bCastle[3] = 1; break;
      case kWhite + kRook:
        if (fx == 0) engine().m_bCastle[1] = 1;
        if (fx == 7) engine().m_bCastle[2] = 1;
        break;
      case kBlack + kRook:
        if (fx == 0) engine().m_bCastle[4] = 1;
        if (fx == 7) engine().m_bCastle[5] = 1;
        break;
      default: break;
    }
  }
  setConfirm();
}
