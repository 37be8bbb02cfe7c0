#include "core/screen.h"

#include <string>

#include "core/globals.h"
#include "platform/label.h"

ScreenSize mWinSize;
ScreenPoint origin;
vp::Label* mRingNum = nullptr;

void initScreenGlobals() {
  mWinSize = ScreenSize{};
  origin = ScreenPoint{};
  mRingNum = nullptr;
}

void setRingNum() {
  if (mRingNum) mRingNum->setString(std::to_string(m_nRing));
}
