/*
 * Turns FEN text into the engine's board, flags and en-passant square and back, and counts or
 * lists legal moves. The board is static and shared by every MChess object, while orientation,
 * castling flags and en-passant square belong to the object passed in. load_fen checks the form of
 * the text and writes state only at the end; check_reachable then judges the loaded position, so
 * it has to run after it. The move functions play each generated move on the shared board, drop
 * those that leave the mover's king attacked, and take each one back.
 */
#include "engine/position.h"

#include "engine/attacks.h"
#include "engine/checks.h"
#include "engine/make_move.h"
#include "engine/squares.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {
// Letters by piece code.
constexpr char kLetters[] = "KQRBNPkqrbnp";

// The index in kLetters is the piece code, white 0 to 5 and black 6 to 11, so 'n' gives 10. The
// order of the letters must follow the codes; to_fen indexes the same string.
int piece_code(char c) {
  for (int code = 0; code < kPieceCodes; ++code)
    if (kLetters[code] == c) return code;
  return -1;
}

// Board square of (rank 1..8, file 0..7) for the orientation.
void to_board(int bottom, int rank, int file, int* y, int* x) {
  // The board is turned by 180 degrees, not mirrored: e4 (rank 4, file 4) is y 4, x 4 with white
  // at the bottom and y 3, x 3 with black there.
  if (bottom == kWhite) {
    *y = 8 - rank;
    *x = file;
  } else {
    *y = rank - 1;
    *x = 7 - file;
  }
}

// Returns false so that a caller can report and leave in one statement; error may be null.
bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

// Everything is parsed into locals first, so a failed load leaves the shared board, e and
// *sideToMove as they were. sideToMove and error may both be null.
bool load_fen(MChess& e, const std::string& fen, int bottomColor, int* sideToMove, std::string* error) {
  if (bottomColor != kWhite && bottomColor != kBlack) return fail(error, "bottom colour must be white or black");
  std::istringstream in(fen);
  std::string placement, active, castling = "-", passant = "-";
  if (!(in >> placement >> active)) return fail(error, "FEN needs at least the placement and the side to move");
  in >> castling >> passant;  // optional; the move counters are not used

  MStone board[8][8];
  // Digits in the placement only advance the file, so squares they skip must already be empty.
  for (auto& row : board)
    for (auto& s : row) mchess_detail::emptied(s);
  int rank = 8, file = 0, kings[2] = {0, 0}, pieces[2] = {0, 0};
  for (char c : placement) {
    if (c == '/') {
      // A slash closes a rank that must be exactly full; the last rank has no slash and is tested
      // after the loop.
      if (file != 8) return fail(error, "FEN rank " + std::to_string(rank) + " does not have 8 squares");
      if (--rank < 1) return fail(error, "FEN has more than 8 ranks");
      file = 0;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
      // A file of 8 is allowed here, as the rank is then full. "4P4" reaches 9 and is refused.
      if (file > 8) return fail(error, "FEN rank " + std::to_string(rank) + " has more than 8 squares");
    } else {
      const int code = piece_code(c);
      if (code < 0) return fail(error, std::string("FEN has an unknown piece letter '") + c + "'");
      // Must come before the write below: file 8 would give x 8, or x -1 with black at the bottom,
      // outside the row.
      if (file > 7) return fail(error, "FEN rank " + std::to_string(rank) + " has more than 8 squares");
      int y, x;
      to_board(bottomColor, rank, file, &y, &x);
      const int color = colour_of(code);
      board[y][x].set(code, color);
      // Dividing the colour by kBlack gives index 0 for white and 1 for black.
      if (kind_of(code) == kKing) ++kings[color / kBlack];
      ++pieces[color / kBlack];
      ++file;
    }
  }
  if (rank != 1 || file != 8) return fail(error, "FEN placement does not have 8 ranks of 8 squares");
  if (kings[0] != 1 || kings[1] != 1) return fail(error, "the position needs exactly one king per side");
  // The engine's move lists are sized for real games.
  if (pieces[0] > 16 || pieces[1] > 16) return fail(error, "the position has more than 16 pieces of one colour");

  int side;
  if (active == "w") side = kWhite;
  else if (active == "b") side = kBlack;
  else return fail(error, "FEN side to move must be 'w' or 'b'");

  // A set flag means the right is gone. Flags 0 to 2 are white's king, rook at x 0 and rook at x
  // 7; 3 to 5 are black's.
  unsigned char flags[6] = {1, 1, 1, 1, 1, 1};
  if (castling != "-") {
    for (char c : castling) {
      // The h-file rook is at x 7 with white at the bottom but at x 0 with black there, so the
      // letter's rook flag depends on orientation. "K" alone gives 0,1,0,1,1,1 with white at the
      // bottom and 0,0,1,1,1,1 with black.
      const bool whiteBottom = bottomColor == kWhite;
      switch (c) {
        case 'K':
          flags[0] = 0;
          flags[whiteBottom ? 2 : 1] = 0;
          break;
        case 'Q':
          flags[0] = 0;
          flags[whiteBottom ? 1 : 2] = 0;
          break;
        case 'k':
          flags[3] = 0;
          flags[whiteBottom ? 5 : 4] = 0;
          break;
        case 'q':
          flags[3] = 0;
          flags[whiteBottom ? 4 : 5] = 0;
          break;
        default: return fail(error, "FEN castling field must be '-' or letters of KQkq");
      }
    }
  }

  int passX = -1, passY = -1;
  if (passant != "-") {
    if (passant.size() != 2 || passant[0] < 'a' || passant[0] > 'h' || passant[1] < '1' || passant[1] > '8')
      return fail(error, "FEN en-passant field must be '-' or a square");
    // Only the form of the square is checked here; check_reachable tests its rank and the pawn
    // beyond it. With white at the bottom, "e3" gives passY 5 and passX 4.
    to_board(bottomColor, passant[1] - '0', passant[0] - 'a', &passY, &passX);
  }

  ENGINE_CHECK(mchess_detail::one_king_each(board));
  // From here on nothing can be refused, so board and flags change together.
  std::memcpy(MChess::m_pan, board, sizeof board);
  std::memcpy(MChess::m_dpan, board, sizeof board);
  e.m_nBottomColor = bottomColor;
  e.m_nTopColor = other_colour(bottomColor);
  std::memcpy(e.m_bCastle, flags, sizeof flags);
  e.m_nPassX = passX;
  e.m_nPassY = passY;
  // No last move, capture or game result carries over from the previous position.
  e.m_nLastToX = e.m_nLastToY = e.m_nLastFromX = e.m_nLastFromY = -1;
  e.m_nCatchType = kEmpty;
  e.m_bCatch = e.m_bPassCatch = e.m_bCastling = e.m_bPromotion = 0;
  e.m_bCheck = e.m_bCheckMate = e.m_bStaleMate = e.m_bDraw = 0;
  // Pieces missing from 16 count as captures by the other side: 14 pieces at the bottom give
  // m_nTopCatch 2.
  const int bottomPieces = pieces[bottomColor / kBlack], topPieces = pieces[other_colour(bottomColor) / kBlack];
  e.m_nTopCatch = bottomPieces < 16 ? 16 - bottomPieces : 0;
  e.m_nBottomCatch = topPieces < 16 ? 16 - topPieces : 0;
  if (sideToMove) *sideToMove = side;
  return true;
}

