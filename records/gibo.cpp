#include "records/gibo.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <unistd.h>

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

const char* const kSlotFiles[kGiboSlots] = {"gone.dat", "gtwo.dat", "gthr.dat", "gfor.dat", "gfiv.dat", "gsix.dat"};

// Slots 0..4 have their own files; every other number is the last slot.
int slotIndex(int slot) { return slot >= 0 && slot < kGiboSlots - 1 ? slot : kGiboSlots - 1; }

// A game is saved as its moves first, staged beside the slot file together
// with the description that will name them, then the description, then the
// slot file itself. Whoever loads the descriptions finishes or drops a save
// that was cut short, so a description is never paired with another game.
constexpr char kStagedSuffix[] = ".next";
constexpr int kDescSize = 8;  // the slot's four RGIBO_NAME and four RGIBO_INFO bytes
constexpr int kStagedFileSize = kGiboFileSize + kDescSize;

std::string stagedPath(const std::string& slotPath) {
  return slotPath.empty() ? std::string() : slotPath + kStagedSuffix;
}

void recordBytes(unsigned char (&buf)[kGiboFileSize]) {
  std::memcpy(buf, R_GX, kGiboMaxMoves);
  std::memcpy(buf + kOffY, R_GY, kGiboMaxMoves);
  std::memcpy(buf + kOffS, R_GS, kGiboMaxMoves);
  const auto n = static_cast<uint32_t>(R_GN);
  for (int i = 0; i < 4; ++i) buf[kOffN + i] = static_cast<unsigned char>(n >> (8 * i));
}

void descBytes(const unsigned char* name, const unsigned char* info, unsigned char (&out)[kDescSize]) {
  std::memcpy(out, name, 4);
  std::memcpy(out + 4, info, 4);
}

// The first description byte, unused before, names the moves: a hash of the
// slot file and of the rest of the description, never 0. A 0 is a file
// saved before the check existed and is taken on trust.
unsigned char moveCheck(const unsigned char* record, const unsigned char* name, const unsigned char* info) {
  uint32_t h = 2166136261u;
  auto mix = [&h](const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  };
  mix(record, kGiboFileSize);
  mix(name, 4);
  mix(info + 1, 3);
  const auto c = static_cast<unsigned char>(h ^ h >> 8 ^ h >> 16 ^ h >> 24);
  return c == 0 ? 1 : c;
}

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
  RGIBO_INFO[4 * s + 1] = static_cast<unsigned char>(m_nGiboUstone);
  RGIBO_INFO[4 * s + 2] = static_cast<unsigned char>(m_nGiboTournament);
  RGIBO_INFO[4 * s + 3] = static_cast<unsigned char>(m_nGiboEchar);
  unsigned char record[kGiboFileSize];
  recordBytes(record);
  RGIBO_INFO[4 * s + 0] = moveCheck(record, RGIBO_NAME + 4 * s, RGIBO_INFO + 4 * s);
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
  recordBytes(buf);
  return writeFileAtomic(path, buf, sizeof buf) ? 1 : 0;
}

void set_gibo(int slot) {
  const int s = slotIndex(slot);
  const std::string& path = g_strGiboData[s];
  unsigned char before[kDescSize];
  descBytes(RGIBO_NAME + 4 * s, RGIBO_INFO + 4 * s, before);
  set_giboinfo(s);
  // A slot file that could not be read is never replaced, so nothing may
  // name new moves for it either.
  if (path.empty() || g_strGiboInfoData.empty() || isFileHeld(path)) {
    std::memcpy(RGIBO_NAME + 4 * s, before, 4);
    std::memcpy(RGIBO_INFO + 4 * s, before + 4, 4);
    return;
  }
  unsigned char staged[kStagedFileSize];
  unsigned char record[kGiboFileSize];
  recordBytes(record);
  std::memcpy(staged, record, kGiboFileSize);
  unsigned char desc[kDescSize];
  descBytes(RGIBO_NAME + 4 * s, RGIBO_INFO + 4 * s, desc);
  std::memcpy(staged + kGiboFileSize, desc, kDescSize);
  const std::string next = stagedPath(path);
  if (!writeFileAtomic(next, staged, sizeof staged) || !rms_savegiboinfo()) {
    // Not saved: the slot keeps showing the game it still holds.
    std::memcpy(RGIBO_NAME + 4 * s, before, 4);
    std::memcpy(RGIBO_INFO + 4 * s, before + 4, 4);
    ::unlink(next.c_str());
    return;
  }
  // From here the save counts; if the slot file cannot be written now, the
  // staged copy finishes it at the next load.
  if (writeFileAtomic(path, record, sizeof record)) ::unlink(next.c_str());
}

