// The I/O error of the high-score file: a code and the message the error box shows.
#pragma once

#include <stdexcept>
#include <string>

namespace zaf {

class HiscoreError : public std::runtime_error {
 public:
  // The codes of the file layer and their texts:
  // 2 "File not found", 3 "Invalid filename", 4 "Too many open files",
  // 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full",
  // anything else "I/O error N".
  explicit HiscoreError(int code);
  // A system error whose code would collide with a row above but means something else.
  HiscoreError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const noexcept { return code_; }

  static constexpr int kNotFound = 2;
  static constexpr int kInvalidName = 3;
  static constexpr int kTooManyFiles = 4;
  static constexpr int kAccessDenied = 5;
  static constexpr int kReadBeyondEnd = 100;
  static constexpr int kDiskFull = 101;

 private:
  int code_;
};

}  // namespace zaf