std::string square_name(const MChess& e, int y, int x) {
  std::string s(2, '?');
  if (y < 0 || y > 7 || x < 0 || x > 7) return s;
  if (e.m_nBottomColor == kBlack) {
    s[0] = static_cast<char>('a' + 7 - x);
    s[1] = static_cast<char>('1' + y);
  } else {
    s[0] = static_cast<char>('a' + x);
    s[1] = static_cast<char>('8' - y);
  }
  return s;
}

// Just the two squares, as in "e2e4"; castling appears as the king's own step.
std::string move_text(const MChess& e, const MMove& m) {
  return square_name(e, m.m_nFromY, m.m_nFromX) + square_name(e, m.m_nToY, m.m_nToX);
}

// Reads the shared board and e's flags. The side to move is not stored there, so the caller
// supplies it.
std::string to_fen(const MChess& e, int sideToMove) {
  const int bottom = e.m_nBottomColor;
  std::string out;
  for (int rank = 8; rank >= 1; --rank) {
    int run = 0;
    for (int file = 0; file < 8; ++file) {
      int y, x;
      to_board(bottom, rank, file, &y, &x);
      const int t = MChess::m_pan[y][x].m_nType;
      if (!is_piece(t)) {
        ++run;
        continue;
      }
      // Empty squares are gathered until a piece or the end of the rank, so a lone pawn on the
      // e-file gives "4P3".
      if (run) out += static_cast<char>('0' + run);
      run = 0;
      out += kLetters[t];
    }
    if (run) out += static_cast<char>('0' + run);
    if (rank > 1) out += '/';
  }
  out += sideToMove == kBlack ? " b " : " w ";
  const unsigned char* f = e.m_bCastle;
  const bool whiteBottom = bottom == kWhite;
  std::string c;
  // A right is held only while both the king's flag and that rook's flag are clear, with the same
  // orientation rule as in load_fen.
  if (!f[0] && !f[whiteBottom ? 2 : 1]) c += 'K';
  if (!f[0] && !f[whiteBottom ? 1 : 2]) c += 'Q';
  if (!f[3] && !f[whiteBottom ? 5 : 4]) c += 'k';
  if (!f[3] && !f[whiteBottom ? 4 : 5]) c += 'q';
  out += c.empty() ? "-" : c;
  out += ' ';
  out += e.m_nPassX >= 0 ? square_name(e, e.m_nPassY, e.m_nPassX) : "-";
  // The move counters are not kept, so fixed values fill the last two fields.
  out += " 0 1";
  return out;
}

