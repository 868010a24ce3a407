// The desktop icon positions: saved from the shell's list view to the registry and put back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Os.h"
#include "uvirtalloc.h"

namespace zaf::desktop {

inline constexpr const char* kIconKey = "Software\\Korvex\\Iconhold";
inline constexpr std::size_t kRemoteBufferSize = 4095;
inline constexpr std::size_t kCaptionRoom = 255;   // 254 characters and the zero
inline constexpr std::uint32_t kValueNameRoom = 260;
inline constexpr std::size_t kFindNameRoom = 261;

inline constexpr std::uint32_t kLvmGetItemCount = 0x1004;
inline constexpr std::uint32_t kLvmGetItemTextA = 0x102D;
inline constexpr std::uint32_t kLvmGetItemPosition = 0x1010;
inline constexpr std::uint32_t kLvmFindItemA = 0x100D;
inline constexpr std::uint32_t kLvmSetItemPosition = 0x100F;
inline constexpr std::uint32_t kLvfiString = 0x0002;
inline constexpr int kGwlStyle = -16;
inline constexpr std::int32_t kLvsAutoArrange = 0x0100;
inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeySetValue = 0x0002;

// Where the fields of LVITEMA and LVFINDINFOA lie in the shell's process. The list view
// reads them with its own pointer size, so a 32-bit shell and a 64-bit shell need
// different records; the text and the name follow right after their record.
struct RecordLayout {
  std::size_t pointerSize;
  std::size_t itemSize;      // LVITEMA up to iIndent; the caption and the position follow
  std::size_t itemPszText;
  std::size_t itemCchTextMax;
  std::size_t findSize;      // LVFINDINFOA; the name follows
  std::size_t findPsz;
};
inline constexpr RecordLayout kLayout32{4, 40, 20, 24, 24, 4};
inline constexpr RecordLayout kLayout64{8, 56, 24, 32, 40, 8};

// The layout of the opened process, as the system reports its kind.
const RecordLayout& ShellLayout(Os& os, Handle process);

// The SysListView32 in the SHELLDLL_DefView that Progman holds, or else in the first
// top-level WorkerW that holds one; 0 without Progman or without such a view.
Hwnd FindDesktopListView(Os& os);

// The entry points: nothing happens without a desktop list view or its process.
void SaveDesktopIcons(Os& os);
void RestoreDesktopIcons(Os& os);

// The work inside the shell's process, through a buffer that memory holds.
void SaveIconPositions(Os& os, RemoteMemory& memory, Hwnd listView, Address buffer, const RecordLayout& layout);
void RestoreIconPositions(Os& os, RemoteMemory& memory, Hwnd listView, Address buffer, const RecordLayout& layout);

}  // namespace zaf::desktop
