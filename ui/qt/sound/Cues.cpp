// The sound cues, played straight from the program's embedded sounds.
#include "Cues.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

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
Cues::~Cues() { settle(); }

bool Cues::loading() const {
  for (const auto& e : effects_)
    if (e && e->status() == QSoundEffect::Loading) return true;
  return false;
}

// The loads run on Qt's own loading thread and need nothing of this one; only the news that
// a load is done comes here, as calls posted to the effects (and to their private parts,
// which are their children). Those calls alone are delivered: no event loop runs, so no
// timer, paint or input reaches a window that may be on its way out.
void Cues::settle() {
  QElapsedTimer waited;
  waited.start();
  while (loading() && waited.elapsed() < 5000) {
    for (const auto& e : effects_) {
      if (!e) continue;
      QCoreApplication::sendPostedEvents(e.get(), QEvent::MetaCall);
      for (QObject* part : e->children()) QCoreApplication::sendPostedEvents(part, QEvent::MetaCall);
    }
    if (loading()) QThread::msleep(2);
  }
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
