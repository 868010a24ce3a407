// The sound cues: one preloaded effect per cue; a new cue cuts the one that is playing.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string_view>

class QSoundEffect;

namespace zaf::ui {

class Cues {
 public:
  Cues();
  ~Cues();

  // Writes the embedded sounds out and starts loading them in the background. Playing
  // loads them first if this has not run yet. Never fails: a cue that cannot be loaded,
  // or a machine without an audio device, is simply silent.
  void load();
  void play(std::string_view name);

  // The name of the last cue started, for tests; empty before the first.
  const QString& last() const { return last_; }
  // The loaded effect of a cue, or nullptr.
  const QSoundEffect* effect(const QString& name) const;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::map<QString, std::unique_ptr<QSoundEffect>> effects_;
  QSoundEffect* current_ = nullptr;
  QString last_;
  bool loaded_ = false;
};

}  // namespace zaf::ui
