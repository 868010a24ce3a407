// The sound cues, played straight from the program's embedded sounds.
#include "Cues.h"

#include <QUrl>

namespace zaf::ui::qt {

Cues::Cues() = default;
Cues::~Cues() = default;

void Cues::load() {
  if (loaded_) return;
  loaded_ = true;
  for (Cue cue : kCues) {
    auto effect = std::make_unique<QSoundEffect>();
    // The sounds are stored upper case; QSoundEffect reads Qt's resources itself.
    const QString name = QString::fromLatin1(CueName(cue).data(), qsizetype(CueName(cue).size())).toUpper();
    effect->setSource(QUrl(QStringLiteral("qrc:/zaf/sounds/%1.wav").arg(name)));  // loads on a worker thread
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
