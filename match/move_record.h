#pragma once
// The one writer of the match's move record, for the player's moves and the
// computer's alike, so that both sides can never record a kind differently.

// The kind the record keeps for the move the engine has just reported:
// en passant, castling, or quiet for every other move, captures included.
int recordKind(bool enPassant, bool castling);

// Records the move the engine has just played from (fromRow, fromCol) to
// (toRow, toCol), squares as the bottom player sees them. A move that waits
// for its promotion choice is recorded by recordPromotion once chosen. A full
// record keeps its entries; the move is still played.
void recordMove(int fromRow, int fromCol, int toRow, int toCol);

// Records the promotion just chosen: the engine's last move, with the code
// of the piece now on its destination as the kind.
void recordPromotion();
