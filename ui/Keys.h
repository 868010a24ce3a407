// The keys the game answers, by name, and the rule that a held key acts once: a front end
// passes every press and release on, repeats included, and the window layer decides.
#pragma once

#include <bitset>
#include <cstdint>

namespace zaf::ui {

enum class Key : std::uint8_t { Enter, Escape, Space, F11, Count };

// Which keys are down now. A key acts on its first press only: the repeats of a key held down
// never reach a window, not even one that opened while the key was down (Enter held on the
// name window must not close the summary that follows it).
class HeldKeys {
 public:
  // repeat: the system says this press repeats a held key. Returns whether it acts.
  bool press(Key key, bool repeat) {
    const auto i = static_cast<std::size_t>(key);
    const bool acts = !repeat && !down_[i];
    down_[i] = true;
    return acts;
  }
  void release(Key key) { down_[static_cast<std::size_t>(key)] = false; }
  // The keyboard went to another program: its releases will not come here.
  void releaseAll() { down_.reset(); }

 private:
  std::bitset<static_cast<std::size_t>(Key::Count)> down_;
};

}  // namespace zaf::ui
