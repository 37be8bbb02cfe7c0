#pragma once
// The desktop window's geometry as plain arithmetic: where the design area
// sits in a window of any shape, where a click lands on it, and where a
// remembered window may reopen. The SDL backend feeds these the window's
// real sizes; nothing here asks the system.
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace vp {

// The design area at the largest size that keeps its shape, centred in the
// frame (pixels); the rest are bars.
Rect letterboxViewport(const Size& framePixels, const Size& design);

// A point in window points (y down) to design points (y up). The window's
// points and the frame's pixels differ on a high-density screen; points on
// the bars fall outside (0, 0)-(design).
Vec2 windowToDesign(const Vec2& windowPoint, const Size& windowPoints, const Size& framePixels, const Size& design);

// A window's place: its frame's top-left corner and its inside's size in
// screen points when windowed, and whether it was full screen.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};
constexpr int kMinWindowWidth = 160, kMinWindowHeight = 240;

// Where a remembered window reopens on the displays there are now (their
// usable areas, the first being the main one): no larger than the display it
// is mostly on, never smaller than the minimum, with its top edge on that
// display; one that is (nearly) off every display is centred on the main one.
WindowPlacement fitWindowPlacement(const WindowPlacement& saved, const std::vector<Rect>& displays);

// The window file's one line, and its reading: anything but a well-formed
// line with sizes in range is refused.
std::string formatWindowPlacement(const WindowPlacement& p);
std::optional<WindowPlacement> parseWindowPlacement(const std::string& text);

}  // namespace vp
