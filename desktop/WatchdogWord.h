// The one thing the game ever tells its watchdog: "done", the restore is made, stand down.
// Both watchdogs (the Linux child and the Windows helper) and both senders use this.
#pragma once

#include <cstddef>

namespace zaf::desktop {

inline constexpr char kDoneWord[] = "done";
inline constexpr std::size_t kDoneWordSize = sizeof kDoneWord - 1;

// Fed with the bytes that come down the line until the game's end closes, in whatever
// chunks they arrive. Only the word itself, whole and with nothing before or after it,
// counts as told; anything else means the game ended without restoring. It allocates
// nothing, so the Linux child may use it between fork and exit.
class DoneListener {
 public:
  void heard(const char* bytes, std::size_t size) noexcept {
    for (std::size_t i = 0; i < size; ++i) {
      if (matched_ < kDoneWordSize && bytes[i] == kDoneWord[matched_]) {
        ++matched_;
      } else {
        other_ = true;
      }
    }
  }
  bool toldDone() const noexcept { return matched_ == kDoneWordSize && !other_; }

 private:
  std::size_t matched_ = 0;
  bool other_ = false;
};

}  // namespace zaf::desktop
