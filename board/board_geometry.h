#pragma once
// Where squares, pieces and markers sit on the 640 x 960 design screen, as
// offsets from the centre of the visible area, and the size of each piece
// image of every chess set.

// Row and column 0..7, as a record or a peer may give them otherwise.
constexpr bool onBoard(int row, int col) { return row >= 0 && row < 8 && col >= 0 && col < 8; }

struct PieceSize {
  int w;
  int h;
};

// Vertical offset of piece centres for chess set `set` (out-of-range sets
// fall back to set 0, since the set index comes from the profile file).
int pieceOffsetY(int set);
// Texture rectangle size (0, 0, w, h) of piece code 0..11 in chess set `set`.
PieceSize pieceSize(int set, int code);
// "chessman/%d_%d.png" of piece code 0..11 in chess set `set`.
const char* pieceImage(int set, int code, char* buf, int len);

inline float squareX(int col) { return -255.0f + 73.0f * col; }
inline float pieceY(int set, int row) { return static_cast<float>(pieceOffsetY(set)) - 74.0f * row; }
inline float lastMarkY(int row) { return 268.0f - 74.0f * row; }
inline float dangerY(int row) { return 265.0f - 74.0f * row; }

// The touch rectangle of a square: x from touchLeft to touchLeft + 73, y
// from touchBottom to touchBottom + 74, bounds included.
inline float touchLeft(int col) { return -291.0f + 73.0f * col; }
inline float touchBottom(int row) { return 230.0f - 74.0f * row; }
// A point well inside that rectangle, where a tap on the square lands.
inline float touchCentreY(int row) { return touchBottom(row) + 37.0f; }

// The square whose touch rectangle holds the point (dx, dy) from the centre,
// rows scanned from the top and columns from the left, bounds included; so a
// point on a shared border belongs to the upper row and to the left column.
bool squareAt(float dx, float dy, int& row, int& col);
