#pragma once
#include <string>

// Sets a scalar or array element of the application state by its name
// ("m_nRing", "m_fBgmVolume", "m_nCharElo[3]"). Returns false for an unknown
// name, an index out of range or a value that does not parse or fit.
bool setGlobalByName(const std::string& name, const std::string& value);
