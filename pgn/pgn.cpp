/*
 * Turns the game's fixed-size record files into PGN text by replaying their moves on the engine.
 * parse_record and record_entries unpack the bytes into entries, parse_record_info reads one
 * slot's description, and record_to_pgn joins both with the nickname. The replay checks entries
 * against the engine's legal moves, writes the notation as it goes, and takes the result from the
 * final position before it looks at what the caller knows. The boards are static members of
 * MChess, shared with a match that may be in progress, so EngineKept saves and restores them
 * around the replay.
 */
#include "pgn/pgn.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/roster.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "engine/position.h"

namespace {

// The replay passes over entries of this kind; it is also the highest kind record_entries accepts.
constexpr int kSkipped = 15;

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Two squares' coordinates are packed as decimal digits, both 0..7: 74 passes, 78 and 80 don't.
// The sign test is needed because -1 / 10 is 0 and -1 % 10 is -1, which would pass the other two.
bool square_pair_ok(signed char v) { return v >= 0 && v / 10 <= 7 && v % 10 <= 7; }

// Moves of colour that keep its own king safe, by the game's rules.
std::vector<MMove> legal_list(MChess& e, int colour) {
  // No chess position is known to have more than 218 legal moves, so 256 leaves room.
  MMove list[256];
  const int n = legal_moves(e, colour, list);
  return std::vector<MMove>(list, list + n);
}

// Is the square the king crosses when castling attacked? The game lets the
// king pass it; standard chess does not.
bool castles_across_attack(MChess& e, const MMove& m, int colour) {
  MStone(&b)[8][8] = MChess::m_pan;
  // Stands the king on the middle square for a moment, column 5 for a move from 4 to 6, and asks
  // whether the other side gives check there. Both squares are put back before returning, because
  // the caller still has to play the move on this board.
  const int y = m.m_nFromY, mid = (m.m_nFromX + m.m_nToX) / 2;
  const MStone king = b[y][m.m_nFromX], there = b[y][mid];
  b[y][mid] = king;
  b[y][m.m_nFromX].set(kEmpty, kEmpty);
  const bool attacked = e.is_check(other_colour(colour));
  b[y][m.m_nFromX] = king;
  b[y][mid] = there;
  return attacked;
}

// The letters follow the kind codes from king, 0, to knight, 4. Pawns have no letter in this
// notation, so san_of deals with them before calling this.
char piece_letter(int kind) { return "KQRBN"[kind]; }

// Standard algebraic notation of a legal move, before it is played; the check
// mark is added once it is.
std::string san_of(MChess& e, const MMove& m, const std::vector<MMove>& legal, int promotedKind) {
  // The side is told by the file letter and not by the column, since square_name is what
  // translates board coordinates into names.
  if (m.m_nKind == kCastling) return square_name(e, m.m_nToY, m.m_nToX)[0] == 'g' ? "O-O" : "O-O-O";
  const int kind = kind_of(MChess::m_pan[m.m_nFromY][m.m_nFromX].m_nType);
  const std::string from = square_name(e, m.m_nFromY, m.m_nFromX), to = square_name(e, m.m_nToY, m.m_nToX);
  // For an ordinary capture m_nKind holds the code of the piece taken. En passant has a kind of
  // its own and must be named separately.
  const bool capture = m.m_nKind == kEnPassant || is_piece(m.m_nKind);
  std::string s;
  if (kind == kPawn) {
    if (capture) s += from[0], s += 'x';
    s += to;
    if (promotedKind > 0) s += '=', s += piece_letter(promotedKind);
    return s;
  }
  s += piece_letter(kind);
  // Looks for other pieces of the same kind that can legally reach the same square. Knights on b1
  // and f3 that both reach d2 differ in file, giving Nbd2; rooks on a1 and a5 that both reach a3
  // share the file, giving R1a3. The whole square is written when rivals share the file and the
  // rank. Pinned pieces are not in the legal list, so they cause no extra letters.
  bool rival = false, sameFile = false, sameRank = false;
  for (const MMove& o : legal) {
    if (o.m_nToX != m.m_nToX || o.m_nToY != m.m_nToY) continue;
    if (o.m_nFromX == m.m_nFromX && o.m_nFromY == m.m_nFromY) continue;
    if (kind_of(MChess::m_pan[o.m_nFromY][o.m_nFromX].m_nType) != kind) continue;
    const std::string other = square_name(e, o.m_nFromY, o.m_nFromX);
    rival = true;
    sameFile |= other[0] == from[0];
    sameRank |= other[1] == from[1];
  }
  if (rival) {
    if (!sameFile) s += from[0];
    else if (!sameRank) s += from[1];
    else s += from;
  }
  if (capture) s += 'x';
  return s + to;
}

// The game's own draw for lack of material: each side has at most a bishop,
// a knight or two knights besides its king.
bool too_little_material() {
  int score[2] = {0, 0};
  for (const auto& row : MChess::m_pan)
    for (const MStone& s : row) {
      if (!is_piece(s.m_nType)) continue;
      // The weights make 2 the limit: two knights add up to 2 and a bishop alone is 2, but bishop
      // and knight make 3, and a single pawn, rook or queen is already too much.
      static const int kWorth[6] = {0, 3, 3, 2, 1, 3};
      score[colour_of(s.m_nType) / kBlack] += kWorth[kind_of(s.m_nType)];
    }
  return score[0] <= 2 && score[1] <= 2;
}

// The game's repetition draw: the last twelve entries are one four-move
// cycle played three times.
bool ends_in_repetition(const std::vector<RecordEntry>& entries) {
  const int n = static_cast<int>(entries.size());
  if (n <= 11) return false;
  auto same = [&](int a, int b) {
    const RecordEntry &p = entries[a], &q = entries[b];
    return p.fromRow == q.fromRow && p.fromCol == q.fromCol && p.toRow == q.toRow && p.toCol == q.toCol;
  };
  // With exactly 12 entries i runs from 0 to 3, and entry 0 must equal entries 4 and 8. Squares
  // alone are compared, not kinds.
  for (int i = n - 12; i <= n - 9; ++i)
    if (!same(i, i + 4) || !same(i, i + 8)) return false;
  return true;
}

// A tag's value: quotes and backslashes escaped, control characters and
// broken UTF-8 dropped, "?" when nothing is left.
std::string tag_value(const std::string& raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size();) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (c < 0x80) {
      if (c >= 0x20 && c != 0x7f) {
        if (c == '"' || c == '\\') out += '\\';
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const int len = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    // The length is tested first, so the loop below can't read past the end of a name cut off
    // inside a character.
    bool ok = len > 0 && i + len <= raw.size();
    for (int k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(raw[i + k]) & 0xc0) == 0x80;
    if (ok) out.append(raw, i, len);
    // A broken sequence costs one byte, not its announced length, so a valid character right after
    // it survives: 0xE3 followed by A drops the first byte and keeps the A.
    i += ok ? len : 1;
  }
  return out.empty() ? "?" : out;
}

// Movetext tokens laid out in lines of at most 79 characters.
class Lines {
public:
  void add(const std::string& token) {
    // The 1 is the joining space: 40 characters and a token of 38 make 79 and stay together, a
    // token of 39 starts a new line. A token longer than 79 is left whole on its own line.
    if (!line_.empty() && line_.size() + 1 + token.size() > 79) flush();
    if (!line_.empty()) line_ += ' ';
    line_ += token;
  }
  void comment(const std::string& text) {
    // The braces stick to the first and last words, so wrapping can't leave one alone. The text
    // must not contain a closing brace, which would end the PGN comment early.
    std::string word, words = "{" + text + "}";
    for (char c : words) {
      if (c == ' ') {
        if (!word.empty()) add(word);
        word.clear();
      } else {
        word += c;
      }
    }
    if (!word.empty()) add(word);
  }
  std::string done() {
    flush();
    return text_;
  }

private:
  void flush() {
    if (line_.empty()) return;
    text_ += line_ + "\n";
    line_.clear();
  }
  std::string text_, line_;
};

const char* colour_name(int colour) { return colour == kWhite ? "White" : "Black"; }

// The replay borrows the engine and its boards; the match that asks may
// still draw and read them.
class EngineKept {
public:
  // Must be created before the replay touches the engine. Restoring in the destructor covers the
  // early error returns of record_to_pgn as well as its normal end.
  explicit EngineKept(MChess& engine)
      : live_(engine),
        engine_(std::make_unique<MChess>(engine)),
        roots_(MChess::s_rootCount),
        pieces_(MChess::s_pieceCount),
        nodes_(MChess::s_nodeCount) {
    // Copying the engine object doesn't copy its static boards and counters, so they are saved
    // separately.
    std::memcpy(pan_, MChess::m_pan, sizeof pan_);
    std::memcpy(dpan_, MChess::m_dpan, sizeof dpan_);
  }
  ~EngineKept() {
    live_ = *engine_;
    std::memcpy(MChess::m_pan, pan_, sizeof pan_);
    std::memcpy(MChess::m_dpan, dpan_, sizeof dpan_);
    MChess::s_rootCount = roots_;
    MChess::s_pieceCount = pieces_;
    MChess::s_nodeCount = nodes_;
  }
  EngineKept(const EngineKept&) = delete;
  EngineKept& operator=(const EngineKept&) = delete;

private:
  MChess& live_;
  std::unique_ptr<MChess> engine_;  // tens of kilobytes: not on the stack
  MStone pan_[8][8], dpan_[8][8];
  int roots_, pieces_;
  std::uint64_t nodes_;
};

}  // namespace

