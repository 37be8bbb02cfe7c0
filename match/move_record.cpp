#include "match/move_record.h"

#include "core/gibo.h"
#include "core/record_codes.h"
#include "engine/mchess.h"

int recordKind(bool enPassant, bool castling) {
  return enPassant ? kRecordEnPassant : (castling ? kRecordCastling : kRecordPlain);
}

void recordMove(int fromRow, int fromCol, int toRow, int toCol) {
  if (mChess.m_bPromotion) return;
  addGiboMove(fromRow, fromCol, toRow, toCol, recordKind(mChess.m_bPassCatch, mChess.m_bCastling));
}

void recordPromotion() {
  const int toRow = mChess.m_nLastToY, toCol = mChess.m_nLastToX;
  addGiboMove(mChess.m_nLastFromY, mChess.m_nLastFromX, toRow, toCol, mChess.get_type(toRow, toCol));
}
