/*
 * Holds the two fixed item tables of the shop and answers questions about them by kind and index.
 * Price, tile and text lookups go through item(), which turns a bad index into null, so they can
 * fall back to 0 or an empty string. The layout functions make no such check and simply split the
 * index into a column and a row. Nothing here changes at run time: who owns or wears what is kept
 * by the caller.
 */
#include "shop/catalogue.h"

namespace {

// The text arrays are indexed by the result of language(), so the order English, Korean, Japanese
// must match its 0, 1, 2.
struct Item {
  const char* tile;
  int price;
  const char* name[3];  // English, Korean, Japanese
  const char* exp[3];
};

// The price column is what a purchase charges; the descriptions repeat it
// for the player and must agree with it (a test holds them together).
const Item kChessmen[kChessmanCount] = {
    {"shop/chess1.png", 0, {"Marble Chess", " 대리석 체스말 ", " 大理石チェス駒 "},
        {"Marble Chess\nBuilt-in", " 대리석으로 조각한 체스말\n기본제공 ", " 大理石で彫刻したチェス駒\n基本 "}},
    {"shop/chess2.png", 5000, {"Gold/Silver chess", " 금,은 체스말 ", " 金銀チェス駒 "},
        {"Made of gold and silver, luxury chess\nIt costs Ring 5000",
            " 순도 99.99%의 금과 은으로 만든 고급스러운 체스말\n가격:5000링 ",
            " 純度99.99%の金と銀で作った高級チェス駒\n価格:5000リング "}},
    {"shop/chess3.png", 10000, {"Matryoshka chess", " 마트료시카 체스말 ", " マトリョシカチェス駒 "},
        {"Russian nesting/ed doll chess\nIt costs Ring 10000", " 나무로 만든 러시아 인형 모양의 체스말\n가격:10000링 ",
            " 木で作ったロシア人形模様のチェス駒\n価格:10000リング "}},
    {"shop/chess4.png", 5000, {"Wooden tile chess", " 우든 타일 체스말 ", " ウッドタイルチェス駒 "},
        {"Tile-shaped wooden chess\nIt costs Ring 5000", " 나무로 만든 타일 형태의 체스말\n가격:5000링 ",
            " 木で作ったタイル形態のチェス駒\n価格:5000リング "}},
    {"shop/chess5.png", 5000, {"Crystal chess", " 크리스탈 체스말 ", " クリスタルチェス駒 "},
        {"Made with sparkling crystal chess\nIt costs Ring 5000", " 최고급 크리스털로 만든 체스말\n가격:5000링 ",
            " 最高級クリスタルで作ったチェス駒\n価格:5000リング "}},
    {"shop/chess6.png", 15000, {"Cat chess", " 고양이 병사 체스말 ", " 猫兵士チェス駒 "},
        {"Cat chess.\nTraded among collectors traded at high prices\nIt costs Ring 15000",
            " 고양이를 주제로 한 체스말\n수집가들 사이에서 고가로 거래된다.\n가격:15000링 ",
            " 猫を主題としたチェス駒\nの収集家の間で高価で取引される。\n価格:15000リング "}},
    {"shop/chess7.png", 15000, {"Toy chess", " 장난감 병사 체스말 ", " おもちゃ兵士チェス駒 "},
        {"Toy chess\nIt costs Ring 15000", " 장난감으로 표현한 체스말\n가격:15000링 ",
            " おもちゃで表現したチェス駒\n価格:15000リング "}},
    {"shop/chess8.png", 5000, {"Wooden chess", " 목제 체스말 ", " 木製チェス駒 "},
        {"Advanced chess made of mahogany\nIt costs Ring 5000", " 마호가니로 제작한 고급 체스말\n가격:5000링 ",
            " マホガニーで製作した高級チェス駒\n価格:5000リング "}},
};

// A row's position is the item's index, which the shop also uses for its ownership flags and the
// equipped number. Reordering rows would therefore give players a different board from the one
// they bought. Row 0 is the free one that ShopLayer falls back to for a bad index, so it has to
// stay first.
const Item kBoards[kBoardCount] = {
    {"shop/board1.png", 0, {"Black chess board", "흑색 대리석 체스판", "黒色大理石チェス盤"},
        {"Black and white marble chessboard\nBuilt-in", "흑색과 백색 대리석 체스판\n기본제공",
            "黒色と白色大理石チェス盤\n基本"}},
    {"shop/board2.png", 5000, {"Red chess board", "적색 대리석 체스판", "赤色大理石チェス盤"},
        {"Red and white marble chessboard\nIt costs Ring 5000", "적색과 백색 대리석 체스판\n가격:5000링",
            "赤色と白色大理石チェス盤\n価格:5000リング"}},
    {"shop/board3.png", 10000, {"Marble chess board", "마블 체스판", "マーブルチェス盤"},
        {"Yellow marble chessboard\nIt costs Ring 10000", "황색 계열 대리석 체스판\n가격:10000링",
            "黄色大理石チェス盤\n価格:10000リング"}},
    {"shop/board4.png", 5000, {"Blue chess board", "청색 대리석 체스판", "青色大理石チェス盤"},
        {"Blue and white marble chessboard\nIt costs Ring 5000", "청색과 백색 대리석 체스판\n가격:5000링",
            "青色と白色大理石チェス盤\n価格:5000リング"}},
    {"shop/board5.png", 10000, {"Ice chess board", "얼음 체스판", "氷チェス盤"},
        {"Ice chess board. Can be used only in winter?\nIt costs Ring 10000",
            "얼음조각으로 만든 체스판.\n겨울에만 사용 가능한가?\n가격:10000링",
            "氷片で作ったチェス盤\n冬にのみ使用可能なのか?\n価格:10000リング"}},
    {"shop/board6.png", 15000, {"Ebony chess board", "흑단 체스판", "黒檀チェス盤"},
        {"Ebony chessboard craftsmen roses entered\nIt costs Ring 15000",
            "흑단에 장미무늬의 공예가 들어간 체스판\n가격:15000링",
            "黒檀にローズ柄を工芸が入っているチェス盤\n価格:15000リング"}},
};

// Any language index but Korean and Japanese reads as English.
int language(int country) { return (country == 1 || country == 2) ? country : 0; }

// The pointer leads into a constant table, so it stays valid for the whole run and nobody frees
// it. Callers must test it for null before reading.
const Item* item(ShopKind kind, int index) {
  if (!isItem(kind, index)) return nullptr;
  return kind == ShopKind::Chessman ? &kChessmen[index] : &kBoards[index];
}

// The column count also decides the wrapping: eight sets fill two rows of four, six boards two
// rows of three.
int columns(ShopKind kind) { return kind == ShopKind::Chessman ? 4 : 3; }

// Column x of the tiles and of the marks; rows are 165 points apart.
float tileX(ShopKind kind, int column) {
  // Both grids are centred on 0: the sets stand at -234, -78, 78 and 234, the boards at -200, 0
  // and 200.
  return kind == ShopKind::Chessman ? -234.0f + 156.0f * column : -200.0f + 200.0f * column;
}
float markX(ShopKind kind, int column) {
  // Marks use a spacing equal to the tiles' but their own start, so a set's mark sits 1 point left
  // of its tile's centre and a board's 8 points right.
  return kind == ShopKind::Chessman ? -235.0f + 156.0f * column : -192.0f + 200.0f * column;
}

}  // namespace

