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

// The "wait-message KIND SECONDS" command: runs frames until a scene has
// taken a host message of KIND (a letter or a byte) that no earlier
// wait-message has waited for, or fails after SECONDS (0..3600) of real time.
// On the virtual clock the game's time stands still while nothing has
// arrived, so a slow peer cannot run a turn out. "" on success, else why.
std::string runWaitMessage(const std::vector<std::string>& args);
