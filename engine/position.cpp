#include "engine/position.h"

#include "engine/movegen.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace {
int piece_code(char c) {
  switch (c) {
    case 'K': return 0;
    case 'Q': return 1;
    case 'R': return 2;
    case 'B': return 3;
    case 'N': return 4;
    case 'P': return 5;
    case 'k': return 6;
    case 'q': return 7;
    case 'r': return 8;
    case 'b': return 9;
    case 'n': return 10;
    case 'p': return 11;
    default: return -1;
  }
}

// Board square of (rank 1..8, file 0..7) for the orientation.
void to_board(int bottom, int rank, int file, int* y, int* x) {
  if (bottom == 0) {
    *y = 8 - rank;
    *x = file;
  } else {
    *y = rank - 1;
    *x = 7 - file;
  }
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

bool load_fen(MChess& e, const std::string& fen, int bottomColor, int* sideToMove, std::string* error) {
  if (bottomColor != 0 && bottomColor != 6) return fail(error, "bottom colour must be white or black");
  std::istringstream in(fen);
  std::string placement, active, castling = "-", passant = "-";
  if (!(in >> placement >> active)) return fail(error, "FEN needs at least the placement and the side to move");
  in >> castling >> passant;  // optional; the move counters are not used

  MStone board[8][8];
  for (auto& row : board)
    for (auto& s : row) s.set(12, 12);
  int rank = 8, file = 0, kings[2] = {0, 0}, pieces[2] = {0, 0};
  for (char c : placement) {
    if (c == '/') {
      if (file != 8) return fail(error, "FEN rank " + std::to_string(rank) + " does not have 8 squares");
      if (--rank < 1) return fail(error, "FEN has more than 8 ranks");
      file = 0;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
      if (file > 8) return fail(error, "FEN rank " + std::to_string(rank) + " has more than 8 squares");
    } else {
      const int code = piece_code(c);
      if (code < 0) return fail(error, std::string("FEN has an unknown piece letter '") + c + "'");
      if (file > 7) return fail(error, "FEN rank " + std::to_string(rank) + " has more than 8 squares");
      int y, x;
      to_board(bottomColor, rank, file, &y, &x);
      const int color = code < 6 ? 0 : 6;
      board[y][x].set(code, color);
      if (code % 6 == 0) ++kings[color / 6];
      ++pieces[color / 6];
      ++file;
    }
  }
  if (rank != 1 || file != 8) return fail(error, "FEN placement does not have 8 ranks of 8 squares");
  if (kings[0] != 1 || kings[1] != 1) return fail(error, "the position needs exactly one king per side");
  // The engine's move lists are sized for real games.
  if (pieces[0] > 16 || pieces[1] > 16) return fail(error, "the position has more than 16 pieces of one colour");

  int side;
  if (active == "w")
    side = 0;
  else if (active == "b")
    side = 6;
  else
    return fail(error, "FEN side to move must be 'w' or 'b'");

  unsigned char flags[6] = {1, 1, 1, 1, 1, 1};
  if (castling != "-") {
    for (char c : castling) {
      const bool whiteBottom = bottomColor == 0;
      switch (c) {
        case 'K': flags[0] = 0; flags[whiteBottom ? 2 : 1] = 0; break;
        case 'Q': flags[0] = 0; flags[whiteBottom ? 1 : 2] = 0; break;
        case 'k': flags[3] = 0; flags[whiteBottom ? 5 : 4] = 0; break;
        case 'q': flags[3] = 0; flags[whiteBottom ? 4 : 5] = 0; break;
        default: return fail(error, "FEN castling field must be '-' or letters of KQkq");
      }
    }
  }

  int passX = -1, passY = -1;
  if (passant != "-") {
    if (passant.size() != 2 || passant[0] < 'a' || passant[0] > 'h' || passant[1] < '1' || passant[1] > '8')
      return fail(error, "FEN en-passant field must be '-' or a square");
    to_board(bottomColor, passant[1] - '0', passant[0] - 'a', &passY, &passX);
  }

  std::memcpy(MChess::m_pan, board, sizeof board);
  std::memcpy(MChess::m_dpan, board, sizeof board);
  e.m_nBottomColor = bottomColor;
  e.m_nTopColor = 6 - bottomColor;
  std::memcpy(e.m_bCastle, flags, sizeof flags);
  e.m_nPassX = passX;
  e.m_nPassY = passY;
  e.m_nLastToX = e.m_nLastToY = e.m_nLastFromX = e.m_nLastFromY = -1;
  e.m_nCatchType = 12;
  e.m_bCatch = e.m_bPassCatch = e.m_bCastling = e.m_bPromotion = 0;
  e.m_bCheck = e.m_bCheckMate = e.m_bStaleMate = e.m_bDraw = 0;
  const int bottomPieces = pieces[bottomColor / 6], topPieces = pieces[(6 - bottomColor) / 6];
  e.m_nTopCatch = bottomPieces < 16 ? 16 - bottomPieces : 0;
  e.m_nBottomCatch = topPieces < 16 ? 16 - topPieces : 0;
  if (sideToMove) *sideToMove = side;
  return true;
}

std::string square_name(const MChess& e, int y, int x) {
  std::string s(2, '?');
  if (y < 0 || y > 7 || x < 0 || x > 7) return s;
  if (e.m_nBottomColor == 6) {
    s[0] = static_cast<char>('a' + 7 - x);
    s[1] = static_cast<char>('1' + y);
  } else {
    s[0] = static_cast<char>('a' + x);
    s[1] = static_cast<char>('8' - y);
  }
  return s;
}

std::string move_text(const MChess& e, const MMove& m) {
  return square_name(e, m.m_nFromY, m.m_nFromX) + square_name(e, m.m_nToY, m.m_nToX);
}

std::string to_fen(const MChess& e, int sideToMove) {
  static const char kLetters[] = "KQRBNPkqrbnp";
  const int bottom = e.m_nBottomColor;
  std::string out;
  for (int rank = 8; rank >= 1; --rank) {
    int run = 0;
    for (int file = 0; file < 8; ++file) {
      int y, x;
      to_board(bottom, rank, file, &y, &x);
      const int t = MChess::m_pan[y][x].m_nType;
      if (t > 11) {
        ++run;
        continue;
      }
      if (run) out += static_cast<char>('0' + run);
      run = 0;
      out += kLetters[t];
    }
    if (run) out += static_cast<char>('0' + run);
    if (rank > 1) out += '/';
  }
  out += sideToMove == 6 ? " b " : " w ";
  const unsigned char* f = e.m_bCastle;
  const bool whiteBottom = bottom == 0;
  std::string c;
  if (!f[0] && !f[whiteBottom ? 2 : 1]) c += 'K';
  if (!f[0] && !f[whiteBottom ? 1 : 2]) c += 'Q';
  if (!f[3] && !f[whiteBottom ? 5 : 4]) c += 'k';
  if (!f[3] && !f[whiteBottom ? 4 : 5]) c += 'q';
  out += c.empty() ? "-" : c;
  out += ' ';
  out += e.m_nPassX >= 0 ? square_name(e, e.m_nPassY, e.m_nPassX) : "-";
  out += " 0 1";
  return out;
}

std::uint64_t perft(MChess& e, int depth, int color) {
  if (depth < 1 || depth > 7) return 0;
  using namespace mchess_detail;
  MMove* list = e.m_plyMoves[depth];
  const int n = e.find_allmove(list, 0, color);
  e.m_plyCount[depth] = n;
  e.s_passrcast(depth);
  // Not in check before the move, a move of another piece can only expose the
  // king along the line through the square it leaves: same answer as the
  // full test, at a fraction of the cost.
  int king = -1, kings = 0;
  for (int sq = 0; sq < 64; ++sq)
    if ((&MChess::m_pan[0][0])[sq].m_nType == color) king = sq, ++kings;
  const bool fullTest = kings != 1 || e.is_check(6 - color);
  std::uint64_t total = 0;
  for (int i = 0; i < n; ++i) {
    const MMove mv = list[i];
    const int from = mv.m_nFromY * 8 + mv.m_nFromX;
    e.do_move(MChess::m_pan, mv, true);
    bool attacked;
    if (fullTest || from == king || mv.m_nKind >= 13) {
      attacked = e.is_check(6 - color);
    } else {
      const int d = tables().line[king][from];
      attacked = d >= 0 && ray_attacks(6 - color, king, d);
    }
    if (!attacked) total += depth == 1 ? 1 : perft(e, depth - 1, 6 - color);
    e.undo_move(MChess::m_pan, mv, depth);
  }
  return total;
}

bool load_fen_computer_to_move(MChess& e, const std::string& fen, std::string* error) {
  MChess probe;
  MStone pan[8][8], dpan[8][8];
  std::memcpy(pan, MChess::m_pan, sizeof pan);
  std::memcpy(dpan, MChess::m_dpan, sizeof dpan);
  int side = 0;
  const bool ok = load_fen(probe, fen, 0, &side, error);
  std::memcpy(MChess::m_pan, pan, sizeof pan);
  std::memcpy(MChess::m_dpan, dpan, sizeof dpan);
  if (!ok) return false;
  return load_fen(e, fen, 6 - side, nullptr, error);
}
