#pragma once
// The engine's codes, shared with the scenes and the record files: a piece
// code is colour + kind; an empty square has kEmpty as type and as colour; a
// move's kind is the code it captured, or one of the three below.

// Colours.
inline constexpr int kWhite = 0;
inline constexpr int kBlack = 6;

// Piece kinds, added to a colour to make a piece code. A king's code is its
// colour.
inline constexpr int kKing = 0;
inline constexpr int kQueen = 1;
inline constexpr int kRook = 2;
inline constexpr int kBishop = 3;
inline constexpr int kKnight = 4;
inline constexpr int kPawn = 5;

// Piece codes run 0..kPieceCodes - 1.
inline constexpr int kPieceCodes = 12;

// Type and colour of an empty square.
inline constexpr int kEmpty = 12;

// Move kinds besides a captured piece code. A move onto an empty square
// carries the destination's type, so quiet and empty are the same value.
inline constexpr int kQuiet = kEmpty;
inline constexpr int kEnPassant = 13;
inline constexpr int kCastling = 14;

constexpr bool is_piece(int code) { return code >= 0 && code < kPieceCodes; }
// For a piece code only.
constexpr int kind_of(int code) { return code >= kBlack ? code - kBlack : code; }
constexpr int colour_of(int code) { return code < kBlack ? kWhite : kBlack; }
constexpr int other_colour(int colour) { return kBlack - colour; }
