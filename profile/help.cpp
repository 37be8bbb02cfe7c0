/*
 * Shows six pages of chess rules, one at a time, with a page number and two arrows. The texts sit
 * in one table for each language, and static functions turn a country and a page number into text,
 * font size and page label. init builds the labels from m_nPage; each arrow then changes m_nPage
 * and calls showPage, which refreshes both labels. The back button and the back key share one
 * callback, which returns to the match or to the title depending on m_nHelpOldState.
 */
#include "profile/help.h"

#include "core/globals.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "ui/scaffold.h"

using namespace vp;

namespace {

// Sizes the three tables as well as the ring. A table with fewer strings still compiles, but its
// last entries are null and cannot be turned into a std::string.
constexpr int kPages = 6;

// Neighbouring literals join into one string, and a comma ends a page. A comma lost between two
// pages merges them, shifts the later ones and leaves the last entry null. The figures in the
// text, such as five levels, twenty tournaments, fifteen minutes and thirty seconds, are plain
// words here, so a change to the game's rules must be copied in by hand.
const char* const kUs[kPages] = {
    // 1
    "-Chess is one of the world's most popular games, played by millions of people at home, in "
    "clubs, in schools and in tournaments all over the world.\n"
    "-It is a game of skill for two players. Nothing is left to luck: every move is your own "
    "decision.\n"
    "-Chess trains memory, patience and planning, and no two games are ever quite the same.\n"
    "-In this game you can practise against the computer at five levels, play a friend on the same "
    "screen, follow a career through twenty tournaments, and save your best games to replay them "
    "move by move.",
    // 2
    "<Movement>\n"
    "-The board has 64 squares in eight rows and eight columns, light and dark in turn.\n"
    "-Each player starts with sixteen pieces: a king, a queen, two rooks, two bishops, two knights "
    "and eight pawns. White moves first, then the players take turns.\n"
    "-No piece may pass through another (only the knight jumps), and none may land on a square held "
    "by a piece of its own side. Moving onto an enemy piece captures it.\n"
    "-The king moves one square in any direction. It may never move onto a square attacked by an "
    "enemy piece.\n"
    "-The rook moves any number of squares along a row or a column.\n"
    "-The bishop moves any number of squares along a diagonal, so it always stays on squares of one "
    "colour.",
    // 3
    "-The queen combines the power of the rook and bishop: it moves any number of squares along a "
    "row, a column or a diagonal. It is the strongest piece on the board.\n"
    "-The knight moves in the shape of an L: two squares along a row or a column, then one square "
    "to the side. It is the only piece that jumps over others, and it always lands on a square of "
    "the other colour.\n"
    "-The pawn moves straight forward one square. From its starting square it may move two squares "
    "at once, if both are empty.\n"
    "-Unlike the other pieces, the pawn does not capture the way it moves: it captures one square "
    "diagonally forward.\n"
    "-A pawn never moves backwards, and a pawn with a piece right in front of it cannot move "
    "forward.",
    // 4
    "<Castling>\n"
    "-Once in a game, a player may move the king and a rook together: the king moves two squares "
    "towards the rook, and the rook jumps over the king to the square beside it.\n"
    "-It is allowed only if neither the king nor that rook has moved yet, the squares between them "
    "are empty, the king is not in check, and the king does not cross or land on an attacked "
    "square.\n"
    "-Castling keeps the king safe and brings the rook into play.\n"
    "<En passant>\n"
    "-When a pawn moves two squares from its starting square and lands beside an enemy pawn, that "
    "pawn may capture it as if it had moved only one square.\n"
    "-The capture must be made on the very next move, or the chance is gone.",
    // 5
    "<Promotion>\n"
    "-A pawn that reaches the far row is promoted at once: it becomes a queen, a rook, a bishop or "
    "a knight, as its player chooses.\n"
    "-Most players choose a queen, but another piece is sometimes better. You may have several "
    "queens at the same time.\n"
    "<Giving up>\n"
    "-A player who sees no hope may give up at any time, from the menu below the board; the "
    "opponent wins the game.\n"
    "<Time>\n"
    "-Against the computer you have fifteen minutes for your moves. When they are used up, you "
    "have thirty seconds for each move, and a player whose time runs out loses the game.",
    // 6
    "<Draw>\n"
    "-A game can also end with no winner.\n"
    "-By agreement: both players accept a draw.\n"
    "-By stalemate: the player to move is not in check but has no legal move.\n"
    "-By repetition: the same position comes back three times.\n"
    "-By the fifty-move rule: fifty moves by each side pass with no capture and no pawn move.\n"
    "-By insufficient material: neither side has enough pieces left to checkmate, for example "
    "king against king, or king and bishop against king.",
};

// The pages are not translations of the English ones and divide the subject differently: the pawn
// is on page 2 here and on page 3 in English. Edit each language on its own.
const char* const kKr[kPages] = {
    // 1
    "-체스(chess)는 가로와 세로가 각각 8줄씩 64칸으로 나뉜 판 위에서 두 사람이 겨루는 "
    "게임입니다.\n"
    "-칸은 밝은 색과 어두운 색이 번갈아 칠해져 있습니다.\n"
    "-한 사람은 백, 다른 사람은 흑의 말 16개로 시작하며, 언제나 백이 먼저 둡니다.\n"
    "-상대 킹이 어떻게 해도 공격을 피할 수 없게 만들면 이깁니다.",
    // 2
    "<폰>\n"
    "-폰은 앞으로 한 칸씩 움직입니다. 처음 움직일 때는 두 칸을 갈 수도 있습니다.\n"
    "-상대 말은 앞쪽 대각선 한 칸에 있을 때만 잡을 수 있고, 뒤로는 갈 수 없습니다.\n"
    "<룩>\n"
    "-룩은 가로나 세로로 원하는 만큼 움직입니다.\n"
    "-다른 말을 뛰어넘을 수는 없습니다.",
    // 3
    "<비숍>\n"
    "-비숍은 대각선으로 원하는 만큼 움직이며, 처음 놓인 색의 칸에만 머뭅니다.\n"
    "<나이트>\n"
    "-나이트는 한 방향으로 두 칸, 옆으로 한 칸, 'L'자 모양으로 움직입니다.\n"
    "-다른 말을 뛰어넘을 수 있는 유일한 말입니다.\n"
    "<퀸>\n"
    "-퀸은 가로, 세로, 대각선으로 원하는 만큼 움직이는 가장 강한 말입니다.",
    // 4
    "<킹>\n"
    "-킹은 모든 방향으로 한 칸씩 움직이며, 공격받는 칸으로는 갈 수 없습니다.\n"
    "<캐슬링>\n"
    "-킹과 룩이 한 번도 움직이지 않았고 사이가 비어 있으면, 킹을 룩 쪽으로 두 칸 옮기고 룩을 "
    "킹 너머로 옮깁니다. 체크 중이거나 킹이 지나는 칸이 공격받으면 할 수 없습니다.\n"
    "<앙파상>\n"
    "-두 칸 전진한 폰이 상대 폰 옆에 서면, 바로 다음 수에 한 칸만 전진한 것처럼 잡을 수 "
    "있습니다.",
    // 5
    "<프로모션>\n"
    "-폰이 상대편 끝 줄에 닿으면 퀸, 룩, 비숍, 나이트 중 하나로 바뀝니다.\n"
    "<체크>\n"
    "-킹이 상대 말에게 공격받는 상태를 체크라고 합니다.\n"
    "-체크를 받으면 킹을 피하거나, 공격하는 말을 잡거나, 그 사이를 막아야 합니다.",
    // 6
    "<체크메이트>\n"
    "-체크를 어떤 방법으로도 피할 수 없으면 체크메이트이며, 그 킹의 편이 집니다.\n"
    "<스테일메이트>\n"
    "-체크는 아니지만 둘 수 있는 수가 하나도 없으면 비깁니다.\n"
    "<무승부>\n"
    "-같은 국면이 세 번 반복되거나, 양쪽 모두 체크메이트할 말이 남지 않으면 무승부입니다.",
};

// Topics fall differently here too: en passant is on page 5, while the English and Korean tables
// have it on page 4. Promotion is told twice, on pages 2 and 5, so a change to one must reach the
// other.
const char* const kJp[kPages] = {
    // 1
    "チェスは、2人で行うボードゲームの一種である。\n"
    "-白と黒に分かれ、それぞれキング、クイーン、ルーク、ビショップ、ナイト、ポーンの6種類16個の"
    "駒を使う。\n"
    "-先手は必ず白である。\n"
    "-相手のキングを逃げられない状態にすれば勝ちとなる。",
    // 2
    "<ポーン>\n"
    "-ポーンは前に1マスずつ進む。最初の1手だけは2マス進むこともできる。\n"
    "-駒を取るときは斜め前の1マスに進む。後ろには戻れない。\n"
    "-一番奥の列に着いたポーンは、クイーン、ルーク、ビショップ、ナイトのどれかに必ず成る。"
    "どれに成るかは自分で選ぶ。",
    // 3
    "<ルーク>\n"
    "-縦と横に何マスでも進める。\n"
    "<ビショップ>\n"
    "-斜めに何マスでも進める。最初にいた色のマスから出ることはない。\n"
    "<ナイト>\n"
    "-縦か横に2マス進み、そこから横に1マス曲がる、L字形に動く。\n"
    "-他の駒を飛び越えられる唯一の駒である。",
    // 4
    "<クイーン>\n"
    "-縦、横、斜めに何マスでも進める最強の駒である。\n"
    "<キング>\n"
    "-全ての方向に1マスずつ動く。攻撃されているマスには動けない。\n"
    "<キャスリング>\n"
    "-キングもルークも一度も動いておらず間に駒がない時、キングをルーク側に2マス動かし、"
    "ルークをキングの反対側に置く。チェック中や、キングが通るマスが攻撃されている時はできない。",
    // 5
    "<アンパッサン>\n"
    "-2マス進んだポーンが相手のポーンの横に並んだ時、相手はすぐ次の手に限り、1マス進んだものと"
    "みなして取ることができる。\n"
    "<プロモーション>\n"
    "-奥の列に着いたポーンは、キング以外の好きな駒に成る。\n"
    "<チェック>\n"
    "-キングが攻撃されている状態。逃げるか、攻撃している駒を取るか、間をふさがなければならない。",
    // 6
    "<チェックメイト>\n"
    "-チェックをどうしても防げない状態。キングを詰まされた側の負けとなる。\n"
    "<ステイルメイト>\n"
    "-チェックされていないのに、動かせる手が一つもない状態。引き分けとなる。\n"
    "<引き分け>\n"
    "-同じ局面が3回繰り返された時や、双方にチェックメイトできる駒が残っていない時も引き分けとなる。",
};

// Keeps every table lookup in range: 0 to 4 pass through, and anything else, such as -1, 5 or 99,
// gives 5, the last page. It does not wrap; the ring is made by the arrow callbacks.
int pageIndex(int page) { return (page >= 0 && page < kPages - 1) ? page : kPages - 1; }

}  // namespace

