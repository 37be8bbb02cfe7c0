#pragma once
#include <string>

// Name of character id 1..16; any other id is the last character's name.
std::string strCharId(int id);
