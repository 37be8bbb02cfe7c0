#pragma once
// The "host" command of test scripts: delivers a host callback as if the
// host had sent it.
//   message BYTE...        doneGooPlayMessage (the first byte may be a letter)
//   other-score BYTE BYTE  doneGooPlayOtherScore
//   winlose W L            doneGooPlayWinLose
//   country N | language N | middle-ad N | free-charge N
//   pause                  doneGamePause
// A BYTE is -128..255 (kept as its low eight bits). On bad words nothing is
// delivered, false is returned and error says why.
#include <string>
#include <vector>

bool runHostCommand(const std::vector<std::string>& words, std::string& error);
