/*
 * Fits a fixed design area into a frame, maps window points back into it, and keeps a remembered
 * window placement usable. The point mapping uses the same viewport calculation as the fitting, so
 * the two agree on where the side bars lie. Placements are written as one line of text, read back
 * strictly in that form, and fitted separately to the displays present.
 */
#include "platform/window_geometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vp {

Rect letterboxViewport(const Size& f, const Size& design) {
  if (f.width <= 0 || f.height <= 0 || design.width <= 0 || design.height <= 0) return Rect(Vec2::ZERO, f);
  // The smaller ratio makes both sides fit. A 1000 by 1000 design in a 1920 by 1080 frame gets
  // scale 1.08, a 1080 by 1080 viewport and an x offset of 420. The min calls below keep rounding
  // from exceeding the frame.
  const float scale = std::min(f.width / design.width, f.height / design.height);
  const float w = std::min(f.width, std::round(design.width * scale));
  const float h = std::min(f.height, std::round(design.height * scale));
  return Rect(std::floor((f.width - w) / 2), std::floor((f.height - h) / 2), w, h);
}

Vec2 windowToDesign(const Vec2& p, const Size& window, const Size& frame, const Size& design) {
  if (window.width <= 0 || window.height <= 0) return Vec2(-1, -1);
  const Rect v = letterboxViewport(frame, design);
  if (v.size.width <= 0 || v.size.height <= 0) return Vec2(-1, -1);
  // Window and frame may measure the same area in different units, so the point is scaled to the
  // frame first. For a 960 by 540 window on the frame above, (480, 0) becomes (960, 0) and then
  // design point (500, 1000): y is flipped to point up. Points in the bars land outside the design
  // area and are not clamped.
  const float px = p.x * frame.width / window.width, py = p.y * frame.height / window.height;
  return {(px - v.origin.x) * design.width / v.size.width,
      design.height - (py - v.origin.y) * design.height / v.size.height};
}

namespace {
long overlap(const Rect& a, int x, int y, int w, int h) {
  const long ox = long(std::min(a.getMaxX(), float(x + w)) - std::max(a.getMinX(), float(x)));
  const long oy = long(std::min(a.getMaxY(), float(y + h)) - std::max(a.getMinY(), float(y)));
  // Both sides are tested, as two negative ones would multiply to a positive area.
  return ox > 0 && oy > 0 ? ox * oy : 0;
}
}  // namespace

WindowPlacement fitWindowPlacement(const WindowPlacement& saved, const std::vector<Rect>& displays) {
  WindowPlacement p = saved;
  p.width = std::max(p.width, kMinWindowWidth);
  p.height = std::max(p.height, kMinWindowHeight);
  if (displays.empty()) return p;
  std::size_t best = 0;
  // Starting below zero makes the first display win even when nothing overlaps; on a tie the
  // earlier display stays.
  long most = -1;
  for (std::size_t i = 0; i < displays.size(); ++i)
    if (const long o = overlap(displays[i], p.x, p.y, p.width, p.height); o > most) most = o, best = i;
  // A window needs a good handful of its title bar on screen to be dragged back.
  constexpr int kGrip = 48;
  // Measures the top 48 rows of the window against an area of 48 * 8 = 384, for instance a strip 8
  // wide over the full 48 rows. Below that the window is centred on the first display.
  const bool reachable = overlap(displays[best], p.x, p.y, p.width, std::min(p.height, kGrip)) >= long(kGrip) * 8;
  const Rect& d = displays[reachable ? best : 0];
  const int dw = int(d.size.width), dh = int(d.size.height), dx = int(d.origin.x), dy = int(d.origin.y);
  // The minimum size holds as far as the display allows; a smaller display wins.
  p.width = std::max(std::min(p.width, dw), std::min(kMinWindowWidth, dw));
  p.height = std::max(std::min(p.height, dh), std::min(kMinWindowHeight, dh));
  if (!reachable) {
    p.x = dx + (dw - p.width) / 2;
    p.y = dy + (dh - p.height) / 2;
    return p;
  }
  // Keeps the top edge on the display with up to 48 rows above its bottom: on one from 0 to 1080,
  // y ends at 1032. The height was capped before, so the bounds stay in order.
  p.y = std::clamp(p.y, dy, dy + dh - std::min(p.height, kGrip));
  return p;
}

std::string formatWindowPlacement(const WindowPlacement& p) {
  char line[96];
  std::snprintf(line, sizeof line, "window %d %d %d %d %s\n", p.x, p.y, p.width, p.height,
      p.fullscreen ? "fullscreen" : "windowed");
  return line;
}

std::optional<WindowPlacement> parseWindowPlacement(const std::string& text) {
  // Positions may be negative (a display left of or above the main one);
  // sizes are those of a real screen.
  constexpr long kFar = 1 << 16;
  std::string s = text;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  // An embedded null would end the scan below early and hide whatever follows it.
  if (s.find('\0') != std::string::npos) return std::nullopt;
  if (s.rfind("window ", 0) != 0) return std::nullopt;
  const char* c = s.c_str() + 7;
  long v[4];
  for (long& n : v) {
    // strtol itself would skip blanks and accept a plus sign, neither of which the writer
    // produces.
    if (std::isspace(static_cast<unsigned char>(*c)) || *c == '+') return std::nullopt;
    char* end = nullptr;
    n = std::strtol(c, &end, 10);
    // Rejects a field without digits and one not followed by a space. Numbers too big for long are
    // clamped by strtol and fail the range test.
    if (end == c || *end != ' ' || n < -kFar || n > kFar) return std::nullopt;
    c = end + 1;
  }
  // Takes the whole rest of the line, so extra text after the mode is refused too.
  const std::string mode = c;
  if (mode != "fullscreen" && mode != "windowed") return std::nullopt;
  if (v[2] < kMinWindowWidth || v[3] < kMinWindowHeight) return std::nullopt;
  WindowPlacement p;
  p.x = int(v[0]);
  p.y = int(v[1]);
  p.width = int(v[2]);
  p.height = int(v[3]);
  p.fullscreen = mode == "fullscreen";
  return p;
}

}  // namespace vp
