// The computer's search: black nodes maximise, white nodes minimise, scores
// accumulate along the line; leaves are scored in leaf.cpp.
#include <cstring>

#include "engine/bookkeeping.h"
#include "engine/checks.h"
#include "engine/eval_terms.h"
#include "engine/generator.h"
#include "engine/leaf.h"
#include "engine/make_move.h"
#include "engine/mchess.h"
#include "engine/occupancy.h"
#include "engine/search_memory.h"

using namespace mchess_detail;

namespace {

// Collects a node's moves already in the order a stable sort by kind gives:
// captures (sorted among themselves, usually few), then quiet moves, then en
// passant and castling.
struct SortedSink {
  MMove* captures = nullptr;
  int nCaptures = 0;
  MMove quiet[256];
  int nQuiet = 0;
  MMove special[16];
  int nSpecial = 0;

  static void fill(MMove& m, int from, int to, int kind) {
    m.m_nFromX = from & 7;
    m.m_nFromY = from >> 3;
    m.m_nToX = to & 7;
    m.m_nToY = to >> 3;
    m.m_nKind = kind;
  }
  int size() const { return nCaptures + nQuiet + nSpecial; }
  // Unchecked: for callers that know the list has room.
  void add_quiet(int from, int to) { fill(quiet[nQuiet++], from, to, kQuiet); }
  void add_capture(int from, int to, int kind) {
    int j = nCaptures++;
    while (j > 0 && captures[j - 1].m_nKind > kind) {
      captures[j] = captures[j - 1];
      --j;
    }
    fill(captures[j], from, to, kind);
  }
  void emit(int from, int to, int kind) {
    if (size() >= 256) return;
    if (is_piece(kind)) {
      add_capture(from, to, kind);
    } else if (kind == kQuiet) {
      add_quiet(from, to);
    } else if (nSpecial < 16) {
      MMove m;
      fill(m, from, to, kind);
      int j = nSpecial++;
      while (j > 0 && special[j - 1].m_nKind > kind) {
        special[j] = special[j - 1];
        --j;
      }
      special[j] = m;
    }
  }
  int finish() {
    MMove* out = captures + nCaptures;
    std::memcpy(out, quiet, sizeof(MMove) * nQuiet);
    std::memcpy(out + nQuiet, special, sizeof(MMove) * nSpecial);
    return size();
  }
};

// Every move of a side, sorted, in one go: only for lists that might not fit
// (more than 256 moves), where the generation order decides what is kept.
int generate_all(MChess& e, MMove* list, int color) {
  const MStone* b = &MChess::m_pan[0][0];
  SortedSink sink;
  sink.captures = list;
  for (std::uint64_t pieces = g_occ[color]; pieces; pieces &= pieces - 1) gen_piece(e, b, lowest(pieces), sink);
  return sink.finish();
}

// A node's moves in their sorted order, produced a part at a time: all the
// captures (sorted by kind), then each piece's quiet moves in turn, then en
// passant and castling. Most nodes end on an early move and never produce
// the rest.
class StagedMoves {
public:
  StagedMoves(MChess& e, MMove* list, int* count, int color)
      : e_(e), b_(&MChess::m_pan[0][0]), list_(list), count_(count), color_(color) {
    own_ = g_occ[color];
    enemy_ = g_occ[other_colour(color)];
    occupied_ = own_ | enemy_;
    quietLeft_ = own_;
    if (might_overflow()) {
      n_ = generate_all(e, list, color);
      stage_ = kDone;
    } else {
      captures();
    }
    *count_ = n_;
  }
  int size() const { return n_; }
  // Were the moves all listed at once (a side with very many)?
  bool listed_all() const { return stage_ == kDone; }
  // For a caller that walks the quiet moves itself: en passant and castling
  // after what is listed.
  void add_specials() {
    specials();
    stage_ = kDone;
    *count_ = n_;
  }
  // Produces at least one more move; false when there are none left.
  bool more() {
    const int before = n_;
    while (n_ == before && stage_ != kDone) {
      if (stage_ == kQuietStage) {
        if (!quietLeft_) {
          stage_ = kSpecialStage;
          continue;
        }
        const int sq = lowest(quietLeft_);
        quietLeft_ &= quietLeft_ - 1;
        const int t = b_[sq].m_nType;
        if (is_piece(t)) quiet_of(sq, kind_of(t));
      } else {
        specials();
        stage_ = kDone;
      }
    }
    *count_ = n_;
    return n_ > before;
  }

private:
  enum Stage { kQuietStage, kSpecialStage, kDone };
  // The most moves one piece can have, by kind: the queen's 27, the king's
  // eight steps and two castlings, a pawn's two advances and two captures.
  static constexpr int kMostMoves[6] = {10, 27, 14, 13, 8, 4};

