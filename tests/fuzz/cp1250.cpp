// Fuzz target: the Windows-1250 conversions. Bytes always convert to UTF-8 and back to the
// same bytes; arbitrary input as UTF-8 either is refused or converts to bytes that read
// back as the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Cp1250.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  const auto back = zaf::Utf8ToCp1250(zaf::Cp1250ToUtf8(in));
  if (!back || *back != in) std::abort();

  if (const auto bytes = zaf::Utf8ToCp1250(in)) {
    if (bytes->size() > in.size() || zaf::Cp1250ToUtf8(*bytes) != in) std::abort();
  }
  return 0;
}
