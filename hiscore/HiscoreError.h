// The errors of the high-score file: the I/O error, a code and the message the error box
// shows, and the refusal of a file offered as the table that is none.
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

// A file offered in place of the stored table that no copy of the game could have written
// (longer than a table, a name longer than 20, points out of order): refused as a broken
// file is, and the stored table stays as it was. The message is the catalogue's source text.
class NotATableError : public std::runtime_error {
 public:
  NotATableError();
};

}  // namespace zaf