  void add(int from, int to, int kind) {
    MMove& m = list_[n_++];
    m.m_nFromX = from & 7;
    m.m_nFromY = from >> 3;
    m.m_nToX = to & 7;
    m.m_nToY = to >> 3;
    m.m_nKind = kind;
  }
  // Could the side have more than 256 moves? Sixteen pieces, two of them
  // queens, make at most 246 (a king and thirteen rooks besides).
  bool might_overflow() const {
    const std::uint64_t queens = g_pieces[color_ + kQueen], beyondFirst = queens & (queens - 1);
    if (!(beyondFirst & (beyondFirst - 1)) && squares_in(own_) <= 16) return false;
    int most = 0;
    for (int k = kKing; k <= kPawn; ++k) most += kMostMoves[k] * squares_in(g_pieces[color_ + k]);
    return most > 256;
  }
  // Every capture, from the sets: each is put where the walk over our pieces
  // (by square, then each piece's moves in their order) followed by a stable
  // sort by the piece taken would put it.
  void captures() {
    const Tables& T = tables();
    std::uint32_t order[256];
    auto put = [&](int from, int to, int walked) {
      const int kind = b_[to].m_nType;
      const std::uint32_t o = static_cast<std::uint32_t>(kind << 10 | from << 4 | walked);
      int j = n_++;
      while (j > 0 && order[j - 1] > o) {
        list_[j] = list_[j - 1];
        order[j] = order[j - 1];
        --j;
      }
      MMove& m = list_[j];
      m.m_nFromX = from & 7;
      m.m_nFromY = from >> 3;
      m.m_nToX = to & 7;
      m.m_nToY = to >> 3;
      m.m_nKind = kind;
      order[j] = o;
    };
    for (std::uint64_t p = g_pieces[color_ + kKing]; p; p &= p - 1)
      for (std::uint64_t m = T.kingMask[lowest(p)] & enemy_; m; m &= m - 1)
        put(lowest(p), lowest(m), T.stepOrder[lowest(p)][lowest(m)]);
    for (std::uint64_t p = g_pieces[color_ + kKnight]; p; p &= p - 1)
      for (std::uint64_t m = T.knightMask[lowest(p)] & enemy_; m; m &= m - 1)
        put(lowest(p), lowest(m), T.stepOrder[lowest(p)][lowest(m)]);
    if (const std::uint64_t pawns = g_pieces[color_ + kPawn]) {
      // Towards +x first, then -x; a pawn on its last row has no captures.
      const bool bottom = color_ == e_.m_nBottomColor;
      const std::uint64_t notLeft = ~0x0101010101010101ULL, notRight = ~0x8080808080808080ULL;
      const std::uint64_t right = bottom ? (pawns & notRight) >> 7 : (pawns & notRight) << 9;
      const std::uint64_t left = bottom ? (pawns & notLeft) >> 9 : (pawns & notLeft) << 7;
      for (std::uint64_t m = right & enemy_; m; m &= m - 1) put(lowest(m) + (bottom ? 7 : -9), lowest(m), 0);
      for (std::uint64_t m = left & enemy_; m; m &= m - 1) put(lowest(m) + (bottom ? 9 : -7), lowest(m), 1);
    }
    const std::uint64_t straight = g_pieces[color_ + kQueen] | g_pieces[color_ + kRook];
    const std::uint64_t diagonal = g_pieces[color_ + kQueen] | g_pieces[color_ + kBishop];
    for (std::uint64_t p = straight | diagonal; p; p &= p - 1) {
      const int from = lowest(p);
      const std::uint64_t lines = ((straight & bit(from)) ? T.rookLines[from] : 0) |
                                  ((diagonal & bit(from)) ? T.bishopLines[from] : 0);
      for (std::uint64_t m = lines & enemy_; m; m &= m - 1) {
        const int to = lowest(m), d = T.line[from][to];
        // Nothing between: the ray beyond the target holds every square
        // the ray holds past it.
        if (!((T.rayMask[from][d] ^ T.rayMask[to][d] ^ bit(to)) & occupied_)) put(from, to, d);
      }
    }
  }
  void quiet_of(int sq, int piece) {
    const Tables& T = tables();
    switch (piece) {
      case kKing:
        for (int i = 0; i < T.kingLen[sq]; ++i)
          if (!(occupied_ & bit(T.king[sq][i]))) add(sq, T.king[sq][i], kQuiet);
        break;
      case kKnight:
        for (int i = 0; i < T.knightLen[sq]; ++i)
          if (!(occupied_ & bit(T.knight[sq][i]))) add(sq, T.knight[sq][i], kQuiet);
        break;
      case kPawn: {
        const bool bottom = color_ == e_.m_nBottomColor;
        const int dy = bottom ? -8 : 8;
        const int y = row_of(sq);
        if (y == (bottom ? 0 : 7)) break;
        if (occupied_ & bit(sq + dy)) break;
        add(sq, sq + dy, kQuiet);
        if (y == (bottom ? 6 : 1) && !(occupied_ & bit(sq + 2 * dy))) add(sq, sq + 2 * dy, kQuiet);
        break;
      }
      default: {
        const int d0 = piece == kBishop ? kFirstDiagonal : 0, d1 = piece == kRook ? kFirstDiagonal : kRays;
        for (int d = d0; d < d1; ++d) {
          const std::int8_t* r = T.ray[sq][d];
          const int to = first_blocker(sq, d, occupied_);
          const int quiet = to < 0 ? T.rayLen[sq][d] : steps_before(sq, d, to);
          for (int i = 0; i < quiet; ++i) add(sq, r[i], kQuiet);
        }
        break;
      }
    }
  }
  // En passant (kind 13) sorts before castling (14).
  void specials() {
    const int px = e_.m_nPassX, py = e_.m_nPassY;
    for (std::uint64_t pieces = px == -1 ? 0 : own_; pieces; pieces &= pieces - 1) {
      const int sq = lowest(pieces);
      if (b_[sq].m_nType != color_ + kPawn) continue;
      const int y = row_of(sq), x = col_of(sq);
      const int f = y + (color_ == e_.m_nBottomColor ? -1 : 1);
      if (f < 0 || f > 7 || f != py) continue;
      for (int tx = x + 1; tx >= x - 1; tx -= 2) {
        if (tx < 0 || tx > 7 || tx != px) continue;
        if (!(enemy_ & bit(f * 8 + tx)) && (enemy_ & bit(y * 8 + tx))) add(sq, f * 8 + tx, kEnPassant);
      }
    }
    for (std::uint64_t pieces = own_; pieces; pieces &= pieces - 1)
      if (b_[lowest(pieces)].m_nType == color_ + kKing) castlings(lowest(pieces));
  }
  void castlings(int sq) {
    const int base = castle_base(color_);
    const unsigned char* f = e_.m_bCastle;
    if (f[base + kKingMoved]) return;
    const int x = col_of(sq);
    const MStone* row = b_ + row_of(sq) * 8;
    bool left = !f[base + kRook0Moved] && x >= 3;
    for (int i = 1; left && i < x; ++i) left = row[i].m_nColor == kEmpty;
    bool right = !f[base + kRook7Moved] && x <= 4;
    for (int i = x + 1; right && i <= 6; ++i) right = row[i].m_nColor == kEmpty;
    if (!left && !right) return;
    if (attacks_king_in_search(e_, other_colour(color_))) return;
    if (left) add(sq, sq - 2, kCastling);
    if (right) add(sq, sq + 2, kCastling);
  }

