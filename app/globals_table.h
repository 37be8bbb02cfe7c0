#pragma once
#include <string>

// Sets a scalar or array element of the application state by its name
// ("m_nRing", "m_fBgmVolume", "m_nCharElo[3]"), for the driver's `set`.
// Returns false for an unknown name, an index out of range or a value that
// does not parse or fit the type. A value outside the range the game reads
// its files into is brought into it, and a line on standard error says so.
bool setGlobalByName(const std::string& name, const std::string& value);
