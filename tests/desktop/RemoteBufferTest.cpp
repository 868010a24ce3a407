// The remote buffer: the rights asked for, the error texts, and nothing left behind when a call fails.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "IconPositions.h"
#include "SimOs.h"

namespace zaf::desktop {
namespace {

using Call = SimOs::Call;

SimOs shellWithIcons() {
  SimOs os;
  os.items = {{"a", 1, 2}, {"b", 3, 4}};
  os.style = 0x0944;
  os.keys["software\\korvex\\iconhold"] = {{"a", kRegBinary, {9, 0, 0, 0, 9, 0, 0, 0}}};
  return os;
}

TEST(RemoteBuffer, OpensTheShellWithOnlyTheRightsItUses) {
  SimOs os = shellWithIcons();
  SaveDesktopIcons(os);
  // PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION
  EXPECT_EQ(os.openedWithAccess, 0x0438u);
}

TEST(RemoteBuffer, NothingHappensWhileNoProcessIsOpen) {
  SimOs os;
  RemoteMemory memory(os);
  char byte = 'x';
  memory.WriteRemoteBuffer(&byte, 0x1000, 1);
  EXPECT_EQ(memory.ReadRemoteBuffer(0x1000, &byte, 1), 0u);
  memory.FreeRemoteBuffer();
  EXPECT_TRUE(os.calls.empty());
}

struct FailureCase {
  const char* name;
  bool restore;
  Call call;
  int nth;
  std::uint32_t code;
  const char* message;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailurePartWay : public testing::TestWithParam<FailureCase> {};

// An error ends the save or restore at once with the system's text, and still the buffer
// is released, the process handle and the key are closed and the list view's style is back.
TEST_P(FailurePartWay, RaisesTheSystemErrorAndLeavesNothingBehind) {
  const FailureCase c = GetParam();
  SimOs os = shellWithIcons();
  os.failAt(c.call, c.nth, c.code);
  try {
    c.restore ? RestoreDesktopIcons(os) : SaveDesktopIcons(os);
    FAIL() << "no error raised";
  } catch (const SystemError& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
  // A release that the system refuses leaves the buffer, but the handle is still closed.
  EXPECT_EQ(os.committedBuffers(), c.call == Call::VirtualFreeEx ? 1u : 0u);
  EXPECT_EQ(os.openProcessHandles(), 0u);
  EXPECT_EQ(os.openKeys(), 0u);
  EXPECT_EQ(os.style, 0x0944);
}

constexpr const char* kDenied = "System Error.  Code: 5.\nAccess is denied.";
constexpr const char* kPartial =
    "System Error.  Code: 299.\nOnly part of a ReadProcessMemory or WriteProcessMemory request was completed.";

INSTANTIATE_TEST_SUITE_P(
    Calls, FailurePartWay,
    testing::Values(
        FailureCase{"OpenProcess", false, Call::OpenProcess, 1, 5, kDenied},
        FailureCase{"VirtualAllocEx", false, Call::VirtualAllocEx, 1, 8,
                    "System Error.  Code: 8.\nNot enough memory resources are available to process this command."},
        FailureCase{"IsWow64Process", false, Call::IsWow64Process, 1, 6, "System Error.  Code: 6.\nThe handle is invalid."},
        FailureCase{"FirstWrite", false, Call::WriteProcessMemory, 1, 299, kPartial},
        FailureCase{"SecondItemRead", false, Call::ReadProcessMemory, 3, 299, kPartial},
        FailureCase{"VirtualFreeExOnSave", false, Call::VirtualFreeEx, 1, 87,
                    "System Error.  Code: 87.\nThe parameter is incorrect."},
        FailureCase{"NoCode", false, Call::ReadProcessMemory, 1, 0, "A call to an OS function failed"},
        FailureCase{"RestoreWrite", true, Call::WriteProcessMemory, 1, 5, kDenied},
        FailureCase{"VirtualFreeExOnRestore", true, Call::VirtualFreeEx, 1, 87,
                    "System Error.  Code: 87.\nThe parameter is incorrect."}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zaf::desktop
