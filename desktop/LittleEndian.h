// Little-endian integers in byte buffers: the byte order of every Windows record and registry
// value that the routines build or read, whatever the order of the machine they run on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zaf::desktop {

// The low `bytes` bytes of value, lowest first (bytes <= 8).
constexpr void putLE(std::uint8_t* at, std::uint64_t value, std::size_t bytes) noexcept {
  for (std::size_t i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// `bytes` bytes, lowest first, as an unsigned number (bytes <= 8).
constexpr std::uint64_t getLE(const std::uint8_t* at, std::size_t bytes) noexcept {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= std::uint64_t{at[i]} << (8 * i);
  return value;
}

constexpr std::uint32_t getU32LE(const std::uint8_t* at) noexcept { return static_cast<std::uint32_t>(getLE(at, 4)); }

// A signed 32-bit value in two's complement, as POINT's members are stored.
constexpr std::int32_t getI32LE(const std::uint8_t* at) noexcept { return static_cast<std::int32_t>(getU32LE(at)); }

}  // namespace zaf::desktop
