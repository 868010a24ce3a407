// The display that refuses every request (for tests and for platforms without a display
// mode), and the names of a mode change's results.
#include "Desktop.h"

namespace zaf::desktop {
namespace {

class RefusingDisplayImpl final : public Display {
 public:
  void SaveDesktopIcons() override {}
  void RestoreDesktopIcons() override {}
  Mode RecordMode() override { return {}; }
  ModeChange SetDisplayMode(std::uint32_t, std::uint32_t, std::uint32_t) override { return ModeChange::Failed; }
};

}  // namespace

const char* NameOf(ModeChange change) {
  switch (change) {
    case ModeChange::Changed: return "changed";
    case ModeChange::Refused: return "refused";
    case ModeChange::Failed: return "failed";
  }
  return "?";
}

std::unique_ptr<Display> RefusingDisplay() { return std::make_unique<RefusingDisplayImpl>(); }

}  // namespace zaf::desktop
