#include "core/gibo.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "core/career.h"
#include "core/clock.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/record_codes.h"
#include "core/roster.h"
#include "core/safe_file.h"
#include "core/save_failure.h"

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

// A slot's description (in giboinfo.dat) and its moves (in its own file)
// are saved together as one group, so that no crash leaves one without the
// other.
FileGroup giboGroup() {
  FileGroup g;
  g.mark = g_strGiboInfoData.empty() ? std::string() : g_strGiboInfoData + ".commit";
  g.members.push_back(g_strGiboInfoData);
  for (const std::string& p : g_strGiboData) g.members.push_back(p);
  return g;
}
constexpr std::size_t memberOfSlot(int s) { return static_cast<std::size_t>(s) + 1; }

// Earlier builds staged a save as "<slot file>.next" holding the moves and
// then the description naming them (8 bytes), and counted the save as made
// once the description was written.
constexpr int kDescSize = 8;
constexpr int kOldStagedSize = kGiboFileSize + kDescSize;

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
    if (!squarePairOk(x) || !squarePairOk(y) || !validRecordKind(s)) return false;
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
  if (!validRecordKind(kind)) return false;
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

int set_gibo(int slot) {
  const int s = slotIndex(slot);
  unsigned char before[kDescSize];
  descBytes(RGIBO_NAME + 4 * s, RGIBO_INFO + 4 * s, before);
  set_giboinfo(s);
  unsigned char info[kGiboInfoFileSize];
  std::memcpy(info, RGIBO_NAME, sizeof RGIBO_NAME);
  std::memcpy(info + sizeof RGIBO_NAME, RGIBO_INFO, sizeof RGIBO_INFO);
  unsigned char record[kGiboFileSize];
  recordBytes(record);
  const bool placed = !g_strGiboInfoData.empty() && !g_strGiboData[s].empty();
  errno = 0;
  const bool saved =
      placed && writeFilesTogether(giboGroup(), {{0, info, sizeof info}, {memberOfSlot(s), record, sizeof record}});
  if (placed && !saved) reportSaveFailure(g_strGiboData[s], errno);
  if (!saved) {
    // Not saved: the slot keeps showing the game it still holds.
    std::memcpy(RGIBO_NAME + 4 * s, before, 4);
    std::memcpy(RGIBO_INFO + 4 * s, before + 4, 4);
  }
  return saved ? 1 : 0;
}

namespace {
// Finishes a save an earlier build left staged and had counted as made: its
// description is the one stored.
void finishOldStagedSave(int s, const unsigned char* name, const unsigned char* info) {
  const std::string& path = g_strGiboData[s];
  if (path.empty() || name[0] == 0) return;
  const std::string next = path + ".next";
  unsigned char staged[kOldStagedSize + 1] = {};
  const FileRead st = readPlayerFile(next, staged, sizeof staged);
  unsigned char desc[kDescSize];
  descBytes(name, info, desc);
  if (st.state != FileState::Read || st.size != kOldStagedSize ||
      std::memcmp(staged + kGiboFileSize, desc, kDescSize) != 0)
    return;  // not one: settling the group drops it
  if ((info[0] == 0 || moveCheck(staged, name, info) == info[0]) && writeFileAtomic(path, staged, kGiboFileSize))
    ::unlink(next.c_str());
}

// False when the slot file holds a whole record of another game than its
// description names (a file copied over, say). A missing or damaged one
// shows as a record that cannot be read.
bool slotHoldsItsGame(int s, const unsigned char* name, const unsigned char* info) {
  if (name[0] == 0 || info[0] == 0) return true;
  unsigned char record[kGiboFileSize] = {};
  const FileRead rec = readPlayerFile(g_strGiboData[s], record, sizeof record);
  if (rec.state != FileState::Read || moveCheck(record, name, info) == info[0]) return true;
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(record[kOffN + i]) << (8 * i);
  return !recordUsable(record, static_cast<int32_t>(n));
}
}  // namespace

int rms_loadgiboinfo() {
  if (g_strGiboInfoData.empty()) g_strGiboInfoData = writableFile("giboinfo.dat");
  for (int s = 0; s < kGiboSlots; ++s)
    if (g_strGiboData[s].empty()) g_strGiboData[s] = writableFile(RmsGibo(s).c_str());
  unsigned char buf[kGiboInfoFileSize] = {};
  if (!g_strGiboInfoData.empty() && readFilePrefix(g_strGiboInfoData, buf, sizeof buf) >= 0)
    for (int s = 0; s < kGiboSlots; ++s) finishOldStagedSave(s, buf + 4 * s, buf + sizeof RGIBO_NAME + 4 * s);
  // A save cut short is finished or dropped before anything is read.
  const std::vector<std::size_t> unsettled = g_strGiboInfoData.empty() ? std::vector<std::size_t>{}
                                                                       : settleFileGroup(giboGroup());
  std::memset(buf, 0, sizeof buf);
  if (readFilePrefix(g_strGiboInfoData, buf, sizeof buf) < 0) return 0;
  for (int s = 0; s < kGiboSlots; ++s) {
    unsigned char* name = buf + 4 * s;
    unsigned char* info = buf + sizeof RGIBO_NAME + 4 * s;
    const char* why = nullptr;
    for (std::size_t m : unsettled)
      if (m == memberOfSlot(s)) why = "its last save could not be finished";
    if (!why && !slotHoldsItsGame(s, name, info)) why = "it does not hold the game its description names";
    if (why) {
      std::fprintf(stderr, "vellumor: record slot %d is shown empty: %s\n", s + 1, why);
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
    const bool badGame = tournament > kTournamentCount && tournament != kRecordVsGame && tournament != kRecordOtherGame;
    const bool damaged = badGame || enemy > kLastCharacter;
    if (badGame) tournament = kRecordOtherGame;
    if (enemy > kLastCharacter) enemy = kLastCharacter;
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
