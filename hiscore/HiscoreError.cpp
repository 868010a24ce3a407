#include "HiscoreError.h"

namespace zaf {
namespace {

std::string messageFor(int code) {
  switch (code) {
    case HiscoreError::kNotFound: return "File not found";
    case HiscoreError::kInvalidName: return "Invalid filename";
    case HiscoreError::kTooManyFiles: return "Too many open files";
    case HiscoreError::kAccessDenied: return "File access denied";
    case HiscoreError::kReadBeyondEnd: return "Read beyond end of file";
    case HiscoreError::kDiskFull: return "Disk full";
    default: return "I/O error " + std::to_string(code);
  }
}

}  // namespace

HiscoreError::HiscoreError(int code) : std::runtime_error(messageFor(code)), code_(code) {}

}  // namespace zaf
