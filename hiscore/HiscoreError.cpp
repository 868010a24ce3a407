#include "HiscoreError.h"

namespace zaf {
namespace {

// The run-time's own texts. They are marked for the message catalogue (N_ is a keyword of
// its extraction) and translated where they are shown.
constexpr const char* N_(const char* text) { return text; }

std::string messageFor(int code) {
  switch (code) {
    case HiscoreError::kNotFound: return N_("File not found");
    case HiscoreError::kInvalidName: return N_("Invalid filename");
    case HiscoreError::kTooManyFiles: return N_("Too many open files");
    case HiscoreError::kAccessDenied: return N_("File access denied");
    case HiscoreError::kReadBeyondEnd: return N_("Read beyond end of file");
    case HiscoreError::kDiskFull: return N_("Disk full");
    default: return N_("I/O error") + (" " + std::to_string(code));
  }
}

}  // namespace

HiscoreError::HiscoreError(int code) : std::runtime_error(messageFor(code)), code_(code) {}

NotATableError::NotATableError()
    : std::runtime_error(N_("Ez a fájl nem Zafirella-ranglista (HISCORE.DAT): a tárolt ranglista változatlan")) {}

}  // namespace zaf
