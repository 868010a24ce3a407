// The sound cues with Qt Multimedia: one effect per cue, loading in the background; a new
// cue cuts the one that is playing. Lives in the sound module.
#pragma once

#include <QSoundEffect>
#include <array>
#include <memory>
#include <optional>

#include "CuePlayer.h"

namespace zaf::ui::qt {

class Cues final : public CuePlayer {
 public:
  // Starts loading the eight cues. A cue that cannot be loaded, or a machine without an
  // audio device, is silent; a cue played before its sound has loaded plays once it has.
  explicit Cues(const CueUrls& urls);
  // Lets the loads still running finish first (at most 5 s), without an event loop.
  ~Cues() override;

  void play(Cue cue) override;

  // The last cue started, for tests; none before the first.
  std::optional<Cue> last() const { return last_; }
  const QSoundEffect* effect(Cue cue) const { return effects_[static_cast<std::size_t>(cue)].get(); }
  // Whether a cue's sound is still being loaded.
  bool loading() const;

 private:
  void settle();

  std::array<std::unique_ptr<QSoundEffect>, kCueCount> effects_;
  QSoundEffect* current_ = nullptr;
  std::optional<Cue> last_;
};

}  // namespace zaf::ui::qt
