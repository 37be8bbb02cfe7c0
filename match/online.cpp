// Online play: the service's messages and the popups that end an online
// match slot in here.
#include "match/chess_game.h"

void ChessGame::handleNetMessage() {}

void ChessGame::setDisErrPopup(bool) { m_bPopup = 1; }

void ChessGame::leaveOnUnansweredResult() { m_nResultTicks = 0; }
