// What the host tells the title, one message per tick: waiting for a
// partner or not, the partner found with the colour to play, signed in or out.
#include "bridge/host.h"
#include "core/globals.h"
#include "core/scenes.h"
#include "core/sound.h"
#include "menus/title.h"

void Title::timer(float) {
  if (ex_bCall) ex_bCall = 0;
  if (m_bPopup || !m_bGoogleMsgAck.load(std::memory_order_acquire)) return;
  m_bGoogleMsgAck.store(false, std::memory_order_relaxed);
  // The grid stays shut behind the waiting screen: a tap there would start
  // a second mode while the host is still finding the partner.
  if (!isWaiting()) setMenusEnabled(true);
  switch (ex_cGooMsg[0]) {
    case 'b': leaveWaiting(); break;
    case 'c':
      // The colour indexes the match's tables: any byte but white or black
      // is refused, and the title keeps waiting.
      if (ex_cGooMsg[1] != 0 && ex_cGooMsg[1] != 6) break;
      ex_nMyPiece = ex_cGooMsg[1];
      ex_bInitGame = 1;
      if (replaceSceneById(SceneId::ChessGame)) m_bLeave = true;
      doBroadCastStart();
      break;
    case 'g': m_pSignIn->setVisible(ex_nGooPlay != 1); break;
    case 'w':
      stopBackgroundMusic();
      enterWaiting();
      break;
    default: break;
  }
}
