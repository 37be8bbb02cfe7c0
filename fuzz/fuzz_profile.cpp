// Any bytes as profile, date and nickname files: loading never crashes and
// leaves every index-like value in range.
#include <cmath>
#include <cstring>

#include "core/savedata.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  startFresh();
  putFile("chesssave.dat", data, size);
  putFile("nickname.dat", data, size);
  putFile("daytime.dat", data, size);
  loadData();
  userNicknameRead();
  check_day_read();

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
  // What was loaded saves again whole.
  FUZZ_CHECK(saveData() == 1 && userNicknameWrite() == 1);
  return 0;
}
