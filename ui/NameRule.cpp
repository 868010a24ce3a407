// The name box's rule, for every front end's edit box.
#include "NameRule.h"

#include "Cp1250.h"

namespace zaf::ui {
namespace {

// Bytes that Windows-1250 leaves undefined: they read back as C1 controls.
constexpr std::string_view kUndefined = "\x81\x83\x88\x90\x98";

bool NameByte(unsigned char b) { return b >= 0x20 && b != 0x7F && kUndefined.find(static_cast<char>(b)) == std::string_view::npos; }

}  // namespace

bool NameCharacter(char32_t c) {
  // The C1 controls have bytes in the file, but no name has them.
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
  return zaf::IsCp1250(c);
}

std::string_view FirstLine(std::string_view pasted) { return pasted.substr(0, pasted.find_first_of("\r\n")); }

// The file's code page has a byte a character, so the name's length is its length in bytes.
std::optional<std::string> NameBoxText(std::string_view proposed) {
  const auto bytes = zaf::Utf8ToCp1250(proposed);
  if (!bytes) return std::nullopt;
  for (char b : *bytes)
    if (!NameByte(static_cast<unsigned char>(b))) return std::nullopt;
  return zaf::Cp1250ToUtf8(std::string_view(*bytes).substr(0, kNameLength));
}

}  // namespace zaf::ui
