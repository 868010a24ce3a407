// The sound module's entry, looked up by name when the first game starts.
#include "Cues.h"

extern "C" Q_DECL_EXPORT zaf::ui::qt::CuePlayer* zafirella_cue_player(const zaf::ui::qt::CueUrls& urls) {
  return new zaf::ui::qt::Cues(urls);
}
