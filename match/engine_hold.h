#pragma once
// The engine (the one MChess and its boards) has one holder at a time: the
// main thread between searches, a worker during one. Holding it is having
// its EngineHold, which cannot be copied; the main thread's rests on the
// desk. The match is built without the engine's global name, so its code
// reaches the engine only through the desk or through a hold it was handed.
#include "engine/mchess.h"

class EngineHold {
public:
  EngineHold(EngineHold&& other) noexcept : engine_(other.engine_) { other.engine_ = nullptr; }
  EngineHold(const EngineHold&) = delete;
  EngineHold& operator=(const EngineHold&) = delete;
  EngineHold& operator=(EngineHold&&) = delete;
  // However the holder ends, the hold goes back to the desk.
  ~EngineHold();

  MChess& operator*() const { return *engine_; }
  MChess* operator->() const { return engine_; }

private:
  friend class EngineDesk;
  explicit EngineHold(MChess* engine) : engine_(engine) {}
  MChess* engine_;
};

// Where the main thread's hold rests; one, as the engine is one.
class EngineDesk {
public:
  // Main thread: the engine. During a search this waits for the search to
  // give it back rather than race with it.
  static MChess& engine();
  // The hold is on the desk: no search has the engine.
  static bool home();
  // Main thread: the hold, off the desk, for a search.
  static EngineHold lend();
  // Main thread: until whichever search has the engine gives it back.
  static void waitBack();

private:
  friend class EngineHold;
  static void giveBack(MChess* engine);
};

// The main thread's way to the engine.
inline MChess& engine() { return EngineDesk::engine(); }
