#pragma once
// Visible area of the design surface, refreshed by the scenes from the
// director, and the ring-count label of the scene on screen.
#include "platform/types.h"

namespace vp {
class Label;
}

using ScreenSize = vp::Size;
using ScreenPoint = vp::Vec2;

extern ScreenSize mWinSize;  // visible size in design points
extern ScreenPoint origin;   // visible origin in design points

// Set by every scene that shows the ring balance, in its init; the scene owns
// the label. Scenes without one leave it alone, so it may be stale or null.
extern vp::Label* mRingNum;
// Rewrites mRingNum's text with m_nRing in decimal; nothing when it is null.
void setRingNum();
