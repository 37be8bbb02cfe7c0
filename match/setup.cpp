// Building and tearing down the match scene, and setting up a new game.
#include <system_error>

#include "board/board_frame.h"
#include "board/board_geometry.h"
#include "bridge/host.h"
#include "bridge/share.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/roster.h"
#include "core/screen.h"
#include "core/sound.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"
#include "match/localised.h"
#include "match/match_rules.h"
#include "ui/scaffold.h"
#include "ui/ui.h"

using namespace vp;

int m_nX = 3, m_nY = 6, m_bX = 3, m_bY = 6;
unsigned char m_bSelected = 0;
int m_selectedX = -1, m_selectedY = -1;
int m_msize = 0;
int m_moveX[27], m_moveY[27], m_alertX[27], m_alertY[27];

float ChessGame::cx() const { return origin.x + mWinSize.width / 2; }
float ChessGame::cy() const { return origin.y + mWinSize.height / 2; }

Scene* ChessGame::createScene() { return ui::createSceneWith<ChessGame>(); }

ChessGame::ChessGame() {
  s_newest = this;
  m_bPopup = m_bStopClock = 0;
  m_bAllTaken = m_bAllLost = m_bQuickWin = 0;
  // An earlier match may still be searching (its scene not yet gone): this
  // one sets up the engine only once that search has given it back. Its
  // move stays with the earlier match, which never takes it.
  EngineDesk::waitBack();
  if (!isOnline()) {
    // Without a thread the computer cannot answer, but the scene must not take the game down.
    try {
      m_hThread = std::thread([this] { m_handOver.run(); });
    } catch (const std::system_error&) {
    }
  }
  playBackgroundMusic("snd/play_bgm.ogg");
  // A match carried on keeps the side it was set up with.
  if (matchMode() == kModeTournament && ex_bInitGame) {
    const int me = validCharacterId(m_nMyChar) ? m_nMyChar : 0;
    const int them = validCharacterId(m_nEnemyChar) ? m_nEnemyChar : 0;
    m_nSelectedStone = m_nCharElo[me] > m_nCharElo[them] ? 1 : 0;
  }
  m_pTurnMark = nullptr;
  m_bNetGame = 0;
}

ChessGame::~ChessGame() {
  ui::removeListeners({m_pKeyListener, m_pTouchListener});
  unschedule(&ChessGame::timer);
  for (Texture2D*& t : m_pPieceTex) {
    if (t) t->release();
    t = nullptr;
  }
  if (m_pDieTex) m_pDieTex->release();
  m_pDieTex = nullptr;
  stopWorker();
  if (s_newest == this) s_newest = nullptr;
  // A picture shared after the match has gone is not of its game.
  setSharedGame("");
  NotificationCenter::getInstance()->removeObserver(this, "gameinmenu");
  if (m_pNextScene) m_pNextScene->release();
  m_pNextScene = nullptr;
}

bool ChessGame::leaveTo(SceneId id, bool delayed, bool keepGame) {
  if (m_pNextScene) return false;
  Scene* next = createSceneById(id);
  if (!next) return false;
  // The position is left behind: no search may still run on the engine once
  // the next scene is up, and its move is dropped.
  const bool moveAsked = computerThinking();
  settleWorker();
  if (keepGame) {
    g_leftMatch = captureMatch();
    // The dropped move may already stand on the board: the game is kept as
    // it was when the computer was asked, and the match that comes back asks again.
    if (moveAsked) g_leftMatch.position = m_positionAsked;
  }
  if (m_pThinking) m_pThinking->setVisible(false);
  next->retain();
  m_pNextScene = next;
  if (!delayed) {
    Director::getInstance()->replaceScene(next);
    return true;
  }
  runAction(Sequence::create(DelayTime::create(0.5f),
      CallFunc::create([this] { Director::getInstance()->replaceScene(m_pNextScene); })));
  return true;
}

void ChessGame::initVar() {
  for (int i = 0; i < kGiboMaxMoves; ++i) R_GX[i] = R_GY[i] = R_GS[i] = 0;
  R_GN = 0;
  R_GCUR = 0;
  m_fTurnTime = 0;
  m_bNetError = 0;
}