bool parse_record(const unsigned char* data, std::size_t size, std::vector<RecordEntry>* entries, std::string* error) {
  if (size != kRecordFileBytes)
    return fail(error,
        "a record file has " + std::to_string(kRecordFileBytes) + " bytes; this one has " + std::to_string(size));
  // The count follows three blocks of kRecordMaxMoves bytes, low byte first: 05 01 00 00 is 5 +
  // 256 = 261. The size test above has to come first, as these offsets are read directly.
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(data[3 * kRecordMaxMoves + i]) << (8 * i);
  // Compared unsigned, so a negative count is rejected as a huge one; the message turns it back to
  // signed, showing FF FF FF FF as -1.
  if (n > static_cast<std::uint32_t>(kRecordMaxMoves))
    return fail(error, "the record's move count " + std::to_string(static_cast<std::int32_t>(n)) + " is not 0.." +
                           std::to_string(kRecordMaxMoves));
  const auto* column = reinterpret_cast<const signed char*>(data);
  return record_entries(column, column + kRecordMaxMoves, column + 2 * kRecordMaxMoves, static_cast<int>(n), entries,
      error);
}

bool record_entries(const signed char* columns, const signed char* rows, const signed char* kinds, int count,
    std::vector<RecordEntry>* entries, std::string* error) {
  // Tested here too because this function can be called with arrays that did not come through
  // parse_record, and its count is signed.
  if (count < 0 || count > kRecordMaxMoves)
    return fail(error,
        "the record's move count " + std::to_string(count) + " is not 0.." + std::to_string(kRecordMaxMoves));
  // If a later entry fails, those before it stay in the vector, so its contents count only when
  // the result is true.
  entries->clear();
  for (int i = 0; i < count; ++i) {
    const signed char x = columns[i], y = rows[i], s = kinds[i];
    if (!square_pair_ok(x) || !square_pair_ok(y))
      return fail(error, "record entry " + std::to_string(i + 1) + " names a square off the board");
    if (s < 0 || s > kSkipped) return fail(error, "record entry " + std::to_string(i + 1) + " has an unknown kind");
    // The units digits give the starting square and the tens digits the target: column 44 with row
    // 46 is a move from row 6, column 4 to row 4, column 4.
    entries->push_back({y % 10, x % 10, y / 10, x / 10, s});
  }
  return true;
}