// Counts the legal move sequences of exactly depth moves, with color to move first. A depth
// outside 1 to 7 gives 0.
std::uint64_t perft(MChess& e, int depth, int color) {
  if (depth < 1 || depth > 7) return 0;
  using namespace mchess_detail;
  // Each depth has its own list, so the recursive call at depth - 1 does not overwrite the one
  // being walked here.
  MMove* list = e.m_plyMoves[depth];
  const int n = e.find_allmove(list, 0, color);
  e.m_plyCount[depth] = n;
  // Called before any move is made, with the same index that undo_move gets below.
  e.s_passrcast(depth);
  // Not in check before the move, a move of another piece can only expose the
  // king along the line through the square it leaves: same answer as the
  // full test, at a fraction of the cost.
  int king = -1, kings = 0;
  for (int sq = 0; sq < 64; ++sq)
    if ((&MChess::m_pan[0][0])[sq].m_nType == color + kKing) king = sq, ++kings;
  const int opp = other_colour(color);
  // The shortcut needs one known king that is not already attacked; otherwise every move gets the
  // full test.
  const bool fullTest = kings != 1 || e.is_check(opp);
  std::uint64_t total = 0;
  for (int i = 0; i < n; ++i) {
    const MMove mv = list[i];
    const int from = square(mv.m_nFromY, mv.m_nFromX);
    const UnmakeGuard guard(e, MChess::m_pan);
    e.do_move(MChess::m_pan, mv, true);
    bool attacked;
    // A king move makes the stored king square stale. En passant also empties the taken pawn's
    // square, which may open a line that does not pass through from.
    if (fullTest || from == king || mv.m_nKind == kEnPassant || mv.m_nKind == kCastling) {
      attacked = e.is_check(opp);
    } else {
      // A result of -1 means king and from share no line, so leaving from cannot expose the king.
      const int d = tables().line[king][from];
      attacked = d >= 0 && ray_attacks(opp, king, d);
    }
    // Depth 1 counts the move itself, since a call with depth 0 would return 0.
    if (!attacked) total += depth == 1 ? 1 : perft(e, depth - 1, opp);
    e.undo_move(MChess::m_pan, mv, depth);
    ENGINE_CHECK(guard.unchanged());
  }
  return total;
}