bool ChessGame::init() {
  if (!Layer::init()) return false;
  if (ex_bInitGame) {
    initVar();
    noteMatchBegun();
  }
  m_bNetError = 0;
  ex_bCall = 0;
  ex_bIsGameScene = 1;
  m_pNextScene = nullptr;
  ui::refreshScreen();

  createListeners();
  buildLayout();
  loadPieceTextures();
  buildSquares();

  m_bNetGame = 0;
  m_nResultTicks = m_nGameCount = m_nTimeoutTicks = 0;
  m_bMyMove = 0;
  m_fTurnTime = 0;
  m_bInCheck = 0;
  if (isOnline()) {
    schedule(&ChessGame::timer, 0.2f);
    m_nGameSecondTime = 60;
  } else {
    schedule(&ChessGame::timer, 1.0f);
    m_nGameSecondTime = 30;
  }

  buildButtons();
  const bool resumedFromMenu = m_bGameInMenu;
  buildHiddenMarks();
  startOrResumeGame();
  writeClockLabels();
  setStone();

  if (resumedFromMenu) {
    m_bGameInMenu = 0;
    setMenuPopup(nullptr);
  }
  keepThisMatch();
  // A game carried on may end on the computer's mate, its notice still to tap.
  if (!m_bPtop && m_curturn == 2 && !isOnline() && !engine().m_bCheckMate && !engine().m_bStaleMate) {
    if (m_pThinking) m_pThinking->setVisible(true);
    wakeWorker();
  }
  NotificationCenter::getInstance()->addObserver(
      this, [this](Ref* s) { setMenuPopup(s); }, "gameinmenu");
  m_pTouchListener->setEnabled(!isOnline());
  return true;
}

void ChessGame::createListeners() {
  m_pKeyListener = ui::listenForKeys(this);
  m_pTouchListener = ui::listenForTouches(this);
}

// Piece textures of the equipped set and the danger mark, held for the scene's life.
void ChessGame::loadPieceTextures() {
  char name[40];
  for (int code = 0; code < kPieceCodes; ++code) {
    m_pPieceTex[code] = TextureCache::getInstance()->addImage(pieceImage(m_nEquipChessman, code, name, sizeof name));
    if (m_pPieceTex[code]) m_pPieceTex[code]->retain();
  }
  m_pDieTex = TextureCache::getInstance()->addImage("game/die.png");
  if (m_pDieTex) m_pDieTex->retain();
}

void ChessGame::buildSquares() {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int type = engine().get_type(r, c);
      const bool piece = is_piece(type);
      Sprite* s = m_pPieceTex[piece ? type : 0] ? Sprite::createWithTexture(m_pPieceTex[piece ? type : 0])
                                                : Sprite::create();
      s->setPosition(cx() + squareX(c), cy() + pieceY(m_nEquipChessman, r));
      s->setVisible(piece);
      addChild(s, 11 + 8 * r + c);
      m_pSquare[r][c] = s;
    }
  }
  // Above every square and below the buttons and popups.
  m_pDragPiece = m_pPieceTex[0] ? Sprite::createWithTexture(m_pPieceTex[0]) : Sprite::create();
  m_pDragPiece->setVisible(false);
  addChild(m_pDragPiece, 74);
}

// The menu and item buttons and the advert placeholder.
void ChessGame::buildButtons() {
  m_pMenuButton = Menu::create(MenuItemSprite::createFromRects(localised("game", "menu.png"), Rect(0, 0, 215, 58),
      Rect(0, 58, 215, 58), [this](Ref* s) { menuCallback(s); }));
  m_pMenuButton->setPosition(cx() - 207, cy() - 350);
  addChild(m_pMenuButton, 75);
  if (!isOnline()) {
    Menu* item = Menu::create(MenuItemSprite::createFromRects(localised("game", "item.png"), Rect(0, 0, 215, 58),
        Rect(0, 58, 215, 58), [this](Ref* s) { itemCallback(s); }));
    item->setPosition(cx() + 207, cy() - 350);
    addChild(item, 76);
  }
  Sprite* ad = Sprite::create("game/ad_none.png");
  ad->setPosition(cx(), cy() - 430);
  addChild(ad, 77);
}

