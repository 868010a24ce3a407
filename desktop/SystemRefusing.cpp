// The system display where the platform offers no display mode to switch: it refuses everything.
#include "Desktop.h"

namespace zaf::desktop {
std::unique_ptr<Display> SystemDisplay() { return RefusingDisplay(); }
}  // namespace zaf::desktop
