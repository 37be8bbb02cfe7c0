/*
 * Writes the game's global variables from text, given a name and a value. A static table ties each
 * name to an address, a kind and sometimes a range. setGlobalByName splits off an index, finds the
 * entry, parses the value by its kind, fits numbers into the range and stores them through the
 * address. A value that does not parse leaves the global as it was, while a number that parses but
 * lies outside the range is changed and reported. The table holds bare pointers, so the kind must
 * match the variable's real type.
 */
#include "app/globals_table.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/gibo.h"
#include "core/globals.h"
#include "core/record_codes.h"
#include "core/savedata.h"
#include "core/value_range.h"

namespace {
// Tells setGlobalByName how to parse the value and which type to cast the address back to. None
// marks a name that is listed but refused.
enum class Kind { None, Int, UByte, SByte, Float, Atomic, Text };

struct Entry {
  const char* name;
  Kind kind;
  void* where;
  int count;  // 1 for a scalar
  int bytes;  // of a text
  ValueRange range;
  bool ownRange;  // `range` holds; otherwise the profile's range, if any
};

// The overloads pick the kind from the pointer's type, so the macros below need not name it. A
// global of a new type needs its own overload before the table compiles.
constexpr Entry entry(const char* n, int* p, int c) { return {n, Kind::Int, p, c, 0, {}, false}; }
constexpr Entry entry(const char* n, unsigned char* p, int c) { return {n, Kind::UByte, p, c, 0, {}, false}; }
constexpr Entry entry(const char* n, signed char* p, int c) { return {n, Kind::SByte, p, c, 0, {}, false}; }
constexpr Entry entry(const char* n, float* p, int c) { return {n, Kind::Float, p, c, 0, {}, false}; }
constexpr Entry entry(const char* n, std::atomic<bool>* p, int c) { return {n, Kind::Atomic, p, c, 0, {}, false}; }
// A char array is one text, set whole.
constexpr Entry entry(const char* n, char* p, int c) { return {n, Kind::Text, p, 1, c, {}, false}; }
// Paths are built by the game, never set.
constexpr Entry entry(const char* n, std::string*, int) { return {n, Kind::None, nullptr, 0, 0, {}, false}; }

// Works on a copy of the entry and hands it back, so it can wrap ONE or ALL inside the table.
constexpr Entry ranged(Entry e, ValueRange r) {
  e.range = r;
  e.ownRange = true;
  return e;
}

// The list in core/globals.h passes a type and a start value too; both are dropped here, as #v
// gives the name and the overload the kind.
#define SCALAR(type, v, start) entry(#v, &v, 1),
#define ARRAY(type, v, count, start) entry(#v, v, count),
// ONE and ALL end without a comma, unlike the two above, so that they fit inside ranged().
#define ONE(v) entry(#v, &v, 1)
#define ALL(v) entry(#v, v, static_cast<int>(sizeof v / sizeof v[0]))
using R = ValueRange;
// Every global of core/globals.h, then those of the move record, and the
// ranges the files or the boards hold some of them in.
const Entry kTable[] = {
    VELLUMOR_GLOBALS(SCALAR, ARRAY)
    // A start counter indexes nothing; scripts put it anywhere to reach a prompt.
    ranged(ONE(m_cMoreGame), R::any()),

    ranged(ALL(R_GX), R::square()),
    ranged(ALL(R_GY), R::square()),
    ranged(ALL(R_GS), R::in(0, kRecordSkipped)),
    ranged(ONE(R_GN), R::in(0, kGiboMaxMoves)),
    ranged(ONE(R_GCUR), R::in(-1, kGiboMaxMoves - 1)),
    ALL(RGIBO_NAME),
    ALL(RGIBO_INFO),
    ONE(m_nGiboUstone),
    ONE(m_nGiboTournament),
    ONE(m_nGiboEchar),
    ONE(m_nGibo),

    ranged(ONE(m_uStone), R::either(0, 6)),
    ranged(ONE(m_eStone), R::either(0, 6)),
    ranged(ONE(m_nFirst), R::in(1, 2)),
    ranged(ONE(m_curturn), R::in(1, 2)),
    ranged(ONE(m_bPtop), R::flag()),
    ranged(ONE(m_nDiff), R::in(0, 4)),
    ranged(ONE(m_curstone), R::either(0, 6)),
};
#undef SCALAR
#undef ARRAY
#undef ONE
#undef ALL

// The entry for a name: the last one listed wins, so a line after the
// generated ones can give a global its own range.
const Entry* find(const std::string& name) {
  // Reads to the end of the table instead of stopping at the first match, which is what lets a
  // later line win.
  const Entry* hit = nullptr;
  for (const Entry& e : kTable)
    if (name == e.name) hit = &e;
  return hit;
}

// Base 0 reads "0x10" as 16 and "010" as 8. Both bounds are allowed values. errno is cleared first
// because strtol sets it on overflow but never resets it. Text with no digits leaves end on its
// first character and so fails; out is written only on success.
bool parseLong(const std::string& s, long lo, long hi, long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Accepts "true", "false" or a number that comes to 0 or 1; anything else fails and leaves out
// alone.
bool parseFlag(const std::string& s, long& out) {
  if (s == "true") return out = 1, true;
  if (s == "false") return out = 0, true;
  return parseLong(s, 0, 1, out);
}

// "name" or "name[index]"; false when the brackets are malformed.
bool splitName(const std::string& full, std::string& name, long& index) {
  const auto open = full.find('[');
  if (open == std::string::npos) {
    name = full;
    index = -1;
    return true;
  }
  if (full.back() != ']') return false;
  name = full.substr(0, open);
  // For "m_nCharElo[3]" open is 10 and the size 13, so one character, "3", is parsed. Empty
  // brackets give an empty string, which parseLong refuses, and a negative index falls below its
  // lower bound.
  return parseLong(full.substr(open + 1, full.size() - open - 2), 0, INT_MAX, index);
}

void sayClamped(const std::string& name, const std::string& value, const std::string& now) {
  std::fprintf(stderr, "set: %s %s is outside the game's range, set to %s\n", name.c_str(), value.c_str(), now.c_str());
}
}  // namespace

bool setGlobalByName(const std::string& fullName, const std::string& value) {
  std::string name;
  long index = -1;
  if (!splitName(fullName, name, index)) return false;
  const Entry* found = find(name);
  if (!found || found->kind == Kind::None) return false;
  const Entry& e = *found;
  // Arrays need an index; scalars take none.
  if ((e.count > 1) != (index >= 0) || index >= e.count) return false;
  // A scalar is written as element 0, so the stores below serve scalars and arrays alike.
  const long i = index < 0 ? 0 : index;
  // The range is looked up by the variable's address. One given in the table goes first, then the
  // profile's, and without either the value is not limited.
  const ValueRange* profile = profileRange(e.where);
  const ValueRange range = e.ownRange ? e.range : (profile ? *profile : ValueRange::any());

  long v = 0;
  switch (e.kind) {
    case Kind::None: return false;
    case Kind::Int:
      if (!parseLong(value, INT_MIN, INT_MAX, v)) return false;
      break;
    case Kind::UByte:
      // The flag words are tried first, so "true" stores 1, while "7" fails as a flag and is then
      // read as a plain byte.
      if (!parseFlag(value, v) && !parseLong(value, 0, 255, v)) return false;
      break;
    case Kind::SByte:
      if (!parseLong(value, -128, 127, v)) return false;
      break;
    case Kind::Atomic:
      if (!parseFlag(value, v)) return false;
      // Stored and returned at once, since a flag needs no range. The release order lets a thread
      // that reads it with acquire also see what was written before it.
      static_cast<std::atomic<bool>*>(e.where)->store(v != 0, std::memory_order_release);
      return true;
    case Kind::Float: {
      if (value.empty()) return false;
      char* end = nullptr;
      const float f = std::strtof(value.c_str(), &end);
      // Refuses trailing text, "nan", "inf" and numbers too large for a float, which strtof turns
      // into infinity.
      if (*end != '\0' || !std::isfinite(f)) return false;
      const float fitted = range.fit(f);
      if (fitted != f) sayClamped(fullName, value, std::to_string(fitted));
      static_cast<float*>(e.where)[i] = fitted;
      return true;
    }
    case Kind::Text:
      if (e.where == m_cNickname) {
        setNickname(value);
      } else {
        char* text = static_cast<char*>(e.where);
        // Clearing the whole array and copying at most bytes - 1 characters keeps a closing zero:
        // an array of 8 takes 7 characters and a longer value is cut.
        std::memset(text, 0, static_cast<std::size_t>(e.bytes));
        std::memcpy(text, value.data(), std::min(value.size(), static_cast<std::size_t>(e.bytes - 1)));
      }
      return true;
  }

  // Only the integer kinds reach this point. A 9 for m_nDiff parses, is then brought into 0 to 4,
  // and the change is reported.
  const long fitted = range.fit(v);
  if (fitted != v) sayClamped(fullName, value, std::to_string(fitted));
  switch (e.kind) {
    case Kind::Int: static_cast<int*>(e.where)[i] = static_cast<int>(fitted); break;
    case Kind::UByte: static_cast<unsigned char*>(e.where)[i] = static_cast<unsigned char>(fitted); break;
    case Kind::SByte: static_cast<signed char*>(e.where)[i] = static_cast<signed char>(fitted); break;
    default: break;
  }
  return true;
}
