// The sound cues, played straight from the program's embedded sounds.
#include "Cues.h"

#include "Art.h"

namespace zaf::ui::qt {

Cues::Cues() = default;
Cues::~Cues() = default;

void Cues::load() {
  if (loaded_) return;
  loaded_ = true;
  for (Cue cue : kCues) {
    auto effect = std::make_unique<QSoundEffect>();
    // QSoundEffect reads Qt's resources itself: no copy of the sound lands in a file.
    effect->setSource(zaf::art::cueUrl(cue));  // loads on a worker thread
    effects_[static_cast<std::size_t>(cue)] = std::move(effect);
  }
}

void Cues::play(Cue cue) {
  load();
  last_ = cue;
  QSoundEffect* next = effects_[static_cast<std::size_t>(cue)].get();
  // One cue at a time, as the player expects: the new one cuts the old one off.
  if (current_) current_->stop();
  current_ = next;
  if (next) next->play();
}

}  // namespace zaf::ui::qt