  MChess& e_;
  const MStone* b_;
  MMove* list_;
  int* count_;
  int color_;
  int n_ = 0;
  Stage stage_ = kQuietStage;
  std::uint64_t own_, enemy_, occupied_, quietLeft_;
};

// A node whose children are leaves, past its captures: the moves come in the
// order StagedMoves gives them, but the quiet ones are walked in place, not
// listed, and after the first child the replying side's best moves are found
// once: a child that one of them settles is counted, not played.
template <int Side>
class LeafParent {
public:
  LeafParent(MChess& e, int ply, int alpha, int beta, int score)
      : e_(e),
        ply_(ply),
        alpha_(alpha),
        beta_(beta),
        score_(score),
        catches_(e.m_nTopCatch + e.m_nBottomCatch),
        passX_(e.m_nPassX),
        passY_(e.m_nPassY) {}

  int run(StagedMoves& moves, const MMove* list) {
    for (int i = 0; i < moves.size(); ++i) {
      const MMove& mv = list[i];
      if (i == 0 && mv.m_nKind == kReply + kKing) return kBlackMoves ? 99992 + ply_ : -(99992 + ply_);
      const int from = mv.m_nFromY * 8 + mv.m_nFromX, to = mv.m_nToY * 8 + mv.m_nToX;
      if (child(from, to, mv.m_nKind, (&MChess::m_pan[0][0])[from].m_nType)) return result_;
    }
    if (quiet_moves()) return result_;
    const int before = moves.size();
    moves.add_specials();
    for (int i = before; i < moves.size(); ++i) {
      const MMove& mv = list[i];
      const int from = mv.m_nFromY * 8 + mv.m_nFromX, to = mv.m_nToY * 8 + mv.m_nToX;
      if (child(from, to, mv.m_nKind, (&MChess::m_pan[0][0])[from].m_nType)) return result_;
    }
    if (visited_ == 0) return score_;
    return kBlackMoves ? alpha_ : beta_;
  }

private:
  static constexpr bool kBlackMoves = Side == kBlack;
  static constexpr int kReply = other_colour(Side);

