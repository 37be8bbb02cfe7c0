#pragma once
// File primitives for the player's files: reads that never trust the file's
// size, and writes that replace a file whole or not at all.
#include <cstddef>
#include <string>

// Reads up to `max` bytes of a regular file into `buf`. Returns the number of
// bytes read, or -1 when the file cannot be opened or read.
long readFilePrefix(const std::string& path, void* buf, std::size_t max);

// Writes `size` bytes to a fresh temporary file beside `path`, flushes it to
// disk and renames it over `path`. On any failure the old file is untouched
// and the temporary file is removed. Returns false on failure.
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
