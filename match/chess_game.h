#pragma once
// The match screen: one game of chess in any mode (online, tournament, VS,
// practice) on the engine's board, with the computer's search on a worker
// thread of its own.
#include <atomic>
#include <string>
#include <thread>

#include "board/board_frame.h"
#include "core/scenes.h"
#include "engine/codes.h"
#include "match/match_snapshot.h"
#include "match/search_hand_over.h"
#include "platform/platform.h"

// Text buffer of both clock labels.
extern char g_strTime[10];

class ChessGame : public vp::Layer {
public:
  static vp::Scene* createScene();
  CREATE_FUNC(ChessGame)

  ChessGame();
  ~ChessGame() override;
  bool init() override;
  const char* className() const override { return "ChessGame"; }

  // The listeners call these through the object, so a derived scene may
  // take over the touch and key handling.
  virtual bool onTouchBegan(vp::Touch* touch, vp::Event* event);
  virtual void onTouchMoved(vp::Touch* touch, vp::Event* event);
  virtual void onTouchEnded(vp::Touch* touch, vp::Event* event);
  virtual void onKeyReleased(vp::KeyCode key, vp::Event* event);
  // A touch the system took away: a lifted piece goes back.
  void onTouchCancelled(vp::Touch* touch, vp::Event* event);
  virtual std::string strPromotionTitle();

  // Setup.
  void initVar();
  void set_chessData(int first, int diff);

  // Board view.
  void setStone();
  void setConfirm();
  void update_chess(int n);

  // Turn flow.
  void put_after();
  void setCheck();
  void removeCheck();
  void setEnpassant();
  void removeEnpassant();
  void setCastling();
  void removeCastring();
  void setCheckMate();
  void removeCheckMate();
  void setStaleMate();
  void removeStaleMate();

  // Worker.
  // Asks the worker for the computer's move, lending it the engine.
  void wakeWorker();
  void takeComputerMove();
  // The worker's search; tests put a scripted one in its place (nullptr
  // restores the engine's own).
  using Search = SearchHandOver::Search;
  static void setSearch(Search search);

  // Clock.
  void timer(float dt);
  void setTimeout();
  void removeTimeout();

  // Promotion.
  void setPromotion();
  void promotionCallback(vp::Ref* sender);
  void removePromotion();

  // In-match menu, paid items and their refusal.
  void menuCallback(vp::Ref* sender);
  void itemCallback(vp::Ref* sender);
  void setMenuPopup(vp::Ref* sender);
  void setRemoveMenu();
  void menuXCallback(vp::Ref* sender);
  void menuGiveupCallback(vp::Ref* sender);
  // The question before giving up, over the menu: yes gives up, no (or Back)
  // returns to the menu.
  void setGiveupPopup();
  void removeGiveupPopup();
  void giveupYesCallback(vp::Ref* sender);
  void giveupNoCallback(vp::Ref* sender);
  void menuInfoCallback(vp::Ref* sender);
  void menuSettingCallback(vp::Ref* sender);
  void menuShopCallback(vp::Ref* sender);
  void setItemPopup();
  void removeItemPopup();
  void itemXCallback(vp::Ref* sender);
  void itemUndoCallback(vp::Ref* sender);
  void itemResetCallback(vp::Ref* sender);
  void itemTimeCallback(vp::Ref* sender);
  // The refusal of an item, by kind.
  enum NotKind { kNotNoRings = 0, kNotTooEarly = 1, kNotNoClock = 2 };
  void setNotPopup(int kind);
  void notPopupXCallback(vp::Ref* sender);

  // Result and career (the career logic itself is in match/tournament.h).
  void setResult(int result);
  void resultXCallback(vp::Ref* sender);
  void resultSaveCallback(vp::Ref* sender);
  void resultShareCallback(vp::Ref* sender);
  static void setResultScore(int winner, int loser);
  static void setTournamentResult(int result);
  static int getTournamentDifficult();

