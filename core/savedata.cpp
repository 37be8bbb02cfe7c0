#include "core/savedata.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/career.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/roster.h"
#include "core/safe_file.h"
#include "core/save_failure.h"
#include "core/value_range.h"

namespace {
// How a field's bytes hold its global: one byte (read back sign-extended or
// not), or four little-endian bytes.
enum class Enc { Byte, SByte, I32, F32 };

// A global the profile stores, by its type.
struct Ref {
  enum class Type { Int, UChar, SChar, Float } type;
  void* where;
  constexpr Ref(int* p) : type(Type::Int), where(p) {}
  constexpr Ref(unsigned char* p) : type(Type::UChar), where(p) {}
  constexpr Ref(signed char* p) : type(Type::SChar), where(p) {}
  constexpr Ref(float* p) : type(Type::Float), where(p) {}
};

struct Field {
  int offset;  // in the file
  Enc enc;
  Ref global;
  int count;         // array elements, stored one after the other
  ValueRange range;  // what a value read from the file is brought into

  constexpr int width() const { return enc == Enc::I32 || enc == Enc::F32 ? 4 : 1; }
};

#define ONE(v) Ref(&v), 1
#define ALL(v) Ref(v), static_cast<int>(sizeof v / sizeof v[0])
using R = ValueRange;
// The profile, byte by byte. Loading and saving both walk this table.
constexpr Field kFields[] = {
    {0, Enc::Byte, ONE(m_bSnd), R::flag()},
    {1, Enc::Byte, ONE(m_bBgm), R::flag()},
    {2, Enc::Byte, ONE(m_bVib), R::flag()},
    {3, Enc::I32, ONE(m_nRing), R::any()},
    {7, Enc::SByte, ONE(m_nMyChar), R::in(0, kLastCharacter)},
    {8, Enc::SByte, ONE(m_nGiboSlot), R::in(0, 6)},
    {9, Enc::Byte, ALL(m_bChessmanBuy), R::flag()},
    {17, Enc::Byte, ALL(m_bBoardBuy), R::flag()},
    {23, Enc::SByte, ONE(m_nEquipChessman), R::in(0, 7)},
    {24, Enc::SByte, ONE(m_nEquipBoard), R::in(0, 5)},
    {25, Enc::SByte, ONE(m_nTournaState), R::in(kStageNone, kStageFinal)},
    // -1 is how a damaged file says "none"; other values outside are clamped.
    {26, Enc::SByte, ONE(m_nTournaCurrent), R::in(0, kNoTournament, -1, kNoTournament)},
    {27, Enc::SByte, ALL(m_nTournaPlayer), R::in(0, kLastCharacter)},
    {42, Enc::I32, ONE(m_nGetThropy), R::any()},
    {46, Enc::I32, ALL(m_nCharTotalWin), R::any()},
    {114, Enc::I32, ALL(m_nCharTotalLose), R::any()},
    {182, Enc::I32, ALL(m_nCharElo), R::any()},
    {250, Enc::SByte, ALL(m_nChampionNum), R::in(0, 5)},
    {270, Enc::SByte, ONE(m_nCountry), R::any()},  // countryIndex() reads any value as a language
    {271, Enc::F32, ONE(m_fEftVolume), R::volume()},
    {275, Enc::F32, ONE(m_fBgmVolume), R::volume()},
    {279, Enc::SByte, ONE(m_cMoreGame), R::in(0, 5)},
    {280, Enc::Byte, ONE(m_bGoogleView1), R::flag()},
    {281, Enc::Byte, ONE(m_bGoogleView2), R::flag()},
    {282, Enc::Byte, ONE(m_bGoogleView3), R::flag()},
};
#undef ONE
#undef ALL

// The fields follow each other without a gap or an overlap and end where
// the file ends.
constexpr bool layoutIsTight() {
  int next = 0;
  for (const Field& f : kFields) {
    if (f.offset != next) return false;
    if ((f.enc == Enc::F32) != (f.global.type == Ref::Type::Float)) return false;
    next = f.offset + f.count * f.width();
  }
  return next == kProfileFileSize;
}
static_assert(layoutIsTight(), "the profile's fields must cover its bytes exactly");

int32_t getI32(const unsigned char* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(v);
}
void putI32(unsigned char* p, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void readField(const Field& f, const unsigned char* b) {
  for (int i = 0; i < f.count; ++i) {
    const unsigned char* p = b + f.offset + i * f.width();
    long v = 0;
    switch (f.enc) {
      case Enc::Byte: v = *p; break;
      case Enc::SByte: v = static_cast<signed char>(*p); break;
      case Enc::I32: v = getI32(p); break;
      case Enc::F32: {
        const int32_t bits = getI32(p);
        float x;
        std::memcpy(&x, &bits, sizeof x);
        static_cast<float*>(f.global.where)[i] = f.range.fit(x);
        continue;
      }
    }
    v = f.range.fit(v);
    switch (f.global.type) {
      case Ref::Type::Int: static_cast<int*>(f.global.where)[i] = static_cast<int>(v); break;
      case Ref::Type::UChar: static_cast<unsigned char*>(f.global.where)[i] = static_cast<unsigned char>(v); break;
      case Ref::Type::SChar: static_cast<signed char*>(f.global.where)[i] = static_cast<signed char>(v); break;
      case Ref::Type::Float: break;  // F32 only
    }
  }
}

// A byte keeps the low eight bits of the value as it is in memory.
void writeField(const Field& f, unsigned char* b) {
  for (int i = 0; i < f.count; ++i) {
    unsigned char* p = b + f.offset + i * f.width();
    int32_t v = 0;
    switch (f.global.type) {
      case Ref::Type::Int: v = static_cast<const int*>(f.global.where)[i]; break;
      case Ref::Type::UChar: v = static_cast<const unsigned char*>(f.global.where)[i]; break;
      case Ref::Type::SChar: v = static_cast<const signed char*>(f.global.where)[i]; break;
      case Ref::Type::Float: std::memcpy(&v, static_cast<const float*>(f.global.where) + i, sizeof v); break;
    }
    if (f.width() == 4) putI32(p, v);
    else *p = static_cast<unsigned char>(v & 0xFF);
  }
}

// What a range alone cannot say: the starter set and board are never sold,
// so they are always owned and are where an equipped index that is not owned
// falls back to.
void repairOwnership() {
  m_bChessmanBuy[0] = 1;
  m_bBoardBuy[0] = 1;
  if (!m_bChessmanBuy[m_nEquipChessman]) m_nEquipChessman = 0;
  if (!m_bBoardBuy[m_nEquipBoard]) m_nEquipBoard = 0;
}
}  // namespace

const ValueRange* profileRange(const void* global) {
  for (const Field& f : kFields)
    if (f.global.where == global) return &f.range;
  return nullptr;
}

namespace {
// Replaces one of the player's files; a write that fails is reported.
int save(const std::string& path, const void* data, std::size_t size) {
  errno = 0;
  if (writeFileAtomic(path, data, size)) return 1;
  reportSaveFailure(path, errno);
  return 0;
}
}  // namespace

int loadData() {
  if (g_strChessData.empty()) g_strChessData = writableFile("chesssave.dat");
  unsigned char b[kProfileFileSize + 1] = {};
  if (readFilePrefix(g_strChessData, b, kProfileFileSize) < 0) return 0;
  for (const Field& f : kFields) readField(f, b);
  repairOwnership();
  return 1;
}

int saveData() {
  if (g_strChessData.empty()) return 0;
  unsigned char b[kProfileFileSize] = {};
  for (const Field& f : kFields) writeField(f, b);
  return save(g_strChessData, b, sizeof b);
}

int check_day_read() {
  if (g_strDayTime.empty()) g_strDayTime = writableFile("daytime.dat");
  char buf[5] = {};
  if (readFilePrefix(g_strDayTime, buf, sizeof buf) < 0) return 0;
  std::memcpy(m_cDayCheckTime, buf, 4);
  m_cDayCheckTime[4] = 0;
  return 1;
}

int check_day_write() {
  if (g_strDayTime.empty()) return 0;
  return save(g_strDayTime, m_cDayCheckTime, kDayFileSize);
}

namespace {
// Longest prefix of at most `max` bytes of s[0..len) that does not split a
// UTF-8 character.
std::size_t utf8Cut(const char* s, std::size_t len, std::size_t max) {
  if (len <= max) return len;
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}
}  // namespace

int userNicknameRead() {
  if (g_strUsername.empty()) g_strUsername = writableFile("nickname.dat");
  char buf[kNicknameFileSize] = {};
  if (readFilePrefix(g_strUsername, buf, sizeof buf) < 0) return 0;
  const std::size_t len = strnlen(buf, sizeof buf);
  std::memset(m_cNickname, 0, sizeof m_cNickname);
  std::memcpy(m_cNickname, buf, utf8Cut(buf, len, sizeof m_cNickname - 1));
  return 1;
}

int userNicknameWrite() {
  if (g_strUsername.empty()) return 0;
  // The stored name is always terminated, even if the buffer was filled.
  char buf[kNicknameFileSize] = {};
  const std::size_t len = strnlen(m_cNickname, sizeof m_cNickname);
  std::memcpy(buf, m_cNickname, utf8Cut(m_cNickname, len, sizeof buf - 1));
  return save(g_strUsername, buf, sizeof buf);
}

void setNickname(const std::string& utf8) {
  const std::size_t len = strnlen(utf8.c_str(), utf8.size());
  std::memset(m_cNickname, 0, sizeof m_cNickname);
  std::memcpy(m_cNickname, utf8.data(), utf8Cut(utf8.data(), len, sizeof m_cNickname - 1));
}
