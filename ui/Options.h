// How the program was asked to start: the command line that both programs share.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zaf::ui {

struct Options {
  // In an ordinary window: the display mode and the desktop icons are left alone.
  bool windowed = false;
  // The far hints carry a second arrow head besides their colour.
  bool colourSafe = false;
};

struct CommandLine {
  enum class Action { Play, Help, Version, Wrong } action = Action::Play;
  Options options;
  std::string text;  // what to print for Help, Version and Wrong (then exit 0, 0 and 2)
};

// args: the arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

}  // namespace zaf::ui