  // Each piece's quiet moves in the order StagedMoves lists them; true when
  // the node ends.
  bool quiet_moves() {
    const Tables& T = tables();
    const MStone* b = &MChess::m_pan[0][0];
    const std::uint64_t occupied = g_occ[kWhite] | g_occ[kBlack];
    const bool bottom = Side == e_.m_nBottomColor;
    for (std::uint64_t pieces = g_occ[Side]; pieces; pieces &= pieces - 1) {
      const int sq = lowest(pieces);
      const int t = b[sq].m_nType;
      if (!is_piece(t)) continue;
      switch (kind_of(t)) {
        case kKing: {
          // Between 9 and 23 captures a king's steps all score alike: where
          // every one of them settles its leaf, they are counted at once.
          const std::uint64_t quiet = T.kingMask[sq] & ~occupied;
          if (catches_ > 8 && catches_ < 24 &&
              ready_to_settle(sq, score_ + move_terms(e_, t, Side, sq, sq, kQuiet, catches_)) && !(quiet & spoil_)) {
#if VELLUMOR_ENGINE_CHECKS
            for (std::uint64_t m = quiet; m; m &= m - 1) {
              const std::uint64_t counted = MChess::s_nodeCount;
              ENGINE_CHECK(play(sq, lowest(m), kQuiet, t,
                               score_ + move_terms(e_, t, Side, sq, lowest(m), kQuiet, catches_)) == settled_value());
              MChess::s_nodeCount = counted;
            }
#endif
            MChess::s_nodeCount += squares_in(quiet);
            break;
          }
          for (int i = 0; i < T.kingLen[sq]; ++i)
            if (!(occupied & bit(T.king[sq][i])) && child(sq, T.king[sq][i], kQuiet, t)) return true;
          break;
        }
        case kKnight:
          for (int i = 0; i < T.knightLen[sq]; ++i)
            if (!(occupied & bit(T.knight[sq][i])) && child(sq, T.knight[sq][i], kQuiet, t)) return true;
          break;
        case kPawn: {
          const int dy = bottom ? -8 : 8;
          const int y = row_of(sq);
          if (y == (bottom ? 0 : 7) || (occupied & bit(sq + dy))) break;
          if (child(sq, sq + dy, kQuiet, t)) return true;
          if (y == (bottom ? 6 : 1) && !(occupied & bit(sq + 2 * dy)) && child(sq, sq + 2 * dy, kQuiet, t)) return true;
          break;
        }
        default: {
          const int piece = kind_of(t);
          const int d0 = piece == kBishop ? kFirstDiagonal : 0, d1 = piece == kRook ? kFirstDiagonal : kRays;
          // A queen's or rook's quiet moves all score alike.
          const int terms = move_terms(e_, t, Side, sq, sq, kQuiet, catches_);
          if (piece != kBishop && ready_to_settle(sq, score_ + terms)) {
            // Where every one of them settles its leaf, they are counted at once.
            std::uint64_t quiet = 0;
            for (int d = d0; d < d1; ++d) {
              const int stop = first_blocker(sq, d, occupied);
              quiet |= T.rayMask[sq][d] & ~(stop < 0 ? 0 : T.rayMask[stop][d] | bit(stop));
            }
            if (!(quiet & spoil_)) {
#if VELLUMOR_ENGINE_CHECKS
              for (std::uint64_t m = quiet; m; m &= m - 1) {
                const std::uint64_t counted = MChess::s_nodeCount;
                ENGINE_CHECK(play(sq, lowest(m), kQuiet, t, score_ + terms) == settled_value());
                MChess::s_nodeCount = counted;
              }
#endif
              MChess::s_nodeCount += squares_in(quiet);
              break;
            }
          }
          for (int d = d0; d < d1; ++d) {
            const std::int8_t* r = T.ray[sq][d];
            const int stop = first_blocker(sq, d, occupied);
            const int quiet = stop < 0 ? T.rayLen[sq][d] : steps_before(sq, d, stop);
            for (int i = 0; i < quiet;) {
              if (piece == kBishop) {
                if (child(sq, r[i], kQuiet, t)) return true;
                ++i;
                continue;
              }
              // A run of squares that settle as the last one did, leaving the
              // window as it is: counted at once.
              const int run = settled_run(sq, r + i, quiet - i, score_ + terms);
              if (run) {
                MChess::s_nodeCount += run;
                i += run;
                continue;
              }
              if (child(sq, r[i], kQuiet, t, score_ + terms)) return true;
              ++i;
            }
          }
          break;
        }
      }
    }
    return false;
  }

