// The sound cues, played straight from the program's embedded sounds.
#include "Cues.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zaf::ui::qt {

Cues::Cues(const CueUrls& urls) {
  for (Cue cue : kCues) {
    auto effect = std::make_unique<QSoundEffect>();
    // QSoundEffect reads Qt's resources itself: no copy of the sound lands in a file.
    effect->setSource(urls[static_cast<std::size_t>(cue)]);  // loads on a worker thread
    effects_[static_cast<std::size_t>(cue)] = std::move(effect);
  }
}

// Qt's sample cache must not be torn down while it still decodes a sound: its destructor, run
// as the program exits, waits for its loading thread, which waits for the cache. A game ended
// right after its first start could otherwise hang there. So the loads finish first.
Cues::~Cues() {
  const auto loading = [this] {
    for (const auto& e : effects_)
      if (e && e->status() == QSoundEffect::Loading) return true;
    return false;
  };
  QElapsedTimer waited;
  waited.start();
  while (loading() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

void Cues::play(Cue cue) {
  last_ = cue;
  QSoundEffect* next = effects_[static_cast<std::size_t>(cue)].get();
  // One cue at a time, as the player expects: the new one cuts the old one off.
  if (current_) current_->stop();
  current_ = next;
  if (next) next->play();
}

}  // namespace zaf::ui::qt
