// The sound cues with Qt: one effect per cue, loaded in the background; a new cue cuts
// the one that is playing.
#pragma once

#include <QSoundEffect>
#include <array>
#include <memory>
#include <optional>

#include "Cue.h"

namespace zaf::ui::qt {

class Cues {
 public:
  Cues();
  ~Cues();

  // Starts loading the eight cues. Playing loads them first if this has not run yet. Never
  // fails: a cue that cannot be loaded, or a machine without an audio device, is silent.
  void load();
  void play(Cue cue);

  // The last cue started, for tests; none before the first.
  std::optional<Cue> last() const { return last_; }
  // The effect of a cue once loading has started, or nullptr.
  const QSoundEffect* effect(Cue cue) const { return effects_[static_cast<std::size_t>(cue)].get(); }

 private:
  std::array<std::unique_ptr<QSoundEffect>, kCueCount> effects_;
  QSoundEffect* current_ = nullptr;
  std::optional<Cue> last_;
  bool loaded_ = false;
};

}  // namespace zaf::ui::qt
