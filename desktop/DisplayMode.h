// The display mode: recorded at start-up, switched, and switched back at close.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Desktop.h"
#include "Os.h"

namespace zaf::desktop {

inline constexpr std::uint32_t kDmPelsWidth = 0x00080000;
inline constexpr std::uint32_t kDmPelsHeight = 0x00100000;
inline constexpr std::uint32_t kDmDisplayFrequency = 0x00400000;
inline constexpr std::uint32_t kCdsUpdateRegistry = 1;

// ChangeDisplaySettings' results that the game tells apart: DISP_CHANGE_SUCCESSFUL and
// DISP_CHANGE_BADMODE; every other code (failed, restart, not updated...) means no change.
inline constexpr long kDispChangeSuccessful = 0;
inline constexpr long kDispChangeBadMode = -2;
ModeChange ModeChangeOf(long result);

// Byte offsets of the DEVMODEA members the request sets.
inline constexpr std::size_t kDmSizeAt = 36;
inline constexpr std::size_t kDmFieldsAt = 40;
inline constexpr std::size_t kDmPelsWidthAt = 108;
inline constexpr std::size_t kDmPelsHeightAt = 112;
inline constexpr std::size_t kDmDisplayFrequencyAt = 120;

using DevModeA = std::array<std::uint8_t, kDevModeSize>;

// All zero but size, fields, width, height and refresh: colour depth, position and
// the rest stay as the display has them.
DevModeA ModeRequest(std::uint32_t width, std::uint32_t height, std::uint32_t refresh);

// Makes the change and stores it as the user's setting; the result is the system's, unexamined.
long SetDisplayMode(Os& os, std::uint32_t width, std::uint32_t height, std::uint32_t refresh);

// The screen's size and, on the NT family only, its refresh rate, each in 16 bits.
Mode RecordMode(Os& os);

// The routines over a given set of system calls: the platform's own, or a simulation.
std::unique_ptr<Display> OsDisplay(Os& os);
std::unique_ptr<Display> OsDisplay(std::unique_ptr<Os> os);

}  // namespace zaf::desktop
