#pragma once
#include <string>

// Character ids 1..kLastCharacter are the characters; 0 is no one (the
// player before a profile exists, a bracket slot not yet decided). Every
// id 0..kLastCharacter has a portrait, a rating and a tally.
inline constexpr int kLastCharacter = 16;
constexpr bool validCharacterId(int id) { return id >= 0 && id <= kLastCharacter; }

// Name of character id 1..16; any other id is the last character's name.
std::string strCharId(int id);
