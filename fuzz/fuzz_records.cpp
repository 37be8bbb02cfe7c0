// Any bytes as the record descriptions and a slot file (and a save cut short
// beside it), loaded as the start-up loads them, then used as the game uses
// them: the game played back in the viewer, opened from the record list, and
// rebuilt on the board by a match. A record that is accepted always stays on
// the board, and no scene reads outside one.
//
// Input: byte 0 picks the slot (bits 0-2), a staged save (bit 3), the
// player's colour (bit 4); then the 48 description bytes; the rest is the
// slot file.
#include <algorithm>
#include <string>

#include "fuzz_scenes.h"

namespace {

void checkRecord() {
  FUZZ_CHECK(R_GN >= 0 && R_GN <= kGiboMaxMoves);
  for (int i = 0; i < R_GN; ++i) {
    FUZZ_CHECK(R_GX[i] >= 0 && R_GX[i] / 10 <= 7 && R_GX[i] % 10 <= 7);
    FUZZ_CHECK(R_GY[i] >= 0 && R_GY[i] / 10 <= 7 && R_GY[i] % 10 <= 7);
    FUZZ_CHECK(R_GS[i] >= 0 && R_GS[i] <= 15);
  }
  for (int s = 0; s < kGiboSlots; ++s) {
    const int t = RGIBO_INFO[4 * s + 2];
    FUZZ_CHECK(t <= 20 || t == 30 || t == 31);
    FUZZ_CHECK(RGIBO_INFO[4 * s + 3] <= 16);
  }
}

void checkBoards() {
  checkBoard(MChess::m_pan);
  checkBoard(MChess::m_dpan);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size = std::min<size_t>(size, 1 + kGiboInfoFileSize + kGiboFileSize + 64);
  vp::Driver& driver = startGame();
  const uint8_t flags = size > 0 ? data[0] : 0;
  const int slot = (flags & 7) % kGiboSlots;
  const uint8_t* info = data + std::min<size_t>(size, 1);
  const size_t infoSize = size > 1 ? std::min<size_t>(size - 1, kGiboInfoFileSize) : 0;
  const uint8_t* record = info + infoSize;
  const size_t recordSize = size - (record - data);
  putFile("giboinfo.dat", info, infoSize);
  const std::string name = RmsGibo(slot);
  putFile(name.c_str(), record, recordSize);
  if (flags & 8) {
    // A save cut short: the staged moves with the description that names them.
    std::string staged(reinterpret_cast<const char*>(record), std::min<size_t>(recordSize, kGiboFileSize));
    staged.resize(kGiboFileSize);
    unsigned char desc[8] = {};
    for (int i = 0; i < 4; ++i) {
      desc[i] = 4 * slot + i < static_cast<int>(infoSize) ? info[4 * slot + i] : 0;
      desc[4 + i] = 24 + 4 * slot + i < static_cast<int>(infoSize) ? info[24 + 4 * slot + i] : 0;
    }
    staged.append(reinterpret_cast<const char*>(desc), sizeof desc);
    putFile((name + ".next").c_str(), reinterpret_cast<const uint8_t*>(staged.data()), staged.size());
  }

  // As at start-up.
  rms_loadgiboinfo();
  for (int i = 0; i < kGiboSlots; ++i) rms_loadgibo(i);
  checkRecord();
  FUZZ_CHECK(rms_savegibo(slot) == 1 && rms_savegiboinfo() == 1);

  // The record list, its play button, and every button of the viewer.
  m_nGiboSlot = kGiboSlots;
  m_nReplayOldScene = 0;
  showScene(SceneId::Replay, 0.1);
  driver.tap(172, 315 - 123 * slot);
  driver.wait(0.6);
  checkRecord();
  static const float kButtonX[] = {264, -169, 58, 58, -270, 159, -169, -55};  // ..., auto last
  for (float x : kButtonX) {
    driver.tap(x, -350);
    driver.frame();
    checkBoards();
    FUZZ_CHECK(R_GCUR >= -1 && R_GCUR < std::max(R_GN, 1));
  }
  driver.wait(2.1);
  checkBoards();

  // The same record rebuilt by a match, which then goes on playing.
  ex_bInitGame = 0;
  m_nSelectedMenu = 3;
  m_nPracticeDiff = 0;
  m_nSelectedStone = (flags >> 4) & 1;
  showScene(SceneId::ChessGame, 1.1);
  checkBoards();
  leaveScenes();
  checkRecord();
  return 0;
}
