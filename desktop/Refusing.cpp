// The display that refuses every request: for tests and for platforms without a display mode.
#include "Desktop.h"

namespace zaf::desktop {
namespace {

// DISP_CHANGE_FAILED: what the system answers when it cannot change the mode at all.
constexpr long kChangeFailed = -1;

class RefusingDisplayImpl final : public Display {
 public:
  void SaveDesktopIcons() override {}
  void RestoreDesktopIcons() override {}
  Mode RecordMode() override { return {}; }
  long SetDisplayMode(std::uint32_t, std::uint32_t, std::uint32_t) override { return kChangeFailed; }
};

}  // namespace

std::unique_ptr<Display> RefusingDisplay() { return std::make_unique<RefusingDisplayImpl>(); }

}  // namespace zaf::desktop
