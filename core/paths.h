#pragma once
#include <string>

// The folder every player file lives in. The application sets it from the
// platform's writable folder before the launch steps run.
void setWritablePath(const std::string& dir);
const std::string& writablePath();

// writablePath() joined with a file name; empty while no folder is set, so
// that nothing is ever written relative to the working directory.
std::string writableFile(const char* name);

// Two games on one folder would overwrite each other's saves and delete each
// other's saves in progress. The game holds a lock on its folder for as long
// as the process lives (the system drops it when the process ends, however it
// ends). Busy: another game holds it. Refused: the folder is not the
// player's own, or others may write to it, so another user could plant links
// or files there; folderRefusal() says which. Unavailable: no folder, or a
// file system without locks; the game goes on unlocked.
enum class FolderLock { Held, Busy, Refused, Unavailable };
FolderLock lockWritableFolder();
const std::string& folderRefusal();  // a sentence, for Refused