  // Online.
  void handleNetMessage();
  void setOtherLeavePopup();
  void setDisErrPopup(bool unstable);
  void otherLeaveOKCallback(vp::Ref* sender);
  void disErrorOKCallback(vp::Ref* sender);
  void onemoreYesCallback(vp::Ref* sender);
  void leaveOnUnansweredResult();
  // The online game report; `colour` is the colour whose taken pieces it counts.
  void sendGameReport(int colour);
  // What the peer and the host send, once checked: the opponent's move in
  // this board's rows and columns (fromCol 10: a passed turn), the
  // opponent's promotion button, the start of a game, the opponent gone,
  // the network in trouble.
  void takeOpponentMove(int fromCol, int fromRow, int toCol, int toRow);
  void takeOpponentPromotion(int button);
  void startOnlineGame();
  void opponentLeft();
  void networkTrouble(bool unstable);

  // The newest match's worker, read from the main thread (nothing is asked
  // once no match is left). True from the request for the computer's move
  // until the main thread has taken it (the driver's "wait-computer" waits
  // for false).
  static bool computerThinking();
  // The worker is searching: asked, and its move not yet finished.
  static bool workerBusy();
  // The worker's move is on the board, not yet taken; read like an atomic flag.
  struct SearchFinished {
    bool load(std::memory_order = std::memory_order_seq_cst) const;
  };
  static const SearchFinished m_bAiFinish;

private:
  // The steps of init.
  void createListeners();
  void buildLayout();
  void loadPieceTextures();
  void buildSquares();
  void buildButtons();
  void buildHiddenMarks();
  void startOrResumeGame();
  // A new game of this match's mode (also the restart item).
  void startNewGame();
  void writeClockLabels();
  void showNotice(int tag, const char* image);
  void playPlayerMove(int toRow, int toCol);
  // Whether a touch may select or move a piece now: no popup or leaving, the
  // player's own turn, no game-end notice, time left.
  bool boardTakesMoves() const;
  // Drag to move: a touch that begins on a piece of the side to move and
  // then moves off the spot lifts it; where it is let go plays the move a tap
  // there would, or it goes back.
  void armDrag(vp::Touch* touch);
  void followDrag(vp::Touch* touch);
  bool dropDrag(vp::Touch* touch);  // true when the touch was a drag
  void cancelDrag();
  // After the board is redrawn: the lifted piece's square shows it has gone,
  // or the drag ends when its piece is no longer the one selected.
  void keepDragOnBoard();
  void recordComputerMove();
  void endDrawn();
  // Leaves for scene `id`, at once or after 0.5 s; false (and the match
  // stays) while no such scene can be made. `keepGame`: the game is kept
  // in g_leftMatch for the match scene that comes back.
  bool leaveTo(SceneId id, bool delayed, bool keepGame = false);
  // The match on disk, for a later run if this one dies: written after every
  // move (main thread, the worker idle), removed once the match has ended.
  void keepThisMatch();
  void forgetThisMatch();
  // The interrupted game: from the snapshot kept when it was left, else
  // from its record.
  void resumeGame();
  // Leaves to help, settings or the shop from the menu, to come back into
  // this game rebuilt from its record.
  void leaveFromMenu(SceneId id, int* returnCode);
  // OK on a popup that ends an online match: the popup goes and so does the match.
  void leaveOnlineEnding(int popupTag);
  void addPriceLabel(vp::Node* item, int price);
  // Pays for undo or restart and settles the worker; false, with the clock
  // stopped under the refusal, when the record does not allow the item
  // (`allowed`) or the rings do not reach.
  bool payForBoardItem(bool allowed);
  void armNoticeRemoval(int tag, void (ChessGame::*remove)());
  // Waits until no search runs and drops any result not yet taken, so that
  // the engine is the main thread's and no late move reaches the position
  // about to change. Whoever calls it rebuilds or leaves.
  void settleWorker();
  void stopWorker();
  bool buttonsBlocked() const;
  bool outOfTime() const;
  float cx() const;
  float cy() const;

public:
  std::thread m_hThread;                         // the computer's worker; not joinable online
  vp::Sprite* m_pSquare[8][8] = {};              // [row][column]: a piece, a highlight or nothing
  vp::Sprite* m_pDragPiece = nullptr;            // the piece being dragged, above the others; hidden otherwise
  int m_nDragRow = -1, m_nDragCol = -1;          // where a touch began on a piece that may be dragged; -1 none
  unsigned char m_bDragging = 0;                 // that piece is lifted and follows the touch
  vp::Vec2 m_dragStart;                          // where the touch began
  vp::Vec2 m_dragGrab;                           // from the touch to the centre of the lifted piece
  vp::Texture2D* m_pPieceTex[kPieceCodes] = {};  // equipped set by piece code, held by the scene
  vp::Texture2D* m_pDieTex = nullptr;            // danger mark, held by the scene
  vp::Sprite* m_pTurnMark = nullptr;             // over the portrait of the side to move
  vp::Sprite* m_pLastMark = nullptr;             // on the last move's destination
  BoardMarks m_marks;                            // that mark, the move's origin and a king in check
  vp::Sprite* m_pBoard = nullptr;
  vp::Menu* m_pMenuButton = nullptr;
  vp::Label* m_pGameTimeLabel = nullptr;  // main time; offline only
  vp::Label* m_pSecondLabel = nullptr;    // per-move (offline) or per-turn (online) seconds
  vp::Label* m_pWaitLabel = nullptr;      // "Please wait..." online
  vp::Label* m_pMyCount[5] = {};          // player's box: queens, rooks, bishops, knights, pawns taken
  vp::Label* m_pEnemyCount[5] = {};       // the same in the opponent's box
  vp::Sprite* m_pThinking = nullptr;      // spinner while the computer thinks; offline only
  vp::Sprite* m_pTimeoutMark = nullptr;   // a turn passed for lack of time (online)
  vp::Label* m_pUserLabel = nullptr;      // online name plates
  vp::Label* m_pOpponentLabel = nullptr;
  vp::Sprite* m_pMyPhoto = nullptr;  // online portraits
  vp::Sprite* m_pEnemyPhoto = nullptr;
  vp::Scene* m_pNextScene = nullptr;  // set (and retained) while leaving: input and ticks stop
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;
  vp::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
  unsigned char m_bPopup = 0;      // a popup holds the board, the buttons and Back
  unsigned char m_bStopClock = 0;  // the offline clock is stopped
  unsigned char m_bMyMove = 0;     // the move being completed was made on this device
  unsigned char m_bInCheck = 0;    // the last move gave check
  unsigned char m_bNetGame = 0;    // an online game is in progress
  int m_nResultTicks = 0;          // online ticks with the result shown
  int m_nGameCount = 0;            // results shown since the scene was built
  int m_nShownResult = 0;          // the result popup's: 1 the bottom player won, 2 lost, 3 drawn
  int m_nTimeoutTicks = 0;         // online ticks with the turn-passed mark shown
  float m_fTurnTime = 0;           // online seconds used in this turn
  // Statistics for the host; the player's own checks, en passant, castlings and promotions.
  int m_nCheckCount = 0, m_nEnpassantCount = 0, m_nCastleCount = 0, m_nPromoteCount = 0, m_nStaleCount = 0,
      m_nDrawCount = 0;
  int m_bAllTaken = 0, m_bAllLost = 0, m_bQuickWin = 0;
  unsigned char m_bNetError = 0;    // a network popup was shown; later trouble is ignored
  unsigned char m_bAwaitStart = 1;  // online: the next 's' starts a game (the first, or an asked rematch)

private:
  // Shows of each one-second notice (tags 2..4): a removal that was due to
  // an earlier show leaves a newer one alone.
  int m_nNoticeSerial[5] = {};

  SearchHandOver m_handOver;           // with m_hThread, whose loop runs on it
  SnapshotPosition m_positionAsked{};  // the position as the worker was last asked to search it
  // The match built last and not yet destroyed (main thread only).
  static ChessGame* s_newest;
};

// Selection and highlight globals of the match (main thread only).
extern int m_nX, m_nY, m_bX, m_bY;
extern unsigned char m_bSelected;
extern int m_selectedX, m_selectedY;
extern int m_msize;
extern int m_moveX[27], m_moveY[27], m_alertX[27], m_alertY[27];
