#include "core/savedata.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/globals.h"
#include "core/paths.h"
#include "core/safe_file.h"

namespace {
// Profile layout offsets.
constexpr int kRing = 3, kMyChar = 7, kGiboSlot = 8, kChessmanBuy = 9, kBoardBuy = 17;
constexpr int kEquipChessman = 23, kEquipBoard = 24, kTournaState = 25, kTournaCurrent = 26;
constexpr int kTournaPlayer = 27, kThropy = 42, kWin = 46, kLose = 114, kElo = 182;
constexpr int kChampion = 250, kCountry = 270, kEftVolume = 271, kBgmVolume = 275;
constexpr int kMoreGame = 279, kGoogleView = 280;

int32_t getI32(const unsigned char* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(v);
}
void putI32(unsigned char* p, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
float getF32(const unsigned char* p) {
  const int32_t bits = getI32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
void putF32(unsigned char* p, float f) {
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  putI32(p, bits);
}
int sbyte(unsigned char b) { return static_cast<signed char>(b); }
unsigned char flag(unsigned char b) { return b != 0 ? 1 : 0; }
unsigned char low(int v) { return static_cast<unsigned char>(v & 0xFF); }

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clampVolume(float v) {
  if (std::isnan(v)) return 0.5f;
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Values read from the file that later index tables or name files are
// brought back into range here, so a damaged file cannot crash a scene.
void bringIntoRange() {
  m_nMyChar = clampInt(m_nMyChar, 0, 16);
  m_nGiboSlot = clampInt(m_nGiboSlot, 0, 6);
  // The starter set and board are never sold, so they are always owned and
  // are where an unusable equipped index falls back to.
  m_bChessmanBuy[0] = 1;
  m_bBoardBuy[0] = 1;
  m_nEquipChessman = clampInt(m_nEquipChessman, 0, 7);
  if (!m_bChessmanBuy[m_nEquipChessman]) m_nEquipChessman = 0;
  m_nEquipBoard = clampInt(m_nEquipBoard, 0, 5);
  if (!m_bBoardBuy[m_nEquipBoard]) m_nEquipBoard = 0;
  m_nTournaState = clampInt(m_nTournaState, 0, 3);
  m_nTournaCurrent = clampInt(m_nTournaCurrent, 0, 20);
  for (auto& v : m_nTournaPlayer) v = clampInt(v, 0, 16);
  for (auto& v : m_nChampionNum) v = clampInt(v, 0, 5);
  m_fEftVolume = clampVolume(m_fEftVolume);
  m_fBgmVolume = clampVolume(m_fBgmVolume);
}
}  // namespace

int loadData() {
  if (g_strChessData.empty()) g_strChessData = writableFile("chesssave.dat");
  unsigned char b[kProfileFileSize + 1] = {};
  if (readFilePrefix(g_strChessData, b, kProfileFileSize) < 0) return 0;

  m_bSnd = flag(b[0]);
  m_bBgm = flag(b[1]);
  m_bVib = flag(b[2]);
  m_nRing = getI32(b + kRing);
  m_nMyChar = sbyte(b[kMyChar]);
  m_nGiboSlot = sbyte(b[kGiboSlot]);
  for (int i = 0; i < 8; ++i) m_bChessmanBuy[i] = flag(b[kChessmanBuy + i]);
  for (int i = 0; i < 6; ++i) m_bBoardBuy[i] = flag(b[kBoardBuy + i]);
  m_nEquipChessman = sbyte(b[kEquipChessman]);
  m_nEquipBoard = sbyte(b[kEquipBoard]);
  m_nTournaState = sbyte(b[kTournaState]);
  m_nTournaCurrent = sbyte(b[kTournaCurrent]);
  for (int i = 0; i < 15; ++i) m_nTournaPlayer[i] = sbyte(b[kTournaPlayer + i]);
  m_nGetThropy = getI32(b + kThropy);
  for (int i = 0; i < 17; ++i) {
    m_nCharTotalWin[i] = getI32(b + kWin + 4 * i);
    m_nCharTotalLose[i] = getI32(b + kLose + 4 * i);
    m_nCharElo[i] = getI32(b + kElo + 4 * i);
  }
  for (int i = 0; i < 20; ++i) m_nChampionNum[i] = sbyte(b[kChampion + i]);
  m_nCountry = sbyte(b[kCountry]);
  m_fEftVolume = getF32(b + kEftVolume);
  m_fBgmVolume = getF32(b + kBgmVolume);
  const int more = sbyte(b[kMoreGame]);
  m_cMoreGame = static_cast<signed char>(more < 0 ? 0 : (more > 4 ? 5 : more));
  m_bGoogleView1 = flag(b[kGoogleView + 0]);
  m_bGoogleView2 = flag(b[kGoogleView + 1]);
  m_bGoogleView3 = flag(b[kGoogleView + 2]);
  bringIntoRange();
  return 1;
}

int saveData() {
  if (g_strChessData.empty()) return 0;
  unsigned char b[kProfileFileSize] = {};
  b[0] = low(m_bSnd);
  b[1] = low(m_bBgm);
  b[2] = low(m_bVib);
  putI32(b + kRing, m_nRing);
  b[kMyChar] = low(m_nMyChar);
  b[kGiboSlot] = low(m_nGiboSlot);
  for (int i = 0; i < 8; ++i) b[kChessmanBuy + i] = m_bChessmanBuy[i];
  for (int i = 0; i < 6; ++i) b[kBoardBuy + i] = m_bBoardBuy[i];
  b[kEquipChessman] = low(m_nEquipChessman);
  b[kEquipBoard] = low(m_nEquipBoard);
  b[kTournaState] = low(m_nTournaState);
  b[kTournaCurrent] = low(m_nTournaCurrent);
  for (int i = 0; i < 15; ++i) b[kTournaPlayer + i] = low(m_nTournaPlayer[i]);
  putI32(b + kThropy, m_nGetThropy);
  for (int i = 0; i < 17; ++i) {
    putI32(b + kWin + 4 * i, m_nCharTotalWin[i]);
    putI32(b + kLose + 4 * i, m_nCharTotalLose[i]);
    putI32(b + kElo + 4 * i, m_nCharElo[i]);
  }
  for (int i = 0; i < 20; ++i) b[kChampion + i] = low(m_nChampionNum[i]);
  b[kCountry] = low(m_nCountry);
  putF32(b + kEftVolume, m_fEftVolume);
  putF32(b + kBgmVolume, m_fBgmVolume);
  b[kMoreGame] = static_cast<unsigned char>(m_cMoreGame);
  b[kGoogleView + 0] = m_bGoogleView1;
  b[kGoogleView + 1] = m_bGoogleView2;
  b[kGoogleView + 2] = m_bGoogleView3;
  return writeFileAtomic(g_strChessData, b, sizeof b) ? 1 : 0;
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
  return writeFileAtomic(g_strDayTime, m_cDayCheckTime, kDayFileSize) ? 1 : 0;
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
  return writeFileAtomic(g_strUsername, buf, sizeof buf) ? 1 : 0;
}

void setNickname(const std::string& utf8) {
  const std::size_t len = strnlen(utf8.c_str(), utf8.size());
  std::memset(m_cNickname, 0, sizeof m_cNickname);
  std::memcpy(m_cNickname, utf8.data(), utf8Cut(utf8.data(), len, sizeof m_cNickname - 1));
}
