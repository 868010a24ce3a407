// What the Qt front end asks of its sound module: play a cue, cutting the one that plays.
// The module (libzafirella-sound.so, beside the program) holds Qt's multimedia stack, so
// that a start without a game yet loads none of it.
#pragma once

#include <QUrl>
#include <array>

#include "Cue.h"

namespace zaf::ui::qt {

class CuePlayer {
 public:
  virtual ~CuePlayer() = default;
  // Starts a cue at once, cutting the one that plays; never waits, never fails.
  virtual void play(Cue cue) = 0;
};

// Where each cue's sound lies, in the order of zaf::kCues.
using CueUrls = std::array<QUrl, kCueCount>;

// The module's one entry: a player of these sounds, owned by the caller.
using MakeCuePlayer = CuePlayer* (*)(const CueUrls& urls);
inline constexpr const char* kMakeCuePlayer = "zafirella_cue_player";

}  // namespace zaf::ui::qt
