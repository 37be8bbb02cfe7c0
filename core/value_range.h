#pragma once
// The range a stored number is read back into. Loading a file and the
// driver's `set` share these, so neither can leave a value that later indexes
// a table or a record outside it.
#include <cmath>

struct ValueRange {
  enum class Kind {
    Any,     // every value of the type
    Clamp,   // lo..hi; `alias` (outside lo..hi) reads as `aliasTo`
    Flag,    // anything but 0 reads as 1
    Either,  // lo or hi, whichever is nearer
    Volume,  // 0..1, NaN reads as the start value 0.5
    Square,  // two digits 0..7 (a record's column or row pair)
  };
  Kind kind = Kind::Any;
  long lo = 0, hi = 0;
  bool hasAlias = false;
  long alias = 0, aliasTo = 0;

  static constexpr ValueRange any() { return {}; }
  static constexpr ValueRange in(long lo, long hi) { return {Kind::Clamp, lo, hi}; }
  static constexpr ValueRange in(long lo, long hi, long alias, long aliasTo) {
    return {Kind::Clamp, lo, hi, true, alias, aliasTo};
  }
  static constexpr ValueRange flag() { return {Kind::Flag, 0, 1}; }
  static constexpr ValueRange either(long a, long b) { return {Kind::Either, a, b}; }
  static constexpr ValueRange volume() { return {Kind::Volume, 0, 1}; }
  static constexpr ValueRange square() { return {Kind::Square, 0, 77}; }

  constexpr long fit(long v) const {
    switch (kind) {
      case Kind::Any:
      case Kind::Volume: return v;
      case Kind::Clamp:
        if (hasAlias && v == alias) return aliasTo;
        return v < lo ? lo : (v > hi ? hi : v);
      case Kind::Flag: return v != 0 ? 1 : 0;
      case Kind::Either: return (v - lo <= hi - v) ? lo : hi;
      case Kind::Square: {
        if (v < 0) return 0;
        const long tens = v / 10 > 7 ? 7 : v / 10, units = v % 10 > 7 ? 7 : v % 10;
        return tens * 10 + units;
      }
    }
    return v;
  }
  float fit(float v) const {
    if (kind != Kind::Volume) return v;
    if (std::isnan(v)) return 0.5f;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  }
};
