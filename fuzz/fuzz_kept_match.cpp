// Any bytes as the match a run left unfinished, read by the title as the next
// run starts: offered only when the file is whole and valid, and continued
// into a match that stays on the board, with the computer thinking when it
// is its turn. No scene reads outside a table, and a refused file is left as
// it was.
//
// Input: byte 0 holds flags: bit 0 frames the rest as a whole file with a
// checksum that fits (so that the snapshot itself is what the fuzzer
// varies); bit 1 gives the profile the tournament round the snapshot names.
// The rest is the file, or the snapshot to frame.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/kept_match.h"
#include "core/match_mode.h"
#include "fuzz_scenes.h"
#include "menus/title.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size = std::min<size_t>(size, 1 + kKeptMatchFileSize + 16);
  vp::Driver& driver = startGame();
  const uint8_t flags = size > 0 ? data[0] : 0;
  const uint8_t* body = data + std::min<size_t>(size, 1);
  const size_t bodySize = size > 0 ? size - 1 : 0;
  std::vector<uint8_t> file(body, body + bodySize);
  MatchSnapshot s{};
  if (flags & 1) {
    std::memcpy(&s, body, std::min(bodySize, sizeof s));
    file = encodeKeptMatch(s);
  } else if (bodySize >= 12 + sizeof s) {
    std::memcpy(&s, body + 12, sizeof s);
  }
  if ((flags & 2) && s.tournament <= kNoTournament && s.stage <= kStageFinal) {
    m_nTournaCurrent = s.tournament;
    m_nTournaState = s.stage;
  }
  m_nMyChar = 3;
  putFile("match.dat", file.data(), file.size());

  Title::s_bKeptMatchAside = false;
  MatchSnapshot read{};
  const bool valid = readKeptMatch(&read) == KeptMatch::Found;
  showScene(SceneId::Title, 0.1);
  auto* title = dynamic_cast<Title*>(vp::Director::getInstance()->getRunningScene()->getChildren().front());
  FUZZ_CHECK(title != nullptr);
  const bool offered = title->getChildByTag(Title::kKeptMatch) != nullptr;
  FUZZ_CHECK(valid || !offered);
  if (!offered) {
    // Refused or held: left exactly as it was.
    std::vector<uint8_t> now(file.size() + 1);
    FILE* f = std::fopen((fuzzFolder() + "/match.dat").c_str(), "rb");
    FUZZ_CHECK(f != nullptr);
    now.resize(std::fread(now.data(), 1, now.size(), f));
    std::fclose(f);
    FUZZ_CHECK(now == file);
  } else {
    driver.tap(-115, -140);  // continue
    driver.frame();
    driver.wait(1.1);
    letTheComputerFinish();
    driver.wait(1.1);
    letTheComputerFinish();
    checkBoard(MChess::m_pan);
    checkBoard(MChess::m_dpan);
    FUZZ_CHECK(matchMode() == read.mode);
    FUZZ_CHECK(R_GN >= 0 && R_GN <= kGiboMaxMoves);
    // A tap on every row of the board plays on from wherever it is.
    for (int row = 0; row < 8; ++row) driver.tap(-36, 267.0f - 74.0f * row);
    driver.wait(0.2);
    letTheComputerFinish();
    checkBoard(MChess::m_pan);
    checkBoard(MChess::m_dpan);
  }
  leaveScenes();
  return 0;
}