std::string Help::strHelp_us(int page) { return kUs[pageIndex(page)]; }
std::string Help::strHelp_kr(int page) { return kKr[pageIndex(page)]; }
std::string Help::strHelp_jp(int page) { return kJp[pageIndex(page)]; }

// Goes through pageIndex like the texts, so number and text agree even for an odd page: 0 gives "1
// / 6" and -1 gives "6 / 6".
std::string Help::strPage(int page) { return std::to_string(pageIndex(page) + 1) + " / " + std::to_string(kPages); }

// The codes are the ones Setting stores when a language is chosen: 0, 1 and 2. An unknown code
// falls back to English.
std::string Help::pageText(int country, int page) {
  switch (country) {
    case 1: return strHelp_kr(page);
    case 2: return strHelp_jp(page);
    default: return strHelp_us(page);
  }
}

// The English pages are much longer than the others and have to fit the same 600 by 760 text box,
// hence the smaller size.
float Help::pageFontSize(int country) { return (country == 1 || country == 2) ? 30.0f : 24.0f; }

Help::Help() { m_nPage = 0; }

Help::~Help() { ui::removeListeners({m_pKeyListener}); }

Scene* Help::createScene() { return ui::createSceneWith<Help>(); }

bool Help::init() {
  if (!Layer::init()) return false;
  // Gives the screen centre on which the tiles are laid out.
  const Vec2 centre = ui::refreshScreen();
  const float cx = centre.x, cy = centre.y;

  m_pKeyListener = ui::listenForKeys(this);

  // Under the page tiles, whose top edge it overlaps.
  ui::addBackdropAndBack(
      this, [this](Ref* r) { helpBackCallback(r); }, 0);

  // Set in the pass where i is 0. The loop must keep passing through 0, because everything below
  // hangs on this tile.
  Sprite* middle = nullptr;
  for (int i = -2; i <= 2; ++i) {
    Sprite* tile = Sprite::create("help/help_popup.png");
    // The five tiles stand 128 apart, from cx - 256 to cx + 256, and form one wide panel.
    tile->setPosition(cx + 128.0f * i, cy + 10);
    addChild(tile);
    if (i == 0) middle = tile;
  }
  const Size s = middle->getContentSize();
  // The middle of the centre tile in the tile's own coordinates. The labels and the arrow menu are
  // its children, so they are placed from here and not from the screen centre.
  const Vec2 c(s.width / 2, s.height / 2);

  const int country = countryIndex();
  // The box has a fixed size and the text is centred vertically in it, so short and long pages
  // share the same middle.
  m_pTextLabel = Label::createWithSystemFont(pageText(country, m_nPage), "Arial", pageFontSize(country), Size(600, 760),
      TextHAlignment::LEFT, TextVAlignment::CENTER);
  m_pTextLabel->setTextColor(Color4B::BLACK);
  m_pTextLabel->setPosition(c + Vec2(0, 50));
  // Above the tiles to its right, which are drawn after the middle one.
  middle->addChild(m_pTextLabel);
  middle->setLocalZOrder(1);

  // Holds only digits, spaces and a slash whatever the language, so one font file serves and
  // showPage never has to change its size.
  m_pPageLabel = Label::createWithTTF(strPage(m_nPage), "fonts/arial.ttf", 24);
  m_pPageLabel->setTextColor(Color4B::BLACK);
  // The same height as the two arrows, which puts the number between them on one row.
  m_pPageLabel->setPosition(c + Vec2(0, -312));
  middle->addChild(m_pPageLabel);

  // Each arrow image holds two frames of 77 by 85 side by side. The second image has them in the
  // opposite order, so its normal frame starts at x 77 and its pressed one at 0.
  Menu* arrows = Menu::create(MenuItemSprite::createFromRects("help/arrow1.png", Rect(0, 0, 77, 85),
                                  Rect(77, 0, 77, 85), [this](Ref* r) { preViewCallback(r); }),
      MenuItemSprite::createFromRects("help/arrow2.png", Rect(77, 0, 77, 85), Rect(0, 0, 77, 85),
          [this](Ref* r) { nextViewCallback(r); }));
  // Children come in the order given to Menu::create: 0 is the previous arrow, 1 the next.
  // Swapping the arguments would swap their sides. The positions are relative to the menu, which
  // sits at the tile's centre.
  arrows->getChildren()[0]->setPosition(-236, -312);
  arrows->getChildren()[1]->setPosition(236, -312);
  arrows->setPosition(c);
  middle->addChild(arrows);
  return true;
}

