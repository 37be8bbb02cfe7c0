#pragma once
// File primitives for the player's files: reads that never trust the file's
// size and tell a missing file from one that cannot be read, and writes that
// replace a file whole or not at all.
#include <cstddef>
#include <string>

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

// Removes temporary files that an interrupted writeFileAtomic(path) left
// beside `path`. Only safe while nothing is saving that file.
void removeStaleTempFiles(const std::string& path);

// Test seam: called at each step of writeFileAtomic. Returning false at
// WriteData makes the write fail (as on a full disk); returning false at
// Rename stops there as a crash would, leaving the temporary file behind.
enum class SaveStep { WriteData, Rename };
using SaveStepHook = bool (*)(const std::string& path, SaveStep step);
void setSaveStepHook(SaveStepHook hook);  // nullptr removes it
