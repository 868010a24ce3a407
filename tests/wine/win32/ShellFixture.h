// The fake shell's desktop, shared by the fake shell and the tests that drive it.
#pragma once

#include <string>
#include <vector>

namespace zaf::wine {

struct FixtureIcon {
  std::string caption;
  int x, y;
};

// Twins, captions that differ only in case, one over 254 characters, one in Windows-1250.
inline std::vector<FixtureIcon> FixtureIcons() {
  return {
      {"Lomt\xE1r", 20, 20},    {"Sajatgep", 20, 110},   {"Jegyzet", 120, 20},  {"JEGYZET", 120, 110},
      {"Iker", 220, 20},        {"Iker", 220, 110},      {std::string(300, 'h'), 320, 20},
      {"Kincs.txt", 320, 110},
  };
}

// Sent to the Progman window: wParam an item index; the answer is the item's position as
// the list view reports it, x in the low word and y in the high word.
constexpr unsigned kQueryPosition = 0x8000 + 1;  // WM_APP + 1
// Sent to the Progman window: the answer is the desktop's list view, wherever it lies.
constexpr unsigned kQueryListView = 0x8000 + 2;

}  // namespace zaf::wine
