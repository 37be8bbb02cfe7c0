#include "records/gibo.h"

#include <cstdint>
#include <cstring>

#include "core/clock.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/safe_file.h"

signed char R_GX[kGiboMaxMoves] = {};
signed char R_GY[kGiboMaxMoves] = {};
signed char R_GS[kGiboMaxMoves] = {};
int R_GN = 0;
int R_GCUR = 0;

unsigned char RGIBO_NAME[4 * kGiboSlots] = {};
unsigned char RGIBO_INFO[4 * kGiboSlots] = {};
int m_nGiboUstone = 0;
int m_nGiboTournament = 0;
int m_nGiboEchar = 0;
int m_nGibo = 0;

namespace {
constexpr int kOffY = kGiboMaxMoves;
constexpr int kOffS = 2 * kGiboMaxMoves;
constexpr int kOffN = 3 * kGiboMaxMoves;

const char* const kSlotFiles[kGiboSlots] = {"gone.dat", "gtwo.dat", "gthr.dat",
                                            "gfor.dat", "gfiv.dat", "gsix.dat"};

// Slots 0..4 have their own files; every other number is the last slot.
int slotIndex(int slot) { return slot >= 0 && slot < kGiboSlots - 1 ? slot : kGiboSlots - 1; }

bool squarePairOk(signed char v) { return v >= 0 && v / 10 <= 7 && v % 10 <= 7; }

// A replay or a rebuild walks entries 0..count-1 onto the boards; a file that
// could make either step off the board is refused whole.
bool recordUsable(const unsigned char* buf, int32_t count) {
  if (count < 0 || count > kGiboMaxMoves) return false;
  for (int i = 0; i < count; ++i) {
    auto x = static_cast<signed char>(buf[i]);
    auto y = static_cast<signed char>(buf[kOffY + i]);
    auto s = static_cast<signed char>(buf[kOffS + i]);
    if (!squarePairOk(x) || !squarePairOk(y) || s < 0 || s > 15) return false;
  }
  return true;
}
}  // namespace

void initGiboGlobals() {
  std::memset(R_GX, 0, sizeof R_GX);
  std::memset(R_GY, 0, sizeof R_GY);
  std::memset(R_GS, 0, sizeof R_GS);
  R_GN = 0;
  R_GCUR = 0;
  std::memset(RGIBO_NAME, 0, sizeof RGIBO_NAME);
  std::memset(RGIBO_INFO, 0, sizeof RGIBO_INFO);
  m_nGiboUstone = 0;
  m_nGiboTournament = 0;
  m_nGiboEchar = 0;
  m_nGibo = 0;
}

bool addGiboMove(int fromRow, int fromCol, int toRow, int toCol, int kind) {
  auto onBoard = [](int v) { return v >= 0 && v <= 7; };
  if (R_GN < 0 || R_GN >= kGiboMaxMoves) return false;
  if (!onBoard(fromRow) || !onBoard(fromCol) || !onBoard(toRow) || !onBoard(toCol)) return false;
  if (kind < 0 || kind > 15) return false;
  R_GX[R_GN] = static_cast<signed char>(toCol * 10 + fromCol);
  R_GY[R_GN] = static_cast<signed char>(toRow * 10 + fromRow);
  R_GS[R_GN] = static_cast<signed char>(kind);
  ++R_GN;
  return true;
}

std::string RmsGibo(int slot) { return kSlotFiles[slotIndex(slot)]; }

void set_giboinfo(int slot) {
  const int s = slotIndex(slot);
  const std::tm now = localTimeNow();
  RGIBO_NAME[4 * s + 0] = static_cast<unsigned char>(now.tm_mon + 1);
  RGIBO_NAME[4 * s + 1] = static_cast<unsigned char>(now.tm_mday);
  RGIBO_NAME[4 * s + 2] = static_cast<unsigned char>(now.tm_hour);
  RGIBO_NAME[4 * s + 3] = static_cast<unsigned char>(now.tm_min);
  RGIBO_INFO[4 * s + 0] = 0;
  RGIBO_INFO[4 * s + 1] = static_cast<unsigned char>(m_nGiboUstone);
  RGIBO_INFO[4 * s + 2] = static_cast<unsigned char>(m_nGiboTournament);
  RGIBO_INFO[4 * s + 3] = static_cast<unsigned char>(m_nGiboEchar);
}

int rms_savegiboinfo() {
  if (g_strGiboInfoData.empty()) return 0;
  unsigned char buf[kGiboInfoFileSize];
  std::memcpy(buf, RGIBO_NAME, sizeof RGIBO_NAME);
  std::memcpy(buf + sizeof RGIBO_NAME, RGIBO_INFO, sizeof RGIBO_INFO);
  return writeFileAtomic(g_strGiboInfoData, buf, sizeof buf) ? 1 : 0;
}

int rms_savegibo(int slot) {
  const std::string& path = g_strGiboData[slotIndex(slot)];
  if (path.empty()) return 0;
  unsigned char buf[kGiboFileSize];
  std::memcpy(buf, R_GX, kGiboMaxMoves);
  std::memcpy(buf + kOffY, R_GY, kGiboMaxMoves);
  std::memcpy(buf + kOffS, R_GS, kGiboMaxMoves);
  const auto n = static_cast<uint32_t>(R_GN);
  for (int i = 0; i < 4; ++i) buf[kOffN + i] = static_cast<unsigned char>(n >> (8 * i));
  return writeFileAtomic(path, buf, sizeof buf) ? 1 : 0;
}

void set_gibo(int slot) {
  set_giboinfo(slot);
  rms_savegiboinfo();
  rms_savegibo(slot);
}

int rms_loadgiboinfo() {
  if (g_strGiboInfoData.empty()) g_strGiboInfoData = writableFile("giboinfo.dat");
  unsigned char buf[kGiboInfoFileSize] = {};
  if (readFilePrefix(g_strGiboInfoData, buf, sizeof buf) < 0) return 0;
  std::memcpy(RGIBO_NAME, buf, sizeof RGIBO_NAME);
  std::memcpy(RGIBO_INFO, buf + sizeof RGIBO_NAME, sizeof RGIBO_INFO);
  // The tournament number picks a title from a table and the opponent id a
  // portrait file, so a damaged description must not carry them out of range.
  for (int s = 0; s < kGiboSlots; ++s) {
    unsigned char& tournament = RGIBO_INFO[4 * s + 2];
    if (tournament > 20 && tournament != 30 && tournament != 31) tournament = 31;
    unsigned char& enemy = RGIBO_INFO[4 * s + 3];
    if (enemy > 16) enemy = 16;
  }
  return 1;
}

int rms_loadgibo(int slot) {
  std::string& path = g_strGiboData[slotIndex(slot)];
  if (path.empty()) path = writableFile(RmsGibo(slot).c_str());
  unsigned char buf[kGiboFileSize] = {};
  if (readFilePrefix(path, buf, sizeof buf) < 0) return 0;
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(buf[kOffN + i]) << (8 * i);
  const auto count = static_cast<int32_t>(n);
  if (!recordUsable(buf, count)) return 0;
  std::memcpy(R_GX, buf, kGiboMaxMoves);
  std::memcpy(R_GY, buf + kOffY, kGiboMaxMoves);
  std::memcpy(R_GS, buf + kOffS, kGiboMaxMoves);
  R_GN = count;
  return 1;
}