// side is the side to move. Reads the shared board and e's flags, and reports the first rule
// broken.
bool check_reachable(MChess& e, int side, std::string* error) {
  const int bottom = e.m_nBottomColor;
  // Looks squares up by rank and file, so the rules below hold for either orientation.
  auto at = [&](int r, int f) -> const MStone& {
    int y, x;
    to_board(bottom, r, f, &y, &x);
    return MChess::m_pan[y][x];
  };
  int kings[2] = {0, 0}, kingRank[2] = {0, 0}, kingFile[2] = {0, 0};
  for (int r = 1; r <= 8; ++r) {
    for (int f = 0; f < 8; ++f) {
      const MStone& s = at(r, f);
      const int t = s.m_nType;
      if (t == kEmpty && s.m_nColor == kEmpty) continue;
      // Type and colour must agree; an empty type with a piece's colour, or the reverse, is
      // refused as well.
      if (!is_piece(t) || s.m_nColor != colour_of(t))
        return fail(error, "the board holds a square that is not a piece");
      if (kind_of(t) == kPawn && (r == 1 || r == 8))
        return fail(error, "a pawn stands on rank " + std::to_string(r) + ", where no pawn can be");
      if (kind_of(t) == kKing) {
        const int c = colour_of(t) / kBlack;
        ++kings[c];
        kingRank[c] = r;
        kingFile[c] = f;
      }
    }
  }
  // Tested before the distance below, which needs both kings to have been found.
  if (kings[0] != 1 || kings[1] != 1) return fail(error, "the position needs exactly one king per side");
  // Kings on e1 and f2 differ by 1 and 1 and are refused; e1 and e3 differ by 2 ranks and pass.
  if (std::abs(kingRank[0] - kingRank[1]) <= 1 && std::abs(kingFile[0] - kingFile[1]) <= 1)
    return fail(error, "the kings stand next to each other");
  // Asks whether side could take the other king at once, which would mean the last move left it in
  // check.
  if (mchess_detail::attacks_king(e, side))
    return fail(error, std::string("the side not to move (") + (side == kWhite ? "black" : "white") + ") is in check");

  // The rights as the FEN wrote them: the king's flag and one rook's flag
  // clear, the rook's flag by the board's orientation.
  const unsigned char* fl = e.m_bCastle;
  const bool whiteBottom = bottom == kWhite;
  struct Right {
    char letter;
    int colour, rank, rookFile;
    bool held;
  };
  const Right rights[] = {
      {'K', kWhite, 1, 7, !fl[0] && !fl[whiteBottom ? 2 : 1]},
      {'Q', kWhite, 1, 0, !fl[0] && !fl[whiteBottom ? 1 : 2]},
      {'k', kBlack, 8, 7, !fl[3] && !fl[whiteBottom ? 5 : 4]},
      {'q', kBlack, 8, 0, !fl[3] && !fl[whiteBottom ? 4 : 5]},
  };
  for (const Right& r : rights) {
    if (!r.held) continue;
    // File 4 is the e-file, so 'K' needs a white king on e1 and a white rook on h1.
    if (at(r.rank, 4).m_nType != r.colour + kKing || at(r.rank, r.rookFile).m_nType != r.colour + kRook)
      return fail(error, std::string("castling right ") + r.letter + " needs the " +
                             (r.colour == kWhite ? "white" : "black") + " king on e" + std::to_string(r.rank) +
                             " and a rook on " + (r.rookFile ? "h" : "a") + std::to_string(r.rank));
  }

  if (e.m_nPassX != -1 || e.m_nPassY != -1) {
    // The pawn of the side not to move has just passed the square in a
    // two-square advance: the square and the pawn's start are empty, the
    // pawn stands beyond.
    const std::string name = square_name(e, e.m_nPassY, e.m_nPassX);
    // Also catches the case where just one of the two coordinates is -1.
    if (name[0] == '?') return fail(error, "the en-passant square is off the board");
    const int file = name[0] - 'a', rank = name[1] - '0';
    // dir points from the passed square to the pawn. With white to move and e6 given, a black pawn
    // must be on e5, with e6 and e7 empty.
    const int passRank = side == kWhite ? 6 : 3, dir = side == kWhite ? -1 : 1;
    if (rank != passRank)
      return fail(error, "en-passant square " + name + " must be on rank " + std::to_string(passRank) + " with " +
                             (side == kWhite ? "white" : "black") + " to move");
    if (at(rank + dir, file).m_nType != other_colour(side) + kPawn || at(rank, file).m_nType != kEmpty ||
        at(rank - dir, file).m_nType != kEmpty)
      return fail(error, "en-passant square " + name + " has no pawn that has just passed it");
  }
  return true;
}

// Writes the legal moves to out in generation order and returns their number. out needs room for
// every move that may be generated; legal_move_count passes 256, the size of the list here.
int legal_moves(MChess& e, int color, MMove* out) {
  MMove list[256];
  const int n = e.find_allmove(list, 0, color);
  e.s_passrcast(0);
  int legal = 0;
  for (int i = 0; i < n; ++i) {
    e.do_move(MChess::m_pan, list[i], true);
    // Tested after the move, when the other colour must not attack the mover's king.
    if (!e.is_check(other_colour(color))) out[legal++] = list[i];
    e.undo_move(MChess::m_pan, list[i], 0);
  }
  return legal;
}

int legal_move_count(MChess& e, int color) {
  MMove list[256];
  return legal_moves(e, color, list);
}

// Puts the side to move at the top of the board. That side is known only after parsing, so the
// text is loaded twice: once to learn it, once with the other colour at the bottom.
bool load_fen_computer_to_move(MChess& e, const std::string& fen, std::string* error) {
  MChess probe;
  MStone pan[8][8], dpan[8][8];
  // load_fen writes the boards that e shares with probe, so they are kept here and put back after
  // the first load.
  std::memcpy(pan, MChess::m_pan, sizeof pan);
  std::memcpy(dpan, MChess::m_dpan, sizeof dpan);
  int side = 0;
  const bool ok = load_fen(probe, fen, kWhite, &side, error);
  std::memcpy(MChess::m_pan, pan, sizeof pan);
  std::memcpy(MChess::m_dpan, dpan, sizeof dpan);
  if (!ok) return false;
  return load_fen(e, fen, other_colour(side), nullptr, error);
}
