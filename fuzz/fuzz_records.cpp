// Any bytes as a record file and as the slot descriptions: a record that is
// accepted can always be walked on the board.
#include "fuzz_folder.h"
#include "records/gibo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  startFresh();
  putFile("giboinfo.dat", data, size);
  putFile("gone.dat", data, size);
  rms_loadgiboinfo();
  rms_loadgibo(0);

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
  FUZZ_CHECK(rms_savegibo(0) == 1 && rms_savegiboinfo() == 1);
  return 0;
}
