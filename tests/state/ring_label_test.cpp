/*
 * Checks that setRingNum writes the global m_nRing as decimal text into the label mRingNum points
 * to, and that a call without a label gets through.
 */
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/screen.h"
#include "platform/driver.h"
#include "platform/platform.h"

namespace {

TEST(RingLabelTest, RewritesTheLabelOfTheSceneOnScreen) {
  vp::Driver driver;
  initGlobals();
  setRingNum();  // no ring label yet: nothing to do

  vp::Label* label = vp::Label::createWithSystemFont("0", "Arial", 24);
  ASSERT_NE(label, nullptr);
  label->retain();
  mRingNum = label;
  for (int rings : {3000, 0, -15, 2147483647}) {
    m_nRing = rings;
    setRingNum();
    EXPECT_EQ(label->getString(), std::to_string(rings));
  }
  // Cleared before the release, so the global never points to a freed label.
  mRingNum = nullptr;
  label->release();
}

}  // namespace
