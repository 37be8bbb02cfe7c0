#pragma once
// Saved games as PGN, for other chess programs: a record slot file's moves in
// standard algebraic notation, with the players' names and the result.
#include <cstddef>
#include <string>
#include <vector>

class MChess;

inline constexpr std::size_t kRecordFileBytes = 610;
inline constexpr int kRecordMaxMoves = 202;
inline constexpr std::size_t kRecordInfoFileBytes = 48;
inline constexpr int kRecordSlots = 6;

// One entry of a record: squares as the bottom player saw them (row 0 at the
// top), kind 12 plain, 13 en passant, 14 castling, 15 skipped, 0..11 the
// piece a pawn became.
struct RecordEntry {
  int fromRow, fromCol, toRow, toCol, kind;
};

// The entries of a slot file. Refuses a file that is not exactly a slot
// file's size, or whose count, squares or kinds are out of range.
bool parse_record(const unsigned char* data, std::size_t size, std::vector<RecordEntry>* entries, std::string* error);

// The same from the record's three columns as the game keeps them in
// memory (destination * 10 + origin for columns and rows, then the kind),
// count entries long, checked as a file's are.
bool record_entries(const signed char* columns, const signed char* rows, const signed char* kinds, int count,
    std::vector<RecordEntry>* entries, std::string* error);

// How a game ended, as the one who saw it end tells.
enum class GameEnd { Unknown, WhiteWon, BlackWon, Drawn };

// What is known of a game besides its moves: what the description file
// says of a slot, or what the match that just ended knows.
struct RecordInfo {
  int playerColour = -1;  // 0 white, 6 black; -1 not known
  int tournament = 0;     // 1..20 a tournament, 30 VS mode, 31 practice; 0 not known
  int opponent = 0;       // roster id 1..16; 0 not known
  int month = 0, day = 0;
  int year = 0;  // 0 not known (a slot keeps none)
  // Taken where the final position tells nothing (a loss on time); the
  // board's own result wins over it.
  GameEnd end = GameEnd::Unknown;
  std::string endNote = "";  // why, a sentence for the closing comment; may be empty
};

// Slot 0..5 of the description file's bytes. False, with the reason, when
// the file is not whole, the slot is empty or its bytes are out of range.
bool parse_record_info(const unsigned char* data, std::size_t size, int slot, RecordInfo* info, std::string* why);

// The nickname file's bytes as text: up to the first zero byte, valid UTF-8.
std::string nickname_from_bytes(const unsigned char* data, std::size_t size);

struct PgnGame {
  std::string text;                   // tags, moves and result
  std::vector<std::string> mainLine;  // the moves standard chess can replay, in SAN
  bool cutAtCastling = false;         // the game went on past a castling standard chess forbids
};

// Replays the entries on the engine's boards under the game's rules (a
// player colour of -1 is taken from the first move) and writes the game.
// Fails when the entries are no game: a move out of turn, one the rules do
// not allow, or one recorded as another kind than it is. `engine` is the
// process's one engine, which the caller holds (no search may run on it);
// it and its boards and counters are left as they were found, so a match
// on screen can call this.
bool record_to_pgn(MChess& engine, const std::vector<RecordEntry>& entries, const RecordInfo& info,
    const std::string& nickname, PgnGame* game, std::string* error);
