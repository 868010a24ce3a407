// Loading the sound module, and playing through it.
#include "Sound.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>

#include "Art.h"

namespace zaf::ui::qt {

Sound::Sound(Factory factory) : factory_(std::move(factory)) {}
Sound::~Sound() = default;

Sound::Factory Sound::ModuleFactory() {
  return [](const CueUrls& urls) -> std::unique_ptr<CuePlayer> {
    // Never unloaded: the effects' threads live as long as the program.
    static auto* module = new QLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/zafirella-sound"));
    const auto make = reinterpret_cast<MakeCuePlayer>(module->resolve(kMakeCuePlayer));
    if (!make) {
      std::fprintf(stderr, "zafirella: %s\n", module->errorString().toLocal8Bit().constData());
      return nullptr;
    }
    return std::unique_ptr<CuePlayer>(make(urls));
  };
}

void Sound::prepare() {
  if (prepared_) return;
  prepared_ = true;
  CueUrls urls;
  for (Cue cue : kCues) urls[static_cast<std::size_t>(cue)] = zaf::art::cueUrl(cue);
  player_ = factory_(urls);
}

void Sound::play(Cue cue) {
  prepare();
  if (player_) player_->play(cue);
}

}  // namespace zaf::ui::qt
