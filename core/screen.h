#pragma once
// Visible area of the design surface, refreshed by the scenes from the
// director. Plain structs until the platform's own vector types take over.

struct ScreenSize {
  float width = 0, height = 0;
};
struct ScreenPoint {
  float x = 0, y = 0;
};

extern ScreenSize mWinSize;  // visible size in design points
extern ScreenPoint origin;   // visible origin in design points
