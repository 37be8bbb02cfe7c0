/*
 * Looks up a character's name in a fixed table indexed by id.
 */
#include "core/roster.h"

std::string strCharId(int id) {
  // Entry 0 keeps ids equal to indexes; id 0 reads entry 16.
  static const char* const kNames[17] = {"Chessgood", "Pawn", "John", "Jennifer", "Mika", "Alfredo", "Akira", "Julian",
      "Chessking", "Sheldor", "Momom", "Monarisa", "Zhenya", "Eviload", "Wangtao", "Ashley", "Chessgood"};
  if (id < 1 || id > 16) return kNames[16];
  return kNames[id];
}