// The spinner, the online plates, the turn-passed mark and the wait label,
// hidden until needed.
void ChessGame::buildHiddenMarks() {
  if (!isOnline()) {
    m_pThinking = Sprite::create("game/loading.png");
    m_pThinking->setPosition(cx(), cy());
    m_pThinking->setVisible(false);
    m_pThinking->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    addChild(m_pThinking, 80);
  }
  m_pUserLabel = Label::createWithTTF("user", "fonts/arial.ttf", 28, Size(130, 36), TextHAlignment::CENTER,
      TextVAlignment::CENTER);
  m_pUserLabel->setTextColor(Color4B::BLACK);
  m_pUserLabel->setVisible(false);
  addChild(m_pUserLabel, 78);
  m_pOpponentLabel = Label::createWithTTF("opponent", "fonts/arial.ttf", 28, Size(130, 36), TextHAlignment::CENTER,
      TextVAlignment::CENTER);
  m_pOpponentLabel->setTextColor(Color4B::BLACK);
  m_pOpponentLabel->setVisible(false);
  addChild(m_pOpponentLabel, 79);
  m_pTimeoutMark = Sprite::create("game/timeout.png");
  m_pTimeoutMark->setPosition(cx(), cy());
  m_pTimeoutMark->setVisible(false);
  addChild(m_pTimeoutMark, 81);
  m_pWaitLabel = Label::createWithTTF("Please wait...", "fonts/arial.ttf", 48);
  m_pWaitLabel->setTextColor(Color4B::WHITE);
  m_pWaitLabel->setPosition(cx(), cy());
  m_pWaitLabel->setVisible(false);
  addChild(m_pWaitLabel, 82);
}

// A new game, or the interrupted one as it was left.
void ChessGame::startOrResumeGame() {
  if (ex_bInitGame) {
    clearSnapshot(g_leftMatch);
    startNewGame();
    // The boxes were written before the new game cleared the counts; the
    // last game's captures must not show in this one.
    setConfirm();
  } else {
    resumeGame();
  }
}

void ChessGame::resumeGame() {
  // The snapshot holds the whole game; the record alone only its first 202
  // moves. It is used once, and only for the game it was taken of.
  const bool kept = !isOnline() && snapshotOfThisGame(g_leftMatch) && restoreMatch(g_leftMatch);
  clearSnapshot(g_leftMatch);
  if (kept) setConfirm();
  else update_chess(R_GN);
  // The layout put the marker where a new game starts; a resumed one may
  // have the other side to move.
  if (!isOnline()) m_pTurnMark->setPositionX(cx() + (m_curturn == 1 ? -274 : 274));
  if (!kept) return;
  // What was on its way when the player left comes again.
  if (engine().m_bCheckMate) setCheckMate();
  else if (engine().m_bStaleMate) setStaleMate();
  else if (outOfTime()) setTimeout();
}

void ChessGame::startNewGame() {
  const int first = humanSecond() ? 2 : 1;
  switch (matchMode()) {
    case kModeTournament: set_chessData(first, getTournamentDifficult()); break;
    case kModePractice: set_chessData(first, m_nPracticeDiff); break;
    case kModeVs: set_chessData(1, 0); break;
    default: set_chessData(ex_nMyPiece != kWhite ? 2 : 1, 0); break;
  }
}

