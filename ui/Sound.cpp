// The sound cues. QSoundEffect needs a URL, so each embedded WAV is written once into a
// private temporary folder that goes with the program.
#include "Sound.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "Art.h"

namespace zaf::ui {

Cues::Cues() = default;
Cues::~Cues() = default;

void Cues::load() {
  if (loaded_) return;
  loaded_ = true;
  dir_ = std::make_unique<QTemporaryDir>();
  if (!dir_->isValid()) return;
  for (const QString& name : zaf::art::cueNames()) {
    const QByteArray wav = zaf::art::cueWav(name);
    if (wav.isEmpty()) continue;
    const QString path = dir_->filePath(name + QStringLiteral(".wav"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size()) continue;
    file.close();
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(path));  // loads on a worker thread
    effects_.emplace(name, std::move(effect));
  }
}

const QSoundEffect* Cues::effect(const QString& name) const {
  auto it = effects_.find(name);
  return it == effects_.end() ? nullptr : it->second.get();
}

void Cues::play(std::string_view name) {
  load();
  last_ = QString::fromUtf8(name.data(), qsizetype(name.size())).toLower();
  auto it = effects_.find(last_);
  QSoundEffect* next = it == effects_.end() ? nullptr : it->second.get();
  // One cue at a time, as the player expects: the new one cuts the old one off.
  if (current_) current_->stop();
  current_ = next;
  if (next) next->play();
}

}  // namespace zaf::ui
