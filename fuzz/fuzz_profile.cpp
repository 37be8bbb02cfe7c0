// Any bytes as the profile, date and nickname files, read by the start-up,
// then shown where the game shows them: the title (with the day's reward),
// the tournament lobby, both shops and the settings. Loading leaves every
// index-like value in range, what was loaded saves again whole, and no
// scene reads outside a table.
//
// Input: the profile's 283 bytes, then 5 bytes of the date file, then 31 of
// the nickname file; a short input makes short (or empty) files.
#include <algorithm>
#include <cstring>

#include "core/launch.h"
#include "core/savedata.h"
#include "fuzz_scenes.h"

namespace {

void checkProfile() {
  FUZZ_CHECK(m_nMyChar >= 0 && m_nMyChar <= 16);
  FUZZ_CHECK(m_nEquipChessman >= 0 && m_nEquipChessman <= 7 && m_bChessmanBuy[m_nEquipChessman]);
  FUZZ_CHECK(m_nEquipBoard >= 0 && m_nEquipBoard <= 5 && m_bBoardBuy[m_nEquipBoard]);
  FUZZ_CHECK(m_nGiboSlot >= 0 && m_nGiboSlot <= 6);
  FUZZ_CHECK(m_nTournaState >= 0 && m_nTournaState <= 3);
  FUZZ_CHECK(m_nTournaCurrent >= 0 && m_nTournaCurrent <= 20);
  for (int v : m_nTournaPlayer) FUZZ_CHECK(v >= 0 && v <= 16);
  for (int v : m_nChampionNum) FUZZ_CHECK(v >= 0 && v <= 5);
  FUZZ_CHECK(m_fBgmVolume >= 0.0f && m_fBgmVolume <= 1.0f);
  FUZZ_CHECK(m_fEftVolume >= 0.0f && m_fEftVolume <= 1.0f);
  FUZZ_CHECK(m_cMoreGame >= 0 && m_cMoreGame <= 5);
  FUZZ_CHECK(countryIndex() >= 0 && countryIndex() <= 2);
  FUZZ_CHECK(m_cNickname[29] == 0 && std::strlen(m_cNickname) <= 29);
  FUZZ_CHECK(m_cDayCheckTime[4] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  startGame();
  const size_t profile = std::min<size_t>(size, kProfileFileSize);
  const size_t day = std::min<size_t>(size - profile, 5);
  const size_t nick = std::min<size_t>(size - profile - day, 31);
  putFile("chesssave.dat", data, profile);
  putFile("daytime.dat", data + profile, day);
  putFile("nickname.dat", data + profile + day, nick);

  launchDataSteps();
  checkProfile();
  FUZZ_CHECK(saveData() == 1 && userNicknameWrite() == 1 && check_day_write() == 1);

  for (SceneId id : {SceneId::Title, SceneId::Tournament, SceneId::ChessShop, SceneId::BoardShop, SceneId::Setting}) {
    showScene(id, 1.1);
    checkProfile();
  }
  leaveScenes();
  return 0;
}
