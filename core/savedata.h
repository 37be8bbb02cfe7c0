#pragma once
// The player's profile, date and nickname files. Every function returns 1 on
// success and 0 on failure; a write that fails is also reported
// (core/save_failure.h).
#include <string>

struct ValueRange;

inline constexpr int kProfileFileSize = 283;
inline constexpr int kDayFileSize = 4;
inline constexpr int kNicknameFileSize = 30;

int loadData();
int saveData();
int check_day_read();
int check_day_write();
int userNicknameRead();
int userNicknameWrite();

// Puts a nickname into m_cNickname, cut to 29 bytes at a UTF-8 character
// boundary, the rest of the buffer zero.
void setNickname(const std::string& utf8);

// The range loading the profile brings `global` (the address of a global or
// of an array's first element) into; nullptr when the profile does not store it.
const ValueRange* profileRange(const void* global);