namespace {
// Brings slot s's files in line with its description (raw, as read): a save
// cut short after its description was written is finished from the staged
// copy, one cut short before is dropped. Returns false when the slot file
// holds other moves than the description names.
bool settleSlot(int s, const unsigned char* name, const unsigned char* info) {
  std::string& path = g_strGiboData[s];
  if (path.empty()) path = writableFile(RmsGibo(s).c_str());
  if (path.empty()) return true;
  const std::string next = stagedPath(path);
  unsigned char staged[kStagedFileSize + 1] = {};
  const FileRead st = readPlayerFile(next, staged, sizeof staged);
  unsigned char desc[kDescSize];
  descBytes(name, info, desc);
  const bool stagedNamed = st.state == FileState::Read && st.size == kStagedFileSize && name[0] != 0 &&
                           std::memcmp(staged + kGiboFileSize, desc, kDescSize) == 0;
  if (st.state == FileState::Read && !stagedNamed) ::unlink(next.c_str());
  if (name[0] == 0 || info[0] == 0) return true;

  unsigned char record[kGiboFileSize] = {};
  const FileRead rec = readPlayerFile(path, record, sizeof record);
  if (rec.state == FileState::Read && moveCheck(record, name, info) == info[0]) {
    if (stagedNamed) ::unlink(next.c_str());
    return true;
  }
  if (stagedNamed && moveCheck(staged, name, info) == info[0]) {
    if (rec.state != FileState::Unreadable && writeFileAtomic(path, staged, kGiboFileSize)) ::unlink(next.c_str());
    return true;
  }
  // Only a whole record of another game is kept from showing under this
  // description; a missing or damaged one shows as a record that cannot be
  // read.
  if (rec.state != FileState::Read) return true;
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(record[kOffN + i]) << (8 * i);
  return !recordUsable(record, static_cast<int32_t>(n));
}
}  // namespace

int rms_loadgiboinfo() {
  if (g_strGiboInfoData.empty()) g_strGiboInfoData = writableFile("giboinfo.dat");
  unsigned char buf[kGiboInfoFileSize] = {};
  if (readFilePrefix(g_strGiboInfoData, buf, sizeof buf) < 0) return 0;
  for (int s = 0; s < kGiboSlots; ++s) {
    unsigned char* name = buf + 4 * s;
    unsigned char* info = buf + sizeof RGIBO_NAME + 4 * s;
    if (!settleSlot(s, name, info)) {
      std::fprintf(stderr, "vellumor: record slot %d does not hold the game its description names; shown empty\n",
          s + 1);
      std::memset(name, 0, 4);
      std::memset(info, 0, 4);
    }
  }
  std::memcpy(RGIBO_NAME, buf, sizeof RGIBO_NAME);
  std::memcpy(RGIBO_INFO, buf + sizeof RGIBO_NAME, sizeof RGIBO_INFO);
  // The tournament number picks a title from a table and the opponent id a
  // portrait file, so a damaged description must not carry them out of range.
  // The moves were checked against the bytes as stored; a repaired
  // description no longer hashes to them, and is trusted from here on.
  for (int s = 0; s < kGiboSlots; ++s) {
    unsigned char& tournament = RGIBO_INFO[4 * s + 2];
    unsigned char& enemy = RGIBO_INFO[4 * s + 3];
    const bool damaged = (tournament > 20 && tournament != 30 && tournament != 31) || enemy > 16;
    if (tournament > 20 && tournament != 30 && tournament != 31) tournament = 31;
    if (enemy > 16) enemy = 16;
    if (damaged) RGIBO_INFO[4 * s] = 0;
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
  const int s = slotIndex(slot);
  const unsigned char* info = RGIBO_INFO + 4 * s;
  if (RGIBO_NAME[4 * s] != 0 && info[0] != 0 && moveCheck(buf, RGIBO_NAME + 4 * s, info) != info[0]) return 0;
  std::memcpy(R_GX, buf, kGiboMaxMoves);
  std::memcpy(R_GY, buf + kOffY, kGiboMaxMoves);
  std::memcpy(R_GS, buf + kOffS, kGiboMaxMoves);
  R_GN = count;
  return 1;
}
