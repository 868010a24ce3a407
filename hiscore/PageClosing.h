// The one thing the browser's page tells the table's store: that the page is going away.
#pragma once

namespace zaf {

// The page is being closed: nothing that waits would ever resume, so from now on a save
// takes no lock and goes ahead at once rather than lose the name being typed. Called from
// the page's own closing handler before the last save. Only the browser's build has it.
void PageClosing();

}  // namespace zaf
