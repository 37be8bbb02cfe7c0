#pragma once
// Invariant checks of the engine, on in debug and sanitizer builds
// (VELLUMOR_ENGINE_CHECKS), compiled out of release builds where the search
// must not pay for them.
#include <cstring>

#include "engine/mchess.h"

#ifndef VELLUMOR_ENGINE_CHECKS
#define VELLUMOR_ENGINE_CHECKS 0
#endif

[[noreturn]] void engine_check_failed(const char* what, const char* file, int line);

#if VELLUMOR_ENGINE_CHECKS
#define ENGINE_CHECK(cond) ((cond) ? void(0) : engine_check_failed(#cond, __FILE__, __LINE__))
#else
#define ENGINE_CHECK(cond) ((void)0)
#endif

namespace mchess_detail {

// Exactly one king of each colour on the board: the check test and the
// search both look for "the" king of a colour.
bool one_king_each(const MStone board[8][8]);

// What a make followed by its unmake must give back: the board, the
// en-passant square and the castling flags. Empty in release builds.
class UnmakeGuard {
public:
#if VELLUMOR_ENGINE_CHECKS
  UnmakeGuard(const MChess& e, const MStone board[8][8])
      : e_(e), board_(board), passX_(e.m_nPassX), passY_(e.m_nPassY) {
    std::memcpy(before_, board, sizeof before_);
    std::memcpy(castle_, e.m_bCastle, sizeof castle_);
  }
  bool unchanged() const {
    return std::memcmp(before_, board_, sizeof before_) == 0 && passX_ == e_.m_nPassX && passY_ == e_.m_nPassY &&
           std::memcmp(castle_, e_.m_bCastle, sizeof castle_) == 0;
  }

private:
  const MChess& e_;
  const MStone (*board_)[8];
  MStone before_[8][8];
  int passX_, passY_;
  unsigned char castle_[6];
#else
  UnmakeGuard(const MChess&, const MStone[8][8]) {}
  bool unchanged() const { return true; }
#endif
};

}  // namespace mchess_detail
