// The Qt front end's sounds: the sound module is loaded when the first game starts, so a
// start that only shows the board loads no audio stack at all.
#pragma once

#include <functional>
#include <memory>

#include "CuePlayer.h"

namespace zaf::ui::qt {

class Sound {
 public:
  // How to make the player: by default, from the module beside the program.
  using Factory = std::function<std::unique_ptr<CuePlayer>(const CueUrls&)>;
  explicit Sound(Factory factory = ModuleFactory());
  // Ends the player, whose sounds finish loading first, without an event loop (see Cues).
  // It serves no window and needs none, so it may end before or after the windows.
  ~Sound();

  // Loads the player (once). Without the module, or without an audio device, the game is
  // silent and says so once.
  void prepare();
  void play(Cue cue);

  // libzafirella-sound.so in the program's folder.
  static Factory ModuleFactory();

 private:
  Factory factory_;
  std::unique_ptr<CuePlayer> player_;
  bool prepared_ = false;
};

}  // namespace zaf::ui::qt
