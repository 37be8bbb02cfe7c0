#pragma once
// Images of the match that exist once per language: "dir/us/file",
// "dir/kr/file", "dir/jp/file".
#include <string>

#include "core/globals.h"

inline const char* langFolder() {
  switch (countryIndex()) {
    case 1: return "kr";
    case 2: return "jp";
    default: return "us";
  }
}

inline std::string localised(const char* dir, const char* file) {
  return std::string(dir) + "/" + langFolder() + "/" + file;
}

// One text per language, indexed by countryIndex(): English, Korean, Japanese.
using Texts = const char* const[3];
inline const char* text(Texts& t) { return t[countryIndex()]; }
