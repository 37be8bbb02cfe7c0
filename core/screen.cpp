/*
 * Copies the ring balance into whichever label mRingNum points to.
 */
#include "core/screen.h"

#include <string>

#include "core/globals.h"
#include "platform/label.h"

void setRingNum() {
  if (mRingNum) mRingNum->setString(std::to_string(m_nRing));
}