  // The value of a leaf that a surviving reply settles.
  int settled_value() const { return kReply == kBlack ? 99992 + (ply_ - 1) : -(99992 + (ply_ - 1)); }
  // Would a settled child leave the window as it is?
  bool settling_keeps_window() const {
    const int settled = settled_value();
    return !(kBlackMoves ? settled >= beta_ || settled > alpha_ : settled <= alpha_ || settled < beta_);
  }
  // The leaf's need for a child scoring childScore, as leaf_node reckons it.
  int need_of(int childScore) const { return kReply == kBlack ? beta_ - childScore : childScore - alpha_; }
  // Makes the spoilers ready for moves from `from` with that need; moves of
  // one piece often share it. The replies found for a need stay found: only
  // a new need can ask for more.
  void ready_spoilers(int from, int need) {
    if (need == need_ && from == spoiledFrom_) return;
    if (need != need_ || spoiledFrom_ < 0) replies_.prepare(e_, kReply, need);
    spoil_ = replies_.spoilers(from, need);
    need_ = need;
    spoiledFrom_ = from;
  }
  // Would a settled child leave the window as it is? Then the spoilers for
  // moves from `from` scoring childScore are made ready.
  bool ready_to_settle(int from, int childScore) {
    if (visited_ == 0 || !settling_keeps_window()) return false;
    ready_spoilers(from, need_of(childScore));
    return true;
  }
  // How many of the moves from `from` to the squares `to` in turn, all
  // scoring childScore, settle their leaves without changing the window;
  // only once the spoilers for that need are at hand.
  int settled_run(int from, const std::int8_t* to, int n, int childScore) const {
    if (visited_ == 0 || from != spoiledFrom_ || need_ != need_of(childScore) || !settling_keeps_window()) return 0;
    int i = 0;
    while (i < n && !(spoil_ & bit(to[i]))) ++i;
#if VELLUMOR_ENGINE_CHECKS
    const int settled = settled_value();
    for (int j = 0; j < i; ++j) {
      const std::uint64_t counted = MChess::s_nodeCount;
      ENGINE_CHECK(const_cast<LeafParent*>(this)->play(from, to[j], kQuiet, (&MChess::m_pan[0][0])[from].m_nType,
                       childScore) == settled);
      MChess::s_nodeCount = counted;
    }
#endif
    return i;
  }

