// The end of a game: its statistics, the result popup and its buttons.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bridge/host.h"
#include "bridge/share.h"
#include "core/clock.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/record_codes.h"
#include "core/scenes.h"
#include "core/sound.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"
#include "match/localised.h"
#include "match/tags.h"
#include "match/tournament.h"
#include "pgn/pgn.h"

using namespace vp;

namespace {

// Queens, rooks, bishops, knights and pawns of `colour` taken.
int takenOf(int colour) {
  int n = 0;
  // Relies on the codes from kQueen to kPawn being consecutive. The king is not among them, so a
  // whole side taken is 1 + 2 + 2 + 2 + 8 = 15, the number setResult tests.
  for (int k = kQueen; k <= kPawn; ++k) n += m_aCatched[colour + k];
  return n;
}

Texts kOneMore = {"Would you like to play chess again?\n", "한게임 더 하시겠습니까?\n", "再挑戦しますか?\n"};
// Two people share the screen in VS mode: the picture's "you" is nobody, so
// a line under it names the colour that won.
Texts kWhiteWon = {"White wins", "백의 승리", "白の勝ち"};
Texts kBlackWon = {"Black wins", "흑의 승리", "黒の勝ち"};

// The game number a record of this match is kept under.
int recordGameNumber() {
  // Saving and sharing both ask here, so that they agree. The cursor counts from 0: cursor 0 is
  // tournament game 1.
  switch (matchMode()) {
    case kModeTournament: return m_nTrophyCursor + 1;
    case kModeVs: return kRecordVsGame;
    default: return kRecordOtherGame;
  }
}

// The game on the board as PGN, named and dated as its saved record would
// be, with the result the popup shows; "" when the record is no game.
std::string gameAsPgn(int shownResult, bool outOfTime) {
  std::vector<RecordEntry> entries;
  std::string error;
  if (!record_entries(R_GX, R_GY, R_GS, R_GN, &entries, &error)) {
    std::fprintf(stderr, "vellumor: the game is not shared as PGN: %s\n", error.c_str());
    return "";
  }
  const std::tm now = localTimeNow();
  RecordInfo info;
  info.playerColour = m_uStone;
  info.tournament = recordGameNumber();
  info.opponent = m_nEnemyChar;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  info.year = now.tm_year + 1900;
  info.month = now.tm_mon + 1;
  info.day = now.tm_mday;
  // Meaningful only for results 1 and 2: a draw is tested before the winner is looked at, and a
  // result outside 1 to 3 is overwritten with Unknown. If the player has black and loses, result 2
  // makes m_eStone, white, the winner, hence WhiteWon.
  const int winner = shownResult == 1 ? m_uStone : m_eStone;
  info.end = shownResult == 3 ? GameEnd::Drawn : winner == kWhite ? GameEnd::WhiteWon : GameEnd::BlackWon;
  if (shownResult < 1 || shownResult > 3) info.end = GameEnd::Unknown;
  if (outOfTime) info.endNote = std::string(m_uStone == kWhite ? "White" : "Black") + " ran out of time.";
  PgnGame game;
  // strnlen stops at the end of the array, as a nickname that fills it may have no terminator.
  const std::string nickname(m_cNickname, strnlen(m_cNickname, sizeof m_cNickname));
  if (!record_to_pgn(engine(), entries, info, nickname, &game, &error)) {
    std::fprintf(stderr, "vellumor: the game is not shared as PGN: %s\n", error.c_str());
    return "";
  }
  return game.text;
}

}  // namespace

void ChessGame::setResultScore(int winner, int loser) { tournament::setResultScore(winner, loser); }
void ChessGame::setTournamentResult(int result) { tournament::setTournamentResult(result); }
int ChessGame::getTournamentDifficult() { return tournament::getTournamentDifficult(); }