bool parse_record_info(const unsigned char* data, std::size_t size, int slot, RecordInfo* info, std::string* why) {
  if (size != kRecordInfoFileBytes)
    return fail(why,
        "the description file has " + std::to_string(size) + " bytes, not " + std::to_string(kRecordInfoFileBytes));
  if (slot < 0 || slot >= kRecordSlots) return fail(why, "there is no slot " + std::to_string(slot + 1));
  // The file holds two tables of four-byte items, first the names and then the descriptions. Slot
  // 2 is found at byte 8 of each table, and a first name byte of 0 marks it as empty.
  const unsigned char* name = data + 4 * slot;
  const unsigned char* desc = data + 4 * kRecordSlots + 4 * slot;
  if (name[0] == 0) return fail(why, "the description file has slot " + std::to_string(slot + 1) + " empty");
  const int colour = desc[1], tournament = desc[2], opponent = desc[3];
  // The first two name bytes must form a month and a day. Tournament is 1..20, or 30 for VS mode
  // and 31 for practice, the values record_to_pgn turns into event names.
  if (name[0] > 12 || name[1] < 1 || name[1] > 31 || (colour != kWhite && colour != kBlack) ||
      !((tournament >= 1 && tournament <= 20) || tournament == 30 || tournament == 31) || opponent < 1 || opponent > 16)
    return fail(why, "the description of slot " + std::to_string(slot + 1) + " is damaged");
  *info = RecordInfo{colour, tournament, opponent, name[0], name[1]};
  return true;
}