  // One child: true when it ends the node, with result_ set.
  bool child(int from, int to, int kind, int t) {
    const int terms = move_terms(e_, t, Side, from, to, kind, catches_);
    return child(from, to, kind, t, kBlackMoves ? score_ + kValue[kind] + terms : score_ + terms - kValue[kind]);
  }
  bool child(int from, int to, int kind, int t, int childScore) {
    int f;
    if (visited_++ == 0 || kind == kEnPassant || kind == kCastling) {
      f = play(from, to, kind, t, childScore);
    } else {
      ready_spoilers(from, need_of(childScore));
      if (!(spoil_ & bit(to))) {
        ++MChess::s_nodeCount;
        f = kReply == kBlack ? 99992 + (ply_ - 1) : -(99992 + (ply_ - 1));
#if VELLUMOR_ENGINE_CHECKS
        const std::uint64_t counted = MChess::s_nodeCount;
        ENGINE_CHECK(play(from, to, kind, t, childScore) == f);
        MChess::s_nodeCount = counted;
#endif
      } else {
        f = play(from, to, kind, t, childScore);
      }
    }
    if constexpr (kBlackMoves) {
      if (f >= beta_) {
        result_ = 99992 + ply_;
        return true;
      }
      if (f > alpha_) alpha_ = f;
    } else {
      if (f <= alpha_) {
        result_ = -(99992 + ply_);
        return true;
      }
      if (f < beta_) beta_ = f;
    }
    return false;
  }

  // The leaf reads the board, the sets and the en-passant square, never the
  // castling flags: those stay as they are.
  int play(int from, int to, int kind, int t, int childScore) {
    ++MChess::s_nodeCount;
    const MMove mv(from >> 3, from & 7, to >> 3, to & 7, kind);
    // leaf_node's first shortcut reads only the sets: where it applies, the
    // board need not change.
    constexpr bool kBlackReplies = kReply == kBlack;
    const int need = kBlackReplies ? beta_ - childScore : childScore - alpha_;
    const int low = kBlackReplies ? alpha_ - childScore : childScore - beta_;
    if (need > low && kind != kEnPassant && kind != kCastling &&
        (kind_of(t) != kPawn || (to - from != 16 && from - to != 16))) {
      // The squares as the move leaves them.
      const bool bottom = kReply == e_.m_nBottomColor;
      const std::uint64_t pawns = g_pieces[kReply + kPawn] & ~bit(to);
      if ((pawns & before_last_row(bottom)
                  ? leaf_upper_bound(bottom, pawns, g_occ[kReply] & ~bit(to), g_occ[Side] ^ bit(from) ^ bit(to))
                  : 215) <= low) {
        occ_toggle_move(from, to, kind, Side, t);
        e_.m_nPassX = e_.m_nPassY = -1;
        const int v = attacks_king_in_search(e_, kReply) ? (kBlackReplies ? 99992 + (ply_ - 1) : -(99992 + (ply_ - 1)))
                      : !has_any_move(e_, kReply)        ? childScore
                      : kBlackReplies                    ? alpha_
                                                         : beta_;
        occ_toggle_move(from, to, kind, Side, t);
        e_.m_nPassX = passX_;
        e_.m_nPassY = passY_;
#if VELLUMOR_ENGINE_CHECKS
        make_move(MChess::m_pan, mv);
        e_.m_nPassX = e_.m_nPassY = -1;
        occ_toggle_move(from, to, kind, Side, t);
        ENGINE_CHECK(leaf_node(e_, kReply, ply_ - 1, alpha_, beta_, childScore) == v);
        unmake_move(MChess::m_pan, mv);
        e_.m_nPassX = passX_;
        e_.m_nPassY = passY_;
        occ_toggle_move(from, to, kind, Side, t);
#endif
        return v;
      }
    }
    // A king is never taken on the board: the capture ends the node above.
    ENGINE_CHECK(!is_piece(kind) || kind_of(kind) != kKing);
    const UnmakeGuard guard(e_, MChess::m_pan);
    make_move(MChess::m_pan, mv);
    e_.m_nPassX = e_.m_nPassY = -1;
    if (kind_of(t) == kPawn && (to - from == 16 || from - to == 16)) {
      e_.m_nPassX = from & 7;
      e_.m_nPassY = (from + to) >> 4;
    }
    occ_toggle_move(from, to, kind, Side, t);
    const int v = leaf_node(e_, kReply, ply_ - 1, alpha_, beta_, childScore);
    unmake_move(MChess::m_pan, mv);
    e_.m_nPassX = passX_;
    e_.m_nPassY = passY_;
    occ_toggle_move(from, to, kind, Side, t);
    ENGINE_CHECK(guard.unchanged());
    ENGINE_CHECK(occ_matches_board());
    return v;
  }

