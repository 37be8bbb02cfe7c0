#pragma once
// The chess sets and boards on sale: prices, tile images, texts in the three
// languages and where each tile and its marks sit on the shop screen (design
// points from the centre of the visible area).
#include <string>

#include "platform/types.h"

enum class ShopKind { Chessman, Board };

inline constexpr int kChessmanCount = 8;
inline constexpr int kBoardCount = 6;

int itemCount(ShopKind kind);
// Whether `index` names an item of that catalogue.
bool isItem(ShopKind kind, int index);
// Rings a purchase charges; 0 for an index outside the catalogue.
int itemPrice(ShopKind kind, int index);
// "shop/chess1.png" ...; "" for an index outside the catalogue.
const char* itemTile(ShopKind kind, int index);

// Catalogue texts. `country` 1 is Korean, 2 Japanese, anything else English;
// an index outside the catalogue gives "".
std::string strChessmanName(int country, int index);
std::string strChessmanExp(int country, int index);
std::string strBoardName(int country, int index);
std::string strBoardExp(int country, int index);
std::string itemName(ShopKind kind, int country, int index);
std::string itemExp(ShopKind kind, int country, int index);
// The not-enough-rings popup's text.
std::string strNotEnoughRings(ShopKind kind, int country);

// Layout: the tile, its owned / equipped mark and the cursor above it.
vp::Vec2 tileOffset(ShopKind kind, int index);
vp::Vec2 markOffset(ShopKind kind, int index);
vp::Vec2 cursorOffset(ShopKind kind, int index);
