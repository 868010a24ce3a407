// uvirtalloc: one buffer inside another process, written and read from this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Desktop.h"
#include "Os.h"

namespace zaf::desktop {

// "System Error.  Code: N.\n<the system's description>", or "A call to an OS function
// failed" for code 0.
SystemError OsError(Os& os, std::uint32_t code);
[[noreturn]] void RaiseLastOSError(Os& os);

// Only what the routines use: commit, read and write memory, and ask whether the
// process is a 32-bit one.
inline constexpr std::uint32_t kRemoteAccess = 0x0008 | 0x0010 | 0x0020 | 0x0400;
inline constexpr std::uint32_t kMemCommit = 0x1000;
inline constexpr std::uint32_t kMemRelease = 0x8000;
inline constexpr std::uint32_t kPageReadWrite = 0x04;

// Holds one process and one buffer in it at a time, from AllocRemoteBuffer to
// FreeRemoteBuffer. Whatever is still held when the holder goes (an error ended the
// work part-way) is released then, so the shell never keeps our buffer or our handle.
class RemoteMemory {
 public:
  explicit RemoteMemory(Os& os) : os_(os) {}
  ~RemoteMemory();
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  // Opens the process and commits size bytes, readable and writable, where it chooses.
  Address AllocRemoteBuffer(std::uint32_t processId, std::size_t size);
  // Nothing happens while no process is open.
  void WriteRemoteBuffer(const void* source, Address target, std::size_t size);
  // Returns the bytes read; 0 while no process is open.
  std::size_t ReadRemoteBuffer(Address source, void* target, std::size_t size);
  // Releases the buffer and closes the process; the handle is closed even when the
  // release fails, and the release's error is raised after that.
  void FreeRemoteBuffer();

  Handle RemoteProcess = 0;
  Address RemoteBuffer = 0;

 private:
  Os& os_;
};

}  // namespace zaf::desktop
