#pragma once
// The move record of the game on the board, the six record slots and their
// files. File functions return 1 on success and 0 on failure, silently.
#include <string>

inline constexpr int kGiboMaxMoves = 202;
inline constexpr int kGiboSlots = 6;
inline constexpr int kGiboInfoFileSize = 48;
inline constexpr int kGiboFileSize = 610;

// ---- Move record ----
extern signed char R_GX[kGiboMaxMoves];  // destination column * 10 + origin column
extern signed char R_GY[kGiboMaxMoves];  // destination row * 10 + origin row
extern signed char R_GS[kGiboMaxMoves];  // kind of each entry (core/record_codes.h)
extern int R_GN;                         // moves in the record 0..202
extern int R_GCUR;                       // replay position, -1 = starting position

// ---- Slot descriptions, four bytes per slot ----
extern unsigned char RGIBO_NAME[4 * kGiboSlots];  // month, day, hour, minute; month 0 = empty slot
extern unsigned char RGIBO_INFO[4 * kGiboSlots];  // 0, player's colour, tournament number, opponent id
extern int m_nGiboUstone;                         // local player's colour in the game being saved
extern int m_nGiboTournament;                     // the record's game number (core/record_codes.h)
extern int m_nGiboEchar;                          // opponent's character id
extern int m_nGibo;                               // record viewer's play mode

// The record globals back to their start values.
void initGiboGlobals();

// Appends a played move to the record while it holds fewer than 202 moves.
// Squares are (row, column) as seen by the bottom player; kind is one of
// core/record_codes.h. Returns false when the move was not recorded (record
// full, or a square off the board).
bool addGiboMove(int fromRow, int fromCol, int toRow, int toCol, int kind);

std::string RmsGibo(int slot);  // file name of a slot; above 4 gives the last one
void set_giboinfo(int slot);
int rms_savegiboinfo();
int rms_savegibo(int slot);
// Saves the game in memory into a slot: its description and its moves
// together, or neither (then the description in memory stays as it was,
// and the failed save is reported, core/save_failure.h).
int set_gibo(int slot);
int rms_loadgiboinfo();
int rms_loadgibo(int slot);
