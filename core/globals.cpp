#include "core/globals.h"

#include "core/gibo.h"
#include "core/screen.h"

#define VELLUMOR_DEFINE_SCALAR(type, name, start) type name = start;
#define VELLUMOR_DEFINE_ARRAY(type, name, count, start) type name[count];
VELLUMOR_GLOBALS(VELLUMOR_DEFINE_SCALAR, VELLUMOR_DEFINE_ARRAY)
#undef VELLUMOR_DEFINE_SCALAR
#undef VELLUMOR_DEFINE_ARRAY

// Declared in core/screen.h; defined here so that the state files build
// without the rest of the screen code.
ScreenSize mWinSize;
ScreenPoint origin;
vp::Label* mRingNum = nullptr;

namespace {
// The arrays' start values depend on the index, so they are filled in here
// rather than written out element by element.
void startArrays() {
#define VELLUMOR_SKIP_SCALAR(type, name, start)
#define VELLUMOR_START_ARRAY(type, name, count, start) \
  for (int i = 0; i < (count); ++i) name[i] = static_cast<type>(start);
  VELLUMOR_GLOBALS(VELLUMOR_SKIP_SCALAR, VELLUMOR_START_ARRAY)
#undef VELLUMOR_SKIP_SCALAR
#undef VELLUMOR_START_ARRAY
}

// The start values hold from the first line of main, as for the scalars.
[[maybe_unused]] const bool kArraysStarted = (startArrays(), true);
}  // namespace

void initGlobals() {
#define VELLUMOR_START_SCALAR(type, name, start) name = start;
#define VELLUMOR_SKIP_ARRAY(type, name, count, start)
  VELLUMOR_GLOBALS(VELLUMOR_START_SCALAR, VELLUMOR_SKIP_ARRAY)
#undef VELLUMOR_START_SCALAR
#undef VELLUMOR_SKIP_ARRAY
  startArrays();
  mWinSize = ScreenSize{};
  origin = ScreenPoint{};
  mRingNum = nullptr;
  initGiboGlobals();
}
