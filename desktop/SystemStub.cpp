// Placeholder binding until the platform ones land: the system display refuses everything.
#include "Desktop.h"

namespace zaf::desktop {
std::unique_ptr<Display> SystemDisplay() { return RefusingDisplay(); }
}  // namespace zaf::desktop
