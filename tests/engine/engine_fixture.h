/*
 * Turns hand-drawn positions into engine state, and turns boards, state and moves back into text
 * that tests can compare. set_board reads eight strings through code_of and fills both boards
 * along with the engine's fields; Snapshot later reads those boards through board_text. The boards
 * are static members of MChess, so a position stays in place until the next one is set.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/mchess.h"

// Rows from the top (row 0) down: K Q R B N P white, k q r b n p black, '.' empty.
struct Rows {
  const char* r[8];
};

inline int code_of(char c) {
  static const char kLetters[] = "KQRBNPkqrbnp";
  const char* p = std::strchr(kLetters, c);
  // The index is the piece type, 0 to 5 white and 6 to 11 black, so 'n' gives 10.
  return (c && p) ? static_cast<int>(p - kLetters) : 12;
}

// A position on both boards; castling no longer possible, no en-passant square,
// no captures yet, empty report.
inline void set_board(MChess& e, int bottom, const Rows& rows) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int t = code_of(rows.r[y][x]);
      MChess::m_pan[y][x].set(t, t == 12 ? 12 : (t < 6 ? 0 : 6));
    }
  }
  std::memcpy(MChess::m_dpan, MChess::m_pan, sizeof MChess::m_pan);
  e.m_nBottomColor = bottom;
  e.m_nTopColor = 6 - bottom;
  // A flag of 1 means castling is lost; tests that want castling clear the flags after this call.
  std::memset(e.m_bCastle, 1, sizeof e.m_bCastle);
  e.m_nPassX = e.m_nPassY = -1;
  e.m_nLastToX = e.m_nLastToY = e.m_nLastFromX = e.m_nLastFromY = -1;
  e.m_nTopCatch = e.m_nBottomCatch = 0;
  e.m_nCatchType = 12;
  e.m_bCatch = e.m_bPassCatch = e.m_bCastling = e.m_bPromotion = 0;
  e.m_bCheck = e.m_bCheckMate = e.m_bStaleMate = e.m_bDraw = 0;
}

inline std::string board_text(const MStone b[8][8]) {
  static const char kLetters[] = "KQRBNPkqrbnp";
  std::string s;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int t = b[y][x].m_nType;
      s += t <= 11 ? kLetters[t] : (t == 12 ? '.' : '?');
      // '!' marks a colour that disagrees with the type, so comparing two texts also catches a
      // wrong colour.
      if (t <= 11 && b[y][x].m_nColor != (t < 6 ? 0 : 6)) s += '!';
      if (t == 12 && b[y][x].m_nColor != 12) s += '!';
    }
    s += '\n';
  }
  return s;
}

// The whole state a make/unmake pair must give back.
struct Snapshot {
  std::string pan, dpan;
  int passX, passY;
  unsigned char castle[6];

  static Snapshot of(const MChess& e) {
    Snapshot s{board_text(MChess::m_pan), board_text(MChess::m_dpan), e.m_nPassX, e.m_nPassY, {}};
    std::memcpy(s.castle, e.m_bCastle, 6);
    return s;
  }
  bool operator==(const Snapshot& o) const {
    return pan == o.pan && dpan == o.dpan && passX == o.passX && passY == o.passY &&
           std::memcmp(castle, o.castle, 6) == 0;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
  os << "\n" << s.pan << "pass " << s.passX << "," << s.passY << " castle ";
  // Without the cast the flags would print as control characters instead of 0 and 1.
  for (unsigned char c : s.castle) os << int(c);
  return os;
}

inline std::string move_str(const MMove& m) {
  std::string s = "(";
  s += std::to_string(m.m_nFromY);
  s += ',';
  s += std::to_string(m.m_nFromX);
  s += ")->(";
  s += std::to_string(m.m_nToY);
  s += ',';
  s += std::to_string(m.m_nToX);
  s += ")k";
  s += std::to_string(m.m_nKind);
  return s;
}