int itemCount(ShopKind kind) { return kind == ShopKind::Chessman ? kChessmanCount : kBoardCount; }

// The lower bound matters as much as the upper one, because indexes arrive from node tags and from
// globals that may hold a negative number.
bool isItem(ShopKind kind, int index) { return index >= 0 && index < itemCount(kind); }

int itemPrice(ShopKind kind, int index) {
  const Item* it = item(kind, index);
  return it ? it->price : 0;
}

const char* itemTile(ShopKind kind, int index) {
  const Item* it = item(kind, index);
  return it ? it->tile : "";
}

std::string itemName(ShopKind kind, int country, int index) {
  const Item* it = item(kind, index);
  // language() folds an unknown country to 0 before the lookup, so the three-entry array is never
  // read out of range.
  return it ? it->name[language(country)] : "";
}

std::string itemExp(ShopKind kind, int country, int index) {
  const Item* it = item(kind, index);
  return it ? it->exp[language(country)] : "";
}

std::string strChessmanName(int country, int index) { return itemName(ShopKind::Chessman, country, index); }
std::string strChessmanExp(int country, int index) { return itemExp(ShopKind::Chessman, country, index); }
std::string strBoardName(int country, int index) { return itemName(ShopKind::Board, country, index); }
std::string strBoardExp(int country, int index) { return itemExp(ShopKind::Board, country, index); }

std::string strNotEnoughRings(ShopKind kind, int country) {
  // Switching on language() rather than on the raw country sends unknown values to the English
  // default. The kind matters just for Japanese, where the chess-set text carries a blank at each
  // end.
  switch (language(country)) {
    case 1: return "링이 부족합니다.\n구매후 이용하세요.";
    case 2: return kind == ShopKind::Chessman ? " リングが不足しています。 " : "リングが不足しています。";
    default: return "Out of the ring.\nAfter getting the ring use.";
  }
}

vp::Vec2 tileOffset(ShopKind kind, int index) {
  // Set 5 gives column 1 and row 1, so its tile lies at (-78, 26); board 5 gives column 2 and row
  // 1, so (200, 26). The index must not be negative, as the remainder would then be negative too.
  const int c = index % columns(kind), r = index / columns(kind);
  return vp::Vec2(tileX(kind, c), 191.0f - 165.0f * r);
}

vp::Vec2 markOffset(ShopKind kind, int index) {
  const int c = index % columns(kind), r = index / columns(kind);
  // 127 is 64 points below the tile's centre at 191, and the second row comes to -38.
  return vp::Vec2(markX(kind, c), 127.0f - 165.0f * r);
}

vp::Vec2 cursorOffset(ShopKind kind, int index) {
  const int c = index % columns(kind), r = index / columns(kind);
  // The arrow stands 81 points above the tile's centre, at 272 for the first row and 107 for the
  // second. It takes its x from markX(), so it lines up with the mark and not exactly with the
  // tile.
  return vp::Vec2(markX(kind, c), 272.0f - 165.0f * r);
}
