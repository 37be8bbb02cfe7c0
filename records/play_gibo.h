#pragma once
// The record viewer: a saved game replayed move by move on the match board,
// by hand or one move a second.
#include "board/board_frame.h"
#include "engine/codes.h"
#include "platform/platform.h"

class PlayGibo : public vp::Layer {
public:
  // Button tags, in the order they stand.
  enum { kToStart, kBack, kAuto, kForward, kToEnd, kList, kButtons };
  static constexpr int kTagNotice = 30;

  static vp::Scene* createScene();
  CREATE_FUNC(PlayGibo)

  PlayGibo();
  ~PlayGibo() override;
  bool init() override;
  const char* className() const override { return "PlayGibo"; }

  // The recorded player at the bottom with the colour they had; `first` is
  // 1 when they moved first.
  void set_chessData(int first);
  // The position after moves 0..R_GCUR of the record.
  void update_gibo();
  // Pieces, markers and capture counts from the display board.
  void setStone();
  void setConfirm();
  void playButtonCallback(vp::Ref* item);
  void timer(float dt);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);

  vp::Sprite* m_pSquare[8][8] = {};              // [row][column]
  vp::Texture2D* m_pPieceTex[kPieceCodes] = {};  // equipped set by piece code, held by the scene
  vp::Sprite* m_pTurnMark = nullptr;             // over the portrait of the side to move
  vp::Sprite* m_pLastMark = nullptr;             // on the last move's destination
  BoardMarks m_marks;                            // that mark, the move's origin and a king in check
  vp::MenuItemSprite* m_pButton[kButtons] = {};
  vp::Label* m_pMyCount[5] = {};  // pieces the recorded player took: queens .. pawns
  vp::Label* m_pEnemyCount[5] = {};
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;
  unsigned char m_bLeave = 0;  // the record list has been asked for

private:
  float cx() const;
  float cy() const;
  void setTurnMark();
  void leave();
};
