#pragma once
// File primitives for the player's files: reads that never trust the file's
// size and tell a missing file from one that cannot be read, and writes that
// replace a file whole or not at all.
#include <cstddef>
#include <string>
#include <vector>

enum class FileState {
  Missing,     // no such file: a first run, defaults are right
  Unreadable,  // there, but not readable (permissions, read error, not a regular file, a link it may not follow)
  Read,
};
struct FileRead {
  FileState state = FileState::Missing;
  long size = 0;  // bytes read when state is Read
};

// Reads up to `max` bytes of a regular file into `buf`. A file that exists
// but cannot be read is held for the rest of the run: writeFileAtomic refuses
// to replace it, so the player's real file survives a run on defaults. That
// is said once on standard error.
//
// Symbolic links on the way are followed only when the player (or the
// system) made them, and a file reached through one must be the player's
// own: in a folder others could once write to, a planted link must not make
// the game read or replace a file elsewhere. A link that may not be followed
// counts as a file that cannot be read.
FileRead readPlayerFile(const std::string& path, void* buf, std::size_t max);

// Same, as a count: the bytes read, or -1 when the file is missing or
// unreadable.
long readFilePrefix(const std::string& path, void* buf, std::size_t max);

// True when a read of `path` in this run found it unreadable.
bool isFileHeld(const std::string& path);
// Forgets the held files, as a new run would (tests).
void forgetHeldFiles();

// Writes `size` bytes to a fresh temporary file beside `path`, flushes it to
// disk and renames it over `path`. A symbolic link is followed as for
// reading: the file it points to is replaced, the link stays. Only a regular
// file is ever replaced; anything else in its place is held as unreadable.
// The new file keeps the old one's permissions (a new one gets 0666 less the
// umask). On any failure the old file is untouched and the temporary file is
// removed. Returns false on failure, and for a held file.
bool writeFileAtomic(const std::string& path, const void* data, std::size_t size);

// Removes the file `path`, found as writes find it (through a link, the file
// it points to goes and the link stays). Only a regular file is removed, and
// never a held one: anything else in its place is held as unreadable.
// True when the file is gone or was never there.
bool removePlayerFile(const std::string& path);

// Removes temporary files that an interrupted writeFileAtomic(path) left
// beside `path`. Only safe while nothing is saving that file.
void removeStaleTempFiles(const std::string& path);

// Files that must change together or not at all. A save stages the new
// bytes of each of its files beside it ("<file>.next", found as writes find
// the file), then writes the mark naming them, then renames each into place
// and removes the mark. settleFileGroup finishes a save whose mark was
// written and drops the staged files of one whose mark was not, so that
// after a crash at any instant the files of a save are all old or all new.
// A staged file that cannot be read is held, never removed or replaced.
struct FileGroup {
  std::string mark;
  std::vector<std::string> members;
};
struct StagedBytes {
  std::size_t member;  // index into FileGroup::members
  const void* data;
  std::size_t size;
};
// Settles the group first. True once the save is committed: its files are
// in place, or its mark is written and the next settleFileGroup finishes
// it. False when no file changed.
bool writeFilesTogether(const FileGroup& group, const std::vector<StagedBytes>& files);
// Run before anything reads the members, and while nothing saves them.
// Returns the members of a committed save it could not finish (a staged
// file or a file in the way cannot be read or replaced, or the mark cannot
// be read): those may not match each other in this run, and the group takes
// no save until it is settled. Empty when all is settled.
std::vector<std::size_t> settleFileGroup(const FileGroup& group);

// Test seam: called at each step of writeFileAtomic, and of the renames
// and the mark's removal that finish a group's save. Returning false at
// WriteData makes the write fail (as on a full disk); returning false at
// Rename or Finish stops there as a crash would, leaving what the step
// would have changed as it was.
enum class SaveStep { WriteData, Rename, Finish };
using SaveStepHook = bool (*)(const std::string& path, SaveStep step);
void setSaveStepHook(SaveStepHook hook);  // nullptr removes it