std::string nickname_from_bytes(const unsigned char* data, std::size_t size) {
  // The name ends at the first zero byte, or fills the whole buffer when there is none. Its
  // encoding is left as it is; tag_value filters it later.
  const void* end = std::memchr(data, 0, size);
  const std::size_t len = end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - data) : size;
  return std::string(reinterpret_cast<const char*>(data), len);
}

bool record_to_pgn(MChess& engine, const std::vector<RecordEntry>& entries, const RecordInfo& info,
    const std::string& nickname, PgnGame* game, std::string* error) {
  // The bottom player moved first exactly when the first move starts from
  // the two bottom rows.
  int bottom = info.playerColour;
  for (const RecordEntry& r : entries) {
    if (r.kind == kSkipped) continue;
    // White moves first, so a first move from row 6 puts white at the bottom and one from row 1
    // puts black there. Rows 2 to 5 hold no pieces at the start and are refused.
    const int byMoves = r.fromRow >= 6 ? kWhite : r.fromRow <= 1 ? kBlack : -1;
    if (byMoves < 0) return fail(error, "the record's first move does not start from a piece's first square");
    // A negative colour means the description gives none, and the first move alone decides.
    if (bottom >= 0 && byMoves != bottom)
      return fail(error, std::string("the description gives the player ") + (bottom == kWhite ? "white" : "black") +
                             ", but the record's first move is the other side's");
    bottom = byMoves;
    break;
  }
  if (bottom < 0) bottom = kWhite;

  // The engine's state is borrowed from here until the function returns, whichever way it does.
  const EngineKept kept(engine);
  MChess& e = engine;
  e.init_ready(bottom, other_colour(bottom));
  *game = PgnGame{};
  Lines moves;
  std::string rest;  // the moves past a castling standard chess forbids
  int side = kWhite, ply = 0;
  bool mated = false, stalemate = false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RecordEntry& r = entries[i];
    if (r.kind == kSkipped) continue;
    const std::string at = "move " + std::to_string(ply / 2 + 1) + (side == kWhite ? "" : "...");
    const std::vector<MMove> legal = legal_list(e, side);
    const MMove* m = nullptr;
    for (const MMove& o : legal)
      if (o.m_nFromY == r.fromRow && o.m_nFromX == r.fromCol && o.m_nToY == r.toRow && o.m_nToX == r.toCol) m = &o;
    const std::string text = square_name(e, r.fromRow, r.fromCol) + square_name(e, r.toRow, r.toCol) +
                             " (record entry " + std::to_string(i + 1) + ")";
    if (!m) return fail(error, at + " " + text + " is not a move " + colour_name(side) + " may play there");
    const int mover = MChess::m_pan[m->m_nFromY][m->m_nFromX].m_nType;
    const bool promotes = kind_of(mover) == kPawn && (m->m_nToY == 0 || m->m_nToY == 7);
    // A promotion is recorded with the code of the new piece in place of a move kind, and king and
    // pawn are not accepted.
    const bool promotionOk = r.kind < kPieceCodes && kind_of(r.kind) >= kQueen && kind_of(r.kind) <= kKnight;
    // Captures fall to the last case: the engine marks them with the taken piece, but the record
    // stores them as quiet moves.
    const bool kindOk = promotes                   ? promotionOk
                        : m->m_nKind == kEnPassant ? r.kind == kEnPassant
                        : m->m_nKind == kCastling  ? r.kind == kCastling
                                                   : r.kind == kQuiet;
    if (!kindOk) return fail(error, at + " " + text + " is recorded as another kind of move than it is");

    const int promoted = promotes ? kind_of(r.kind) : 0;
    // Notation and the castling test read the board as it was before the move, so both must
    // precede do_move.
    std::string san = san_of(e, *m, legal, promoted);
    const bool acrossAttack = m->m_nKind == kCastling && castles_across_attack(e, *m, side);
    const MMove played = *m;
    e.do_move(MChess::m_pan, played, true);
    // Sets the recorded piece, whose code is colour plus kind, before the check test, so that
    // check and mate are judged with a knight, say, where the player chose one.
    if (promotes) MChess::m_pan[played.m_nToY][played.m_nToX].m_nType = side + promoted;
    const bool check = e.is_check(side);
    const bool noReply = legal_move_count(e, other_colour(side)) == 0;
    san += check ? (noReply ? "#" : "+") : "";
    mated = check && noReply;
    stalemate = !check && noReply;

    const std::string number = std::to_string(ply / 2 + 1) + (side == kWhite ? "." : "...");
    if (acrossAttack && !game->cutAtCastling) {
      game->cutAtCastling = true;
      const std::string crossed = square_name(e, played.m_nFromY, (played.m_nFromX + played.m_nToX) / 2);
      rest = std::string(colour_name(side)) + " castles here across " + crossed +
             ", which the other side attacks: the game's rules allow it, standard chess does not. "
             "The game went on:";
    }
    // From the castling on, moves go into a comment, so mainLine stops just before it and stays
    // playable under standard rules. The flag remains set for the rest of the game.
    if (game->cutAtCastling) {
      // The first move after the note carries its number, black's too.
      if (side == kWhite || rest.back() == ':') rest += " " + number;
      rest += " " + san;
    } else {
      // A number stays on the line of its move.
      moves.add(side == kWhite || ply == 0 ? number + " " + san : san);
      game->mainLine.push_back(san);
    }
    side = other_colour(side);
    ++ply;
    // Entries after a mate or stalemate are ignored.
    if (mated || stalemate) break;
  }
  std::string result = "*", ending;
  if (mated) {
    // side was switched after the last move, so it names the mated player: black to move means
    // white won.
    result = side == kBlack ? "1-0" : "0-1";
  } else if (stalemate) {
    result = "1/2-1/2", ending = "Stalemate.";
  } else if (ply > 0 && too_little_material()) {
    result = "1/2-1/2", ending = "Drawn: neither side has the pieces left to mate.";
  } else if (ends_in_repetition(entries)) {
    result = "1/2-1/2", ending = "Drawn by repetition.";
  } else if (info.end != GameEnd::Unknown) {
    // Used when neither the final position nor the repetition test settles the game.
    result = info.end == GameEnd::WhiteWon ? "1-0" : info.end == GameEnd::BlackWon ? "0-1" : "1/2-1/2";
    ending = info.endNote;
    if (static_cast<int>(entries.size()) >= kRecordMaxMoves)
      ending = "The record keeps the first " + std::to_string(kRecordMaxMoves) + " moves." +
               (ending.empty() ? "" : " " + ending);
  } else if (static_cast<int>(entries.size()) >= kRecordMaxMoves) {
    ending = "The record keeps the first " + std::to_string(kRecordMaxMoves) + " moves; the game went on.";
  } else if (ply > 0) {
    ending = "The record ends here with no result on the board; it does not say how the game ended.";
  }
  // The moves past the castling come before the remark on the ending, keeping the order of play.
  if (!rest.empty()) moves.comment(rest);
  if (!ending.empty()) moves.comment(ending);
  // PGN ends the moves with the result, which must agree with the Result tag, so both use the same
  // string.
  moves.add(result);

  const std::string player = tag_value(nickname);
  const std::string opponent = info.opponent >= 1 && info.opponent <= 16 ? tag_value(strCharId(info.opponent)) : "?";
  // In PGN a dash means a round does not apply and a question mark that it is unknown, as for
  // tournament games here.
  std::string event = "?", round = "-";
  if (info.tournament >= 1 && info.tournament <= 20) {
    event = "Vellumor tournament " + std::to_string(info.tournament);
    round = "?";
  } else if (info.tournament == 30) {
    event = "Vellumor VS mode";
  } else if (info.tournament == 31) {
    event = "Vellumor practice";
  }
  char date[16] = "????.??.??";
  if (info.month >= 1 && info.month <= 12 && info.day >= 1 && info.day <= 31) {
    if (info.year >= 1 && info.year <= 9999)
      std::snprintf(date, sizeof date, "%04d.%02d.%02d", info.year, info.month, info.day);
    else std::snprintf(date, sizeof date, "????.%02d.%02d", info.month, info.day);
  }
  std::string& t = game->text;
  // Writes the value as given, so free text such as the nickname has to pass through tag_value
  // first.
  auto tag = [&t](const char* name, const std::string& value) {
    // Appended piece by piece: GCC 12 at -O2 misreads the chain of string
    // temporaries as an overlapping copy (-Wrestrict).
    t.append("[").append(name).append(" \"").append(value).append("\"]\n");
  };
  // These seven tags, in this order, are the ones the PGN standard requires.
  tag("Event", event);
  tag("Site", "?");
  tag("Date", date);
  tag("Round", round);
  tag("White", bottom == kWhite ? player : opponent);
  tag("Black", bottom == kWhite ? opponent : player);
  tag("Result", result);
  // done() already ends its last line, so the added newline leaves an empty line after the game,
  // as PGN expects between games.
  t += "\n" + moves.done() + "\n";
  return true;
}
