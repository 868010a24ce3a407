// The sound cues, played straight from the program's embedded sounds.
#include "Cues.h"

namespace zaf::ui::qt {

Cues::Cues(const CueUrls& urls) {
  for (Cue cue : kCues) {
    auto effect = std::make_unique<QSoundEffect>();
    // QSoundEffect reads Qt's resources itself: no copy of the sound lands in a file.
    effect->setSource(urls[static_cast<std::size_t>(cue)]);  // loads on a worker thread
    effects_[static_cast<std::size_t>(cue)] = std::move(effect);
  }
}

Cues::~Cues() = default;

void Cues::play(Cue cue) {
  last_ = cue;
  QSoundEffect* next = effects_[static_cast<std::size_t>(cue)].get();
  // One cue at a time, as the player expects: the new one cuts the old one off.
  if (current_) current_->stop();
  current_ = next;
  if (next) next->play();
}

}  // namespace zaf::ui::qt
