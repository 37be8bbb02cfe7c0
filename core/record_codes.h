#pragma once
// What a saved game holds besides its squares, in the values its files
// store: the kind of each entry, read back by the match's rebuild and the
// viewer's replay, and the game the record came from.
#include "engine/codes.h"

// An entry's kind: one of the engine's move kinds, which the replay hands
// back to it, the code of the piece a pawn became, or a turn that passed
// without a move, which the replay skips.
inline constexpr int kRecordPlain = kQuiet;
inline constexpr int kRecordEnPassant = kEnPassant;
inline constexpr int kRecordCastling = kCastling;
inline constexpr int kRecordSkipped = 15;
static_assert(kRecordPlain == 12 && kRecordEnPassant == 13 && kRecordCastling == 14, "the record files hold these");

// Any kind a file may hold, and the kinds that move a piece.
constexpr bool validRecordKind(int kind) { return kind >= 0 && kind <= kRecordSkipped; }
constexpr bool playableRecordKind(int kind) { return kind >= 0 && kind <= kRecordCastling; }

// The record's game number: a tournament's index + 1 (1..20), or one of
// these; 0 is a slot's "none".
inline constexpr int kRecordVsGame = 30;
inline constexpr int kRecordOtherGame = 31;
