#pragma once
// What the search found below a node, kept while the computer thinks. Moves
// played in another order often reach the same squares again; the search
// below reads nothing but the position, the window and the score (the key),
// so it would come out the same, nodes and all. A node found here is
// answered from what was kept and counted as the nodes it stood for, so
// every count stays the one a search without memory makes. Only an exact
// match is used: the whole key is compared, never a hash alone.
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/mchess.h"
#include "engine/occupancy.h"

namespace mchess_detail {

// Everything a search below a node reads. The board in five sets: each
// colour's squares, and the three bits of the kind of piece on each square.
struct NodeKey {
  std::uint64_t board[5];
  std::int32_t alpha, beta, score;
  std::uint8_t ply, side, passX, passY, topCatch, bottomCatch, leafPly, bottom, top;
  unsigned char castle[6];
  std::uint8_t unused[5];  // keeps the key free of padding, so it compares as bytes

  void set(const MChess& e, int side_, int ply_, int alpha_, int beta_, int score_) {
    board_sets(board);
    alpha = alpha_;
    beta = beta_;
    score = score_;
    ply = static_cast<std::uint8_t>(ply_);
    side = static_cast<std::uint8_t>(side_);
    passX = static_cast<std::uint8_t>(e.m_nPassX + 1);  // -1 or a row or column
    passY = static_cast<std::uint8_t>(e.m_nPassY + 1);
    topCatch = static_cast<std::uint8_t>(e.m_nTopCatch);
    bottomCatch = static_cast<std::uint8_t>(e.m_nBottomCatch);
    leafPly = static_cast<std::uint8_t>(e.m_nLeafPly);
    bottom = static_cast<std::uint8_t>(e.m_nBottomColor);
    top = static_cast<std::uint8_t>(e.m_nTopColor);
    std::memcpy(castle, e.m_bCastle, sizeof castle);
    std::memset(unused, 0, sizeof unused);
  }
  bool same(const NodeKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }

  static void board_sets(std::uint64_t* sets) {
    static_assert(kQueen == 1 && kRook == 2 && kBishop == 3 && kKnight == 4 && kPawn == 5, "kinds as bits");
    const std::uint64_t* p = g_pieces;
    sets[0] = g_occ[kWhite];
    sets[1] = g_occ[kBlack];
    sets[2] = p[kQueen] | p[kBishop] | p[kPawn] | p[kBlack + kQueen] | p[kBlack + kBishop] | p[kBlack + kPawn];
    sets[3] = p[kRook] | p[kBishop] | p[kBlack + kRook] | p[kBlack + kBishop];
    sets[4] = p[kKnight] | p[kPawn] | p[kBlack + kKnight] | p[kBlack + kPawn];
  }

  // A hash of the key's main parts, read from where they live (the rest is
  // left to the comparison).
  static std::uint64_t hash(const MChess& e, int ply, int alpha, int beta, int score) {
    // Each set times its own odd number, summed: the products do not wait
    // on each other.
    static constexpr std::uint64_t kMix[5] = {0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
        0xD6E8FEB86659FD93ULL, 0xFF51AFD7ED558CCDULL};
    std::uint64_t sets[5];
    board_sets(sets);
    std::uint64_t h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(score)) * 0x8EBC6AF09C88C6E3ULL +
                      static_cast<std::uint64_t>(static_cast<std::uint32_t>(alpha)) * 0x589965CC75374CC3ULL +
                      static_cast<std::uint64_t>(static_cast<std::uint32_t>(beta)) * 0x1D8E4E27C47D124FULL +
                      static_cast<std::uint64_t>(ply << 8 ^ (e.m_nPassX + 1) ^ e.m_nTopCatch << 12);
    for (int i = 0; i < 5; ++i) h += sets[i] * kMix[i];
    h ^= h >> 29;
    return h * 0xBF58476D1CE4E5B9ULL;
  }
};
static_assert(sizeof(NodeKey) == 5 * 8 + 12 + 9 + 6 + 5, "NodeKey must have no padding");

// A fixed table of entries indexed by the top bits of the hash; the newest
// entry takes its slot. The key holds everything the search below reads, so
// an entry stays true from one search to the next; each computer move still
// starts empty, so that nothing stale is kept.
template <class Entry, int IndexBits>
class MemoryTable {
public:
  void clear() {
    if (++generation_ == 0) {
      for (std::size_t i = 0; entries_ && i < kEntries; ++i) entries_[i].generation = 0;
      generation_ = 1;
    }
  }
  Entry* slot(std::uint64_t hash) {
    if (!entries_) entries_.reset(new Entry[kEntries]());
    return &entries_[hash >> (64 - IndexBits)];
  }
  // Does the slot hold this key? The key is built only when the hash agrees.
  bool holds(const Entry& s, std::uint64_t hash, const MChess& e, int side, int ply, int alpha, int beta,
      int score) const {
    if (s.generation != generation_ || s.hash != hash) return false;
    NodeKey k;
    k.set(e, side, ply, alpha, beta, score);
    return s.key.same(k);
  }
  void fill(Entry* s, std::uint64_t hash, const MChess& e, int side, int ply, int alpha, int beta, int score) {
    s->key.set(e, side, ply, alpha, beta, score);
    s->hash = hash;
    s->generation = generation_;
  }

private:
  static constexpr std::size_t kEntries = std::size_t{1} << IndexBits;
  std::unique_ptr<Entry[]> entries_;
  std::uint32_t generation_ = 1;
};

// A node's value and node count, for its exact window.
struct SubtreeEntry {
  NodeKey key;
  std::uint64_t hash;
  std::uint32_t generation;
  std::int32_t value;
  std::uint64_t nodes;
};

// Starts the memory empty: at each computer move.
void forget_searches();
// Nodes answered from memory so far, for tests that need to know the
// memory was used.
std::uint64_t searches_answered();

}  // namespace mchess_detail
