// Drag to move: a piece follows the touch that lifted it and lands where it
// is let go by the same rules as a tap there.
#include <cmath>

#include "board/board_geometry.h"
#include "core/match_mode.h"
#include "core/sound.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"

using namespace vp;

namespace {
// A touch that stays within this many points of where it began is a tap: a
// finger or a mouse trembles.
constexpr float kDragSlop = 10.0f;
// The lifted piece's square keeps a trace of it.
constexpr int kEmptiedOpacity = 70;
}  // namespace

bool ChessGame::boardTakesMoves() const {
  // The worker's engine is not even looked at while it searches.
  if (m_bPopup || m_pNextScene || computerThinking()) return false;
  if (engine().m_bCheckMate || engine().m_bStaleMate) return false;
  return (m_bPtop || m_curturn != 2) && !outOfTime();
}

void ChessGame::armDrag(Touch* touch) {
  cancelDrag();
  if (!boardTakesMoves()) return;
  const Vec2 p = touch->getLocation();
  int row = 0, col = 0;
  if (!squareAt(p.x - cx(), p.y - cy(), row, col) || engine().get_color(row, col) != m_curstone) return;
  m_nDragRow = row;
  m_nDragCol = col;
  m_dragStart = p;
}

void ChessGame::followDrag(Touch* touch) {
  if (m_nDragRow < 0) return;
  if (!boardTakesMoves() || engine().get_color(m_nDragRow, m_nDragCol) != m_curstone) {
    cancelDrag();
    return;
  }
  const Vec2 p = touch->getLocation();
  if (!m_bDragging) {
    if (std::hypot(p.x - m_dragStart.x, p.y - m_dragStart.y) < kDragSlop) return;
    const int row = m_nDragRow, col = m_nDragCol;
    if (!m_bSelected || m_selectedY != row || m_selectedX != col) {
      // Selected as a tap would select it; a piece without a move is not
      // lifted, and the touch ends as a tap where it is let go.
      int moveY[27], moveX[27], alertY[27], alertX[27];
      const int n = engine().find_alert(moveY, moveX, row, col, alertY, alertX);
      if (n <= 0) {
        m_nDragRow = m_nDragCol = -1;
        return;
      }
      for (int i = 0; i < n && i < 27; ++i) {
        m_moveY[i] = moveY[i];
        m_moveX[i] = moveX[i];
        m_alertY[i] = alertY[i];
        m_alertX[i] = alertX[i];
      }
      m_msize = n < 27 ? n : 27;
      m_bY = m_nY;
      m_bX = m_nX;
      m_nY = row;
      m_nX = col;
      playEffect("snd/select.ogg");
      m_bSelected = 1;
      m_selectedY = row;
      m_selectedX = col;
    }
    const int type = engine().get_type(row, col);
    const PieceSize ps = pieceSize(m_nEquipChessman, type);
    if (m_pPieceTex[type]) m_pDragPiece->setTexture(m_pPieceTex[type]);
    m_pDragPiece->setTextureRect(Rect(0, 0, ps.w, ps.h));
    m_pDragPiece->setScale(1.2f);
    m_dragGrab = Vec2(cx() + squareX(col), cy() + pieceY(m_nEquipChessman, row)) - m_dragStart;
    m_bDragging = 1;
    setStone();
  }
  m_pDragPiece->setPosition(p + m_dragGrab);
  m_pDragPiece->setVisible(true);
}

bool ChessGame::dropDrag(Touch* touch) {
  if (m_nDragRow < 0) return false;
  const bool lifted = m_bDragging;
  const int fromRow = m_nDragRow, fromCol = m_nDragCol;
  cancelDrag();
  if (!lifted) return false;
  const Vec2 p = touch->getLocation();
  int row = 0, col = 0;
  const bool stillMine = boardTakesMoves() && m_bSelected && m_selectedY == fromRow && m_selectedX == fromCol;
  if (stillMine && squareAt(p.x - cx(), p.y - cy(), row, col)) {
    for (int i = 0; i < m_msize; ++i) {
      if (m_moveY[i] != row || m_moveX[i] != col) continue;
      if (!engine().is_move(fromRow, fromCol, row, col)) break;
      m_bY = m_nY;
      m_bX = m_nX;
      m_nY = row;
      m_nX = col;
      playPlayerMove(row, col);
      return true;
    }
  }
  // Anywhere else it goes back, still selected.
  setStone();
  return true;
}

void ChessGame::cancelDrag() {
  const bool lifted = m_bDragging;
  m_nDragRow = m_nDragCol = -1;
  m_bDragging = 0;
  if (m_pDragPiece) m_pDragPiece->setVisible(false);
  if (lifted) setStone();
}

void ChessGame::keepDragOnBoard() {
  if (!m_bDragging) return;
  if (!m_bSelected || m_selectedY != m_nDragRow || m_selectedX != m_nDragCol) {
    // The game moved on under the finger (a turn passed, a game restarted).
    m_nDragRow = m_nDragCol = -1;
    m_bDragging = 0;
    m_pDragPiece->setVisible(false);
    return;
  }
  m_pSquare[m_nDragRow][m_nDragCol]->setOpacity(kEmptiedOpacity);
  m_pSquare[m_nDragRow][m_nDragCol]->setScale(1.0f);
}
