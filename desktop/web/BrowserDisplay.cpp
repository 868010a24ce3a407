// The browser's display: it does nothing. A page can neither switch the display mode nor
// touch the desktop's icons; full screen is the page's own (the Fullscreen API, asked for on
// the player's click), so every request is refused and nothing is changed.
#include "Desktop.h"

namespace zaf::desktop {
std::unique_ptr<Display> SystemDisplay() { return RefusingDisplay(); }
}  // namespace zaf::desktop
