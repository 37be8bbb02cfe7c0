#pragma once
// Tags of the match scene's popups and notices: children of the layer at
// z 83, found and removed by tag. One list, so that two popups can never
// share a tag by accident.

enum MatchTag {
  kTagMenu = 0,   // in-match menu (the dimming layer holding the popup)
  kTagItems = 1,  // paid items
  kTagCheck = 2,  // one-second notices
  kTagEnpassant = 3,
  kTagCastling = 4,
  kTagPromotion = 5,  // promotion choice
  kTagCheckMate = 6,  // game-end notices, until the next tap
  kTagStaleMate = 7,
  kTagTimeout = 8,     // out of time
  kTagRefusal = 10,    // an item refused: too early or not enough rings
  kTagOtherLeft = 12,  // online: the opponent left
  kTagNetwork = 13,    // online: the network failed
  kTagResult = 14,     // result popup
  kTagGiveup = 15,     // the question before giving up, on the menu's layer
};

// Children of the result popup.
inline constexpr int kTagWinnerLine = 1;  // VS mode: which colour won

// z-order of every popup and notice.
inline constexpr int kPopupZ = 83;
