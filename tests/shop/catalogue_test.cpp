// The catalogue's table: what a purchase charges against what the player reads.
#include <gtest/gtest.h>

#include <string>

#include "shop/catalogue.h"

namespace {

// Checks the catalogue's prices, names and descriptions by calling its functions directly, with no
// scene or driver. One test walks a table of expected prices and compares each with both the price
// charged and the price written at the end of the description in English (0), Korean (1) and
// Japanese (2). The other passes numbers outside the tables and pins the fallbacks: English for a
// language, empty text and price 0 for an item.
struct PriceCase {
  ShopKind kind;
  int index;
  int price;
};

// Written out here rather than read from the catalogue, so a price changed there must be changed
// here too.
const PriceCase kPrices[] = {
    {ShopKind::Chessman, 0, 0},
    {ShopKind::Chessman, 1, 5000},
    {ShopKind::Chessman, 2, 10000},
    {ShopKind::Chessman, 3, 5000},
    {ShopKind::Chessman, 4, 5000},
    {ShopKind::Chessman, 5, 15000},
    {ShopKind::Chessman, 6, 15000},
    {ShopKind::Chessman, 7, 5000},
    {ShopKind::Board, 0, 0},
    {ShopKind::Board, 1, 5000},
    {ShopKind::Board, 2, 10000},
    {ShopKind::Board, 3, 5000},
    {ShopKind::Board, 4, 10000},
    {ShopKind::Board, 5, 15000},
};

// The size check must come first: the sizes are unsigned, so a tail longer than s would make the
// start position wrap round.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Catalogue, EveryDescriptionStatesThePriceThatIsCharged) {
  for (const PriceCase& c : kPrices) {
    SCOPED_TRACE(std::string(c.kind == ShopKind::Chessman ? "set " : "board ") + std::to_string(c.index));
    EXPECT_EQ(itemPrice(c.kind, c.index), c.price);
    // Korean and Japanese set texts carry a space at each end.
    const std::string pad = c.kind == ShopKind::Chessman ? " " : "";
    // For 5000 the English text must end in a last line reading exactly "It costs Ring 5000".
    const std::string p = std::to_string(c.price);
    if (c.price == 0) {
      EXPECT_TRUE(endsWith(itemExp(c.kind, 0, c.index), "\nBuilt-in"));
      EXPECT_TRUE(endsWith(itemExp(c.kind, 1, c.index), "\n기본제공" + pad));
      EXPECT_TRUE(endsWith(itemExp(c.kind, 2, c.index), "\n基本" + pad));
    } else {
      EXPECT_TRUE(endsWith(itemExp(c.kind, 0, c.index), "\nIt costs Ring " + p));
      EXPECT_TRUE(endsWith(itemExp(c.kind, 1, c.index), "\n가격:" + p + "링" + pad));
      EXPECT_TRUE(endsWith(itemExp(c.kind, 2, c.index), "\n価格:" + p + "リング" + pad));
    }
    for (int country : {1, 2}) {
      const std::string name = itemName(c.kind, country, c.index);
      // Stops here on an empty name, because front() and back() need at least one character.
      ASSERT_FALSE(name.empty());
      EXPECT_EQ(name.front() == ' ' && name.back() == ' ', c.kind == ShopKind::Chessman) << name;
    }
  }
}

TEST(Catalogue, AnUnknownLanguageReadsAsEnglishAndAnUnknownItemAsNothing) {
  for (int country : {-1, 3, 7, 255}) {
    EXPECT_EQ(strChessmanName(country, 2), "Matryoshka chess") << country;
    EXPECT_EQ(strChessmanExp(country, 2), strChessmanExp(0, 2)) << country;
    EXPECT_EQ(strBoardName(country, 4), "Ice chess board") << country;
    EXPECT_EQ(strBoardExp(country, 4), strBoardExp(0, 4)) << country;
    EXPECT_EQ(strNotEnoughRings(ShopKind::Board, country), "Out of the ring.\nAfter getting the ring use.");
  }
  EXPECT_EQ(strChessmanName(1, 5), " 고양이 병사 체스말 ");
  EXPECT_EQ(strBoardName(2, 5), "黒檀チェス盤");
  EXPECT_EQ(strNotEnoughRings(ShopKind::Chessman, 2), " リングが不足しています。 ");
  EXPECT_EQ(strNotEnoughRings(ShopKind::Board, 2), "リングが不足しています。");
  // Sets end at 7, so 8 is the first index past them; boards end at 5, hence the 6 below.
  for (int index : {-1, 8, 100}) {
    EXPECT_EQ(strChessmanName(0, index), "");
    EXPECT_EQ(strChessmanExp(2, index), "");
    EXPECT_EQ(itemPrice(ShopKind::Chessman, index), 0);
  }
  EXPECT_EQ(strBoardName(0, 6), "");
  EXPECT_FALSE(isItem(ShopKind::Board, 6));
  EXPECT_TRUE(isItem(ShopKind::Chessman, 7));
}

}  // namespace