// result is 1 when m_uStone won, 2 when it lost and 3 for a draw. The flags and counters are
// settled before the popup is built; what happens next is left to the popup's buttons, with
// m_bPopup holding the board meanwhile.
void ChessGame::setResult(int result) {
  forgetThisMatch();
  if (result == 1) {
    if (takenOf(m_eStone == kBlack ? kBlack : kWhite) == 15) m_bAllTaken = 1;
    // R_GN counts the entries of both sides, so 40 is 20 moves each.
    if (R_GN <= 40) m_bQuickWin = 1;
    if (isOnline()) ++ex_nUserWin;
  } else {
    if (takenOf(m_uStone == kBlack ? kBlack : kWhite) == 15) m_bAllLost = 1;
    if (isOnline()) ++ex_nUserLose;
  }
  m_bPopup = 1;
  // Kept for resultShareCallback, which builds the PGN only when its button is pressed.
  m_nShownResult = result;
  setSharedGame("");
  m_nResultTicks = 0;
  // startOnlineGame tells a rematch from the first game by this count being above 0.
  ++m_nGameCount;
  // Time can run out with the items open: a finished game can no longer be
  // undone or restarted.
  removeChildByTag(kTagItems);

  // A second result (an online end arriving over the first) replaces it.
  removeChildByTag(kTagResult);
  Sprite* popup = Sprite::create("menu/popup.png");
  popup->setPosition(cx(), cy());
  addChild(popup, kPopupZ, kTagResult);
  const Size s = popup->getContentSize();
  const bool online = isOnline();

  std::vector<MenuItem*> buttons;
  MenuItemSprite* close = MenuItemSprite::createFromRects("game/popx.png", Rect(0, 0, 82, 81), Rect(82, 0, 82, 81),
      [this](Ref* r) { resultXCallback(r); });
  close->setPosition(220, 200);
  buttons.push_back(close);
  // Saving and sharing are offered offline only; online the OK button asks for a rematch instead.
  if (!online) {
    MenuItemSprite* save = MenuItemSprite::createFromRects(localised("game", "save.png"), Rect(0, 0, 168, 74),
        Rect(0, 74, 168, 74), [this](Ref* r) { resultSaveCallback(r); });
    save->setPosition(0, -163);
    buttons.push_back(save);
    Sprite* pressed = Sprite::create("game/share.png");
    pressed->setColor(Color3B::GRAY);
    MenuItemSprite* share =
        MenuItemSprite::create(Sprite::create("game/share.png"), pressed, [this](Ref* r) { resultShareCallback(r); });
    share->setPosition(-220, 200);
    buttons.push_back(share);
  } else {
    Label* question = Label::createWithSystemFont(text(kOneMore), "Arial", 24);
    question->setTextColor(Color4B::BLACK);
    question->setAlignment(TextHAlignment::CENTER);
    question->setPosition(s.width / 2, s.height / 2 - 94);
    popup->addChild(question);
    MenuItemSprite* ok = MenuItemSprite::createFromRects("menu/ok.png", Rect(0, 0, 168, 74), Rect(0, 74, 168, 74),
        [this](Ref* r) { onemoreYesCallback(r); });
    ok->setPosition(0, -160);
    buttons.push_back(ok);
  }
  Menu* menu = Menu::createWithArray(buttons);
  menu->setPosition(s.width / 2, s.height / 2);
  popup->addChild(menu, 1);

  static const char* const kPicture[3] = {"game/win.png", "game/lose.png", "game/draw.png"};
  // Result 2 picks index 1; a value outside 1 to 3 falls back to the draw picture instead of
  // reading past the array.
  Sprite* picture = Sprite::create(kPicture[(result >= 1 && result <= 3) ? result - 1 : 2]);
  const bool named = matchMode() == kModeVs && (result == 1 || result == 2);
  // Moved up to clear the text below it: 50 for the rematch question, 30 for the winner's line, 0
  // when there is neither.
  picture->setPosition(s.width / 2, s.height / 2 + (online ? 50 : (named ? 30 : 0)));
  popup->addChild(picture);
  if (named) {
    const int winner = result == 1 ? m_uStone : m_eStone;
    Label* line = Label::createWithSystemFont(text(winner == kBlack ? kBlackWon : kWhiteWon), "Arial", 30);
    line->setTextColor(Color4B(60, 36, 20, 255));
    line->setPosition(s.width / 2, s.height / 2 - 95);
    popup->addChild(line, 0, kTagWinnerLine);
  }
}

void ChessGame::resultXCallback(Ref*) {
  if (m_pNextScene) return;
  stopBackgroundMusic();
  playEffect("snd/select.ogg");
  if (m_bPopup) removeChildByTag(kTagResult);
  m_bPopup = 0;
  if (isOnline()) {
    m_pWaitLabel->setVisible(true);
    // Cleared so that an opponentLeft arriving late adds no second win or report for this game.
    m_bNetGame = 0;
    sendGameReport(m_uStone);
    doMutlPlayEnd();
  }
  if (matchMode() == kModeTournament) {
    leaveTo(SceneId::Tournament, false);
    return;
  }
  doFullAdView();
  m_pTouchListener->setEnabled(false);
  leaveTo(SceneId::Title, true);
}

// Writes no record itself: the colour, game number and opponent are left in globals for the Replay
// scene, so they have to be set before leaveTo.
void ChessGame::resultSaveCallback(Ref*) {
  if (m_pNextScene || isOnline()) return;
  stopBackgroundMusic();
  playEffect("snd/select.ogg");
  removeChildByTag(kTagResult);
  m_bPopup = 0;
  m_nReplayOldScene = kReturnMatch;
  m_nGiboUstone = m_uStone;
  m_nGiboTournament = recordGameNumber();
  m_nGiboEchar = m_nEnemyChar;
  leaveTo(SceneId::Replay, false);
}

void ChessGame::resultShareCallback(Ref*) {
  if (m_pNextScene) return;
  playEffect("snd/select.ogg");
  // Built from the record at the moment of the press. When gameAsPgn fails, doShare still runs,
  // without a game text. The popup stays open, so the game can be saved afterwards.
  setSharedGame(gameAsPgn(m_nShownResult, outOfTime()));
  doShare();
}