// Brings both labels in line with m_nPage, so call it after every change of that field. Size and
// text are set together because both depend on the country.
void Help::showPage() {
  const int country = countryIndex();
  m_pTextLabel->setSystemFontSize(pageFontSize(country));
  m_pTextLabel->setString(pageText(country, m_nPage));
  m_pPageLabel->setString(strPage(m_nPage));
}

void Help::preViewCallback(Ref*) {
  playEffect("snd/select.ogg");
  // Wraps from 0 to 5. The wrap has to happen here, since pageIndex would show -1, -2 and so on as
  // page 6 and the arrow would seem stuck.
  m_nPage = m_nPage <= 0 ? kPages - 1 : m_nPage - 1;
  showPage();
}

void Help::nextViewCallback(Ref*) {
  playEffect("snd/select.ogg");
  // Wraps from 5 to 0, the counterpart of the previous arrow.
  m_nPage = m_nPage >= kPages - 1 ? 0 : m_nPage + 1;
  showPage();
}

void Help::helpBackCallback(Ref*) {
  playEffect("snd/select.ogg");
  if (m_nHelpOldState == kReturnMatch) {
    // Set before the scene is requested. CreateId sets 1 when it opens a match; 0 marks a return
    // to the one Help was opened from.
    ex_bInitGame = 0;
    replaceSceneById(SceneId::ChessGame);
  } else {
    replaceSceneById(SceneId::Title);
  }
}

void Help::onKeyReleased(KeyCode key, Event*) {
  if (key != KeyCode::KEY_BACK) return;
  // The callback ignores its sender, so null will do.
  helpBackCallback(nullptr);
}
