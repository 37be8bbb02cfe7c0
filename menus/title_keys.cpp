// The Back key on the title: out of the waiting state, out of the popup on
// top (the kept match's is put aside), or else the question whether to quit.
#include "bridge/host.h"
#include "core/globals.h"
#include "menus/title.h"

void Title::onKeyReleased(vp::KeyCode key, vp::Event*) {
  if (key != vp::KeyCode::KEY_BACK) return;
  if (isWaiting()) {
    leaveWaiting();
    // A partner found later must not pull the player into a match from here.
    doMutlPlayEnd();
    return;
  }
  if (m_bPopup) {
    if (getChildByTag(kKeptMatch)) {
      putKeptMatchAside();
      return;
    }
    for (int tag = kQuit; tag <= kAttend; ++tag) {
      if (!getChildByTag(tag)) continue;
      if (tag == kQuit) removePopup();
      else if (tag == kAttend) takeAttendReward();
      else closePopup(tag);
      return;
    }
    return;
  }
  if (!m_bLeave) doMiddleAdView(true);
  setPopup();
}