  MChess& e_;
  const int ply_;
  int alpha_, beta_;
  const int score_, catches_, passX_, passY_;
  int visited_ = 0;
  int result_ = 0;
  SiblingReplies replies_;
  // The spoilers last asked for, and for what.
  std::uint64_t spoil_ = 0;
  int need_ = 0, spoiledFrom_ = -1;
};

// What the search has found below nodes two plies or more above the leaves,
// during one computer move: 4,096 entries of 96 bytes, allocated at the
// first search. (Nodes nearer the leaves cost about what a look-up does.)
MemoryTable<SubtreeEntry, 12> g_subtrees;
std::uint64_t g_answered = 0;

template <int Side>
int search_node(MChess& e, int ply, int alpha, int beta, int score);

template <int Side>
int node(MChess& e, int ply, int alpha, int beta, int score) {
  if (ply - e.m_nLeafPly < 2) return search_node<Side>(e, ply, alpha, beta, score);
  const std::uint64_t hash = NodeKey::hash(e, ply, alpha, beta, score);
  SubtreeEntry* kept = g_subtrees.slot(hash);
  if (g_subtrees.holds(*kept, hash, e, Side, ply, alpha, beta, score)) {
    const int value = kept->value;
    const std::uint64_t nodes = kept->nodes;
#if VELLUMOR_ENGINE_CHECKS
    const std::uint64_t counted = MChess::s_nodeCount;
    ENGINE_CHECK(search_node<Side>(e, ply, alpha, beta, score) == value);
    ENGINE_CHECK(MChess::s_nodeCount - counted == nodes);
    MChess::s_nodeCount = counted;
#endif
    MChess::s_nodeCount += nodes;
    ++g_answered;
    return value;
  }
  const std::uint64_t before = MChess::s_nodeCount;
  const int value = search_node<Side>(e, ply, alpha, beta, score);
  // The search below may have taken the slot for a node of its own: the
  // slot holds the newest either way.
  g_subtrees.fill(kept, hash, e, Side, ply, alpha, beta, score);
  kept->value = value;
  kept->nodes = MChess::s_nodeCount - before;
  return value;
}

template <int Side>
int search_node(MChess& e, int ply, int alpha, int beta, int score) {
  ++MChess::s_nodeCount;
  constexpr bool black = Side == kBlack;
  ENGINE_CHECK(ply >= 0 && ply < 8);
  if (ply <= e.m_nLeafPly) return leaf_node(e, Side, ply, alpha, beta, score);
  MMove* list = e.m_plyMoves[ply];
  // s_passrcast(ply), in place.
  e.m_aPassX[ply] = e.m_nPassX;
  e.m_aPassY[ply] = e.m_nPassY;
  for (int f = 0; f < 6; ++f) e.m_bCastleSave[f][ply] = e.m_bCastle[f];
  StagedMoves moves(e, list, &e.m_plyCount[ply], Side);
  if (ply - 1 <= e.m_nLeafPly && !moves.listed_all())
    return LeafParent<Side>(e, ply, alpha, beta, score).run(moves, list);
  if (moves.size() == 0 && !moves.more()) return score;
  if (list[0].m_nKind == other_colour(Side) + kKing) return black ? 99992 + ply : -(99992 + ply);
  const int catches = e.m_nTopCatch + e.m_nBottomCatch;
  // What slot ply now holds, restored after each move from here: the same
  // values, without reading the slot arrays.
  const int passX = e.m_nPassX, passY = e.m_nPassY;
  unsigned char castle[6];
  std::memcpy(castle, e.m_bCastle, sizeof castle);
  // Once both kings have lost castling, every flag update is guarded off:
  // only the en-passant square changes.
  const bool castlingGone = castle[kKingMoved] && castle[3 + kKingMoved];
  for (int i = 0; i < moves.size() || moves.more(); ++i) {
    const MMove mv = list[i];
    const int t = MChess::m_pan[mv.m_nFromY][mv.m_nFromX].m_nType;
    // A king is never taken on the board: the capture ends the node above.
    // So a position with one king of each colour keeps them.
    ENGINE_CHECK(!is_piece(mv.m_nKind) || kind_of(mv.m_nKind) != kKing);
    const UnmakeGuard guard(e, MChess::m_pan);
    make_move(MChess::m_pan, mv);
    if (castlingGone) {
      e.m_nPassX = e.m_nPassY = -1;
      if (kind_of(t) == kPawn && (mv.m_nToY - mv.m_nFromY == 2 || mv.m_nFromY - mv.m_nToY == 2)) {
        e.m_nPassX = mv.m_nFromX;
        e.m_nPassY = (mv.m_nFromY + mv.m_nToY) >> 1;
      }
    } else {
      bookkeep(e, MChess::m_pan, mv);
    }
    occ_toggle_move(mv, Side, t);
    const int terms =
        move_terms(e, t, Side, mv.m_nFromY * 8 + mv.m_nFromX, mv.m_nToY * 8 + mv.m_nToX, mv.m_nKind, catches);
    int f;
    if constexpr (black) f = node<kWhite>(e, ply - 1, alpha, beta, score + kValue[mv.m_nKind] + terms);
    else f = node<kBlack>(e, ply - 1, alpha, beta, score + terms - kValue[mv.m_nKind]);
    unmake_move(MChess::m_pan, mv);
    e.m_nPassX = passX;
    e.m_nPassY = passY;
    if (!castlingGone) std::memcpy(e.m_bCastle, castle, sizeof castle);
    occ_toggle_move(mv, Side, t);
    ENGINE_CHECK(guard.unchanged());
    ENGINE_CHECK(occ_matches_board());
    if constexpr (black) {
      if (f >= beta) return 99992 + ply;
      if (f > alpha) alpha = f;
    } else {
      if (f <= alpha) return -(99992 + ply);
      if (f < beta) beta = f;
    }
  }
  return black ? alpha : beta;
}

}  // namespace

std::uint64_t mchess_detail::searches_answered() { return g_answered; }

void mchess_detail::forget_searches() { g_subtrees.clear(); }

int MChess::get_max(int ply, int alpha, int beta, int score) {
  if (ply < 0 || ply > 7) return score;  // plies index the fixed per-ply arrays
  occ_rebuild();
  return node<kBlack>(*this, ply, alpha, beta, score);
}

int MChess::get_min(int ply, int alpha, int beta, int score) {
  if (ply < 0 || ply > 7) return score;
  occ_rebuild();
  return node<kWhite>(*this, ply, alpha, beta, score);
}
