// uvirtalloc: the remote buffer and the system errors its calls raise.
#include "uvirtalloc.h"

#include <string>

namespace zaf::desktop {
namespace {
constexpr const char* N_(const char* text) { return text; }
}  // namespace

SystemError OsError(Os& os, std::uint32_t code) {
  // The texts are marked for the message catalogue and translated where they are shown.
  if (code == 0) return SystemError(N_("A call to an OS function failed"));
  std::string text = os.FormatMessageA(code);
  // The system ends its descriptions with a line break; the box shows one line after the code.
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return SystemError(N_("System Error.  Code:") + (" " + std::to_string(code) + ".\n" + text));
}

void RaiseLastOSError(Os& os) { throw OsError(os, os.GetLastError()); }

RemoteMemory::~RemoteMemory() {
  if (RemoteProcess == 0) return;
  if (RemoteBuffer != 0) os_.VirtualFreeEx(RemoteProcess, RemoteBuffer, 0, kMemRelease);
  os_.CloseHandle(RemoteProcess);
}

Address RemoteMemory::AllocRemoteBuffer(std::uint32_t processId, std::size_t size) {
  RemoteBuffer = 0;
  RemoteProcess = os_.OpenProcess(kRemoteAccess, false, processId);
  if (RemoteProcess == 0) RaiseLastOSError(os_);
  const Address address = os_.VirtualAllocEx(RemoteProcess, 0, size, kMemCommit, kPageReadWrite);
  if (address == 0) {
    // Take the code before CloseHandle can change it.
    const SystemError error = OsError(os_, os_.GetLastError());
    os_.CloseHandle(RemoteProcess);
    RemoteProcess = 0;
    throw error;
  }
  RemoteBuffer = address;
  return address;
}

void RemoteMemory::WriteRemoteBuffer(const void* source, Address target, std::size_t size) {
  if (RemoteProcess == 0) return;
  std::size_t written = 0;
  if (!os_.WriteProcessMemory(RemoteProcess, target, source, size, &written)) RaiseLastOSError(os_);
}

std::size_t RemoteMemory::ReadRemoteBuffer(Address source, void* target, std::size_t size) {
  if (RemoteProcess == 0) return 0;
  std::size_t read = 0;
  if (!os_.ReadProcessMemory(RemoteProcess, source, target, size, &read)) RaiseLastOSError(os_);
  return read;
}

void RemoteMemory::FreeRemoteBuffer() {
  if (RemoteProcess == 0) return;
  const Handle process = RemoteProcess;
  const Address buffer = RemoteBuffer;
  RemoteProcess = 0;
  RemoteBuffer = 0;
  if (buffer != 0 && !os_.VirtualFreeEx(process, buffer, 0, kMemRelease)) {
    const SystemError error = OsError(os_, os_.GetLastError());
    os_.CloseHandle(process);
    throw error;
  }
  os_.CloseHandle(process);
}

}  // namespace zaf::desktop
