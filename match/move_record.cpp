/*
 * Turns the engine's flags and last-move fields into record entries, so recordMove and
 * recordPromotion have to run before the engine plays on.
 */
#include "match/move_record.h"

#include "core/gibo.h"
#include "core/record_codes.h"
#include "engine/mchess.h"
#include "match/engine_hold.h"

int recordKind(bool enPassant, bool castling) {
  return enPassant ? kRecordEnPassant : (castling ? kRecordCastling : kRecordPlain);
}

void recordMove(int fromRow, int fromCol, int toRow, int toCol) {
  if (engine().m_bPromotion) return;
  addGiboMove(fromRow, fromCol, toRow, toCol, recordKind(engine().m_bPassCatch, engine().m_bCastling));
}

// Call it after after_promotion, since get_type must already find the chosen piece.
void recordPromotion() {
  const int toRow = engine().m_nLastToY, toCol = engine().m_nLastToX;
  addGiboMove(engine().m_nLastFromY, engine().m_nLastFromX, toRow, toCol, engine().get_type(toRow, toCol));
}
