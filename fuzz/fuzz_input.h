#pragma once
// A target's input read front to back as operations and their arguments;
// bytes past the end read as zero.
#include <cstddef>
#include <cstdint>

struct FuzzInput {
  const uint8_t* data;
  size_t size, at = 0;
  bool done() const { return at >= size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  int32_t int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
};
