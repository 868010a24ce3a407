// The keys the game answers, by name, and the rule that a held key acts once: a front end
// passes every press and release on, repeats included, and the window layer decides.
#pragma once

#include <array>
#include <cstdint>

namespace zaf::ui {

enum class Key : std::uint8_t {
  Enter, Escape, Space,
  Left, Right, Up, Down,
  F1, F2, F11,
  M,            // the letter, without Ctrl or Alt
  CtrlN, CtrlQ,
  Count
};

// Keys that move and may be held to move on.
constexpr bool Moves(Key key) { return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down; }

// On which window each key went down last. A key acts on its first press only: the repeats
// of a key held down never reach a window, least of all one that opened while the key was
// down (Enter held on the name window must not close the summary that follows it). Only the
// arrows go on moving while held, on the window they went down on. Every platform marks the
// repeats; a release may be lost on the way (to a window that a modal one blocks), so a
// fresh press always acts.
class HeldKeys {
 public:
  // repeat: the system says this press repeats a held key. Returns whether it acts.
  bool press(Key key, bool repeat, const void* window) {
    const void*& downOn = down_[static_cast<std::size_t>(key)];
    if (!repeat) {
      downOn = window;
      return true;
    }
    return Moves(key) && downOn == window;
  }
  void release(Key key) { down_[static_cast<std::size_t>(key)] = nullptr; }
  // The keyboard went to another program: its releases will not come here.
  void releaseAll() { down_.fill(nullptr); }

 private:
  std::array<const void*, static_cast<std::size_t>(Key::Count)> down_{};
};

}  // namespace zaf::ui