void ChessGame::buildLayout() {
  const bool online = isOnline();
  FrameSides sides;
  sides.online = online;
  sides.playerBlack = humanSecond();
  // Online, a missing portrait is a stranger's: the two stand in.
  sides.myChar = online && m_nMyChar == 0 ? 1 : m_nMyChar;
  sides.enemyChar = online && m_nEnemyChar == 0 ? 2 : m_nEnemyChar;
  sides.board = m_nEquipBoard;
  const BoardFrame frame = addBoardFrame(this, Vec2(cx(), cy()), sides);
  m_pBoard = frame.board;
  m_pMyPhoto = frame.myPhoto;
  m_pEnemyPhoto = frame.enemyPhoto;
  for (int k = 0; k < 5; ++k) {
    m_pMyCount[k] = frame.myCount[k];
    m_pEnemyCount[k] = frame.enemyCount[k];
  }
  m_pTurnMark = frame.turnMark;
  m_marks = frame.marks;
  m_pLastMark = frame.marks.lastTo;
  if (online) doAdView(false);
  setConfirm();

  auto place = [this](Node* n, float dx, float dy, int z) {
    n->setPosition(cx() + dx, cy() + dy);
    addChild(n, z);
  };
  Sprite* secFrame = Sprite::create("game/time1.png");
  place(secFrame, -115, 400, 7);
  m_pSecondLabel = Label::createWithTTF("00", "fonts/arial.ttf", 24);
  m_pSecondLabel->setTextColor(Color4B(255, 0, 0, 255));
  ui::addAt(secFrame, m_pSecondLabel, 62, 0);
  if (!online) {
    Sprite* mainFrame = Sprite::create("game/time2.png");
    place(mainFrame, 115, 400, 8);
    m_pGameTimeLabel = Label::createWithTTF("00:00:00", "fonts/arial.ttf", 24);
    m_pGameTimeLabel->setTextColor(Color4B::WHITE);
    ui::addAt(mainFrame, m_pGameTimeLabel, 0, 0);
  }
}

void ChessGame::writeClockLabels() {
  if (m_pGameTimeLabel) {
    formatMainTime(g_strTime, sizeof g_strTime, m_nGameTime);
    m_pGameTimeLabel->setString(g_strTime);
  }
  formatSeconds(g_strTime, sizeof g_strTime, m_nGameSecondTime);
  m_pSecondLabel->setString(g_strTime);
}

void ChessGame::set_chessData(int first, int diff) {
  settleWorker();
  R_GN = 0;
  m_curstone = 0;
  m_nFirst = first;
  if (isOnline()) {
    m_uStone = ex_nMyPiece == kBlack ? kBlack : kWhite;
    // The white player's plate and portrait go on the left.
    const bool enemyLeft = m_pEnemyPhoto && m_pEnemyPhoto->getPositionX() < cx();
    const bool enemyRight = m_pEnemyPhoto && m_pEnemyPhoto->getPositionX() > cx();
    if (m_uStone == kWhite) {
      m_pUserLabel->setPosition(cx() - 275, cy() + 356);
      m_pOpponentLabel->setPosition(cx() + 250, cy() + 356);
      if (enemyLeft) {
        const float x = m_pMyPhoto->getPositionX();
        m_pMyPhoto->setPositionX(m_pEnemyPhoto->getPositionX());
        m_pEnemyPhoto->setPositionX(x);
      }
    } else {
      m_pOpponentLabel->setPosition(cx() - 250, cy() + 356);
      m_pUserLabel->setPosition(cx() + 275, cy() + 356);
      if (enemyRight) {
        const float x = m_pMyPhoto->getPositionX();
        m_pMyPhoto->setPositionX(m_pEnemyPhoto->getPositionX());
        m_pEnemyPhoto->setPositionX(x);
      }
    }
    m_eStone = other_colour(m_uStone);
    m_pUserLabel->setVisible(true);
    m_pOpponentLabel->setVisible(true);
    m_pTurnMark->setPosition(cx() - 274, cy() + 432);
  } else {
    m_uStone = first == 1 ? kWhite : kBlack;
    m_eStone = other_colour(m_uStone);
  }
  m_curturn = first;
  m_bPtop = matchMode() == kModeVs;
  m_bX = m_nX = 3;
  m_bY = m_nY = 6;
  m_bSelected = 0;
  m_selectedX = m_selectedY = -1;
  m_msize = 0;
  m_nDiff = diff;
  m_bInCheck = 0;
  m_nGameTime = matchMode() == kModeVs ? 0 : 900;
  m_nGameSecondTime = isOnline() ? 60 : 30;
  for (int& c : m_aCatched) c = 0;
  m_nCheckCount = m_nEnpassantCount = m_nCastleCount = m_nPromoteCount = m_nStaleCount = m_nDrawCount = 0;
  m_bAllTaken = m_bAllLost = m_bQuickWin = 0;
  engine().init_ready(m_uStone, m_eStone);
}
