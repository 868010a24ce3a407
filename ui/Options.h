// How the program was asked to start: the command line that every program shares.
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
  // The language of every text, pictures' words included ("hu", "en", ...).
  std::string language;
};

struct CommandLine {
  enum class Action { Play, Help, Version, Wrong } action = Action::Play;
  Options options;
  std::string text;  // what to print for Help, Version and Wrong (then exit 0, 0 and 2)
};

// args: the arguments after the program's name; systemLanguages: what the system asks for,
// most wanted first. "--lang CODE" overrides the system. Puts the chosen language in use
// before anything is said, so that the help and the complaints are in it too.
CommandLine ParseCommandLine(std::span<const std::string_view> args,
                             std::span<const std::string> systemLanguages);

}  // namespace zaf::ui
