// The title while the host looks for an online partner: the backdrop comes
// over the grid with "Please wait...", and the grid takes no taps.
#include "core/sound.h"
#include "menus/title.h"

bool Title::isWaiting() const { return m_pBackground && m_pBackground->getLocalZOrder() > 0; }

void Title::enterWaiting() {
  reorderChild(m_pBackground, 30);
  m_pWaitLabel->setVisible(true);
  setMenusEnabled(false);
}

void Title::leaveWaiting() {
  reorderChild(m_pBackground, 0);
  m_pWaitLabel->setVisible(false);
  setMenusEnabled(true);
  playBackgroundMusic("snd/main_bgm.ogg");
}
