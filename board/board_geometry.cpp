/*
 * Answers where pieces stand, how large their images are, what those images are called and which
 * square a point falls on. Drawing figures come from one constant table indexed by chess set,
 * colour and kind, with bad indexes replaced before the lookup. squareAt goes the other way, from
 * a point to a square, using the touch rectangles of the header. Nothing here keeps state between
 * calls.
 */
#include "board/board_geometry.h"

#include "engine/codes.h"

#include <cstdio>

namespace {

struct SetTable {
  // Centre height for row 0; pieceY takes off 74 for each row below it.
  int y;
  int w[2][6];  // [white, black][king .. pawn]
  int h[2][6];
};

// White and black measure the same except in set 3, where two widths differ by one, such as 67
// against 68 for the last kind.
const SetTable kSets[8] = {
    {290, {{62, 62, 61, 61, 63, 49}, {62, 62, 61, 61, 63, 49}},
        {{131, 117, 104, 120, 112, 88}, {131, 117, 104, 120, 112, 88}}},
    {290, {{62, 62, 61, 61, 63, 49}, {62, 62, 61, 61, 63, 49}},
        {{131, 117, 104, 120, 112, 88}, {131, 117, 104, 120, 112, 88}}},
    {290, {{66, 66, 66, 67, 67, 58}, {66, 66, 66, 67, 67, 58}},
        {{117, 104, 103, 104, 104, 90}, {117, 104, 103, 104, 104, 90}}},
    {265, {{77, 68, 68, 68, 68, 67}, {77, 68, 69, 68, 68, 68}}, {{77, 68, 68, 68, 68, 68}, {77, 68, 68, 68, 68, 68}}},
    {290, {{62, 62, 61, 61, 63, 49}, {62, 62, 61, 61, 63, 49}},
        {{131, 117, 104, 120, 112, 88}, {131, 117, 104, 120, 112, 88}}},
    {290, {{68, 64, 65, 72, 72, 64}, {68, 64, 65, 72, 72, 64}},
        {{132, 121, 121, 127, 130, 118}, {132, 121, 121, 127, 130, 118}}},
    {290, {{82, 72, 62, 78, 70, 67}, {82, 72, 62, 78, 70, 67}},
        {{128, 126, 112, 142, 139, 88}, {128, 126, 112, 142, 139, 88}}},
    {290, {{61, 60, 60, 60, 64, 50}, {61, 60, 60, 60, 64, 50}},
        {{130, 114, 105, 119, 112, 86}, {130, 114, 105, 119, 112, 86}}},
};

const SetTable& setOf(int set) { return kSets[(set >= 0 && set < 8) ? set : 0]; }

}  // namespace

int pieceOffsetY(int set) { return setOf(set).y; }

PieceSize pieceSize(int set, int code) {
  // A code that is no piece is measured as the white king; pieceImage makes the same swap, so size
  // and image stay matched.
  if (!is_piece(code)) code = kWhite + kKing;
  const SetTable& t = setOf(set);
  const int side = colour_of(code) == kBlack ? 1 : 0, kind = kind_of(code);
  return {t.w[side][kind], t.h[side][kind]};
}

const char* pieceImage(int set, int code, char* buf, int len) {
  if (set < 0 || set > 7) set = 0;
  if (!is_piece(code)) code = kWhite + kKing;
  const int side = colour_of(code) == kBlack ? 1 : 0;
  // Each set owns two file numbers, white's then black's: set 2, black, kind 5 gives
  // chessman/6_6.png. The result lives in the caller's buf and is cut short if len is too small.
  std::snprintf(buf, len, "chessman/%d_%d.png", 2 * set + 1 + side, kind_of(code) + 1);
  return buf;
}

// On false, row and col are left as they were. The centre point (0, 0) falls on row 4, column 3.
bool squareAt(float dx, float dy, int& row, int& col) {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const float x0 = touchLeft(c), x1 = x0 + 73.0f;
      const float y0 = touchBottom(r), y1 = y0 + 74.0f;
      if (dx >= x0 && dx <= x1 && dy >= y0 && dy <= y1) {
        row = r;
        col = c;
        return true;
      }
    }
  }
  return false;
}
