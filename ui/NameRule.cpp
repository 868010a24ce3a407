// The name box's rule, for every front end's edit box.
#include "NameRule.h"

#include "Cp1250.h"

namespace zaf::ui {
namespace {

// The code points of UTF-8 text; false for text that is not UTF-8.
template <class Each>
bool ForEachCodePoint(std::string_view utf8, Each each) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) return false;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!each(c, utf8.substr(i, static_cast<std::size_t>(extra) + 1))) return true;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

}  // namespace

bool NameCharacter(char32_t c) {
  // The C1 controls have bytes in the file, but no name has them.
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
  return zaf::IsCp1250(c);
}

std::string_view FirstLine(std::string_view pasted) { return pasted.substr(0, pasted.find_first_of("\r\n")); }

std::optional<std::string> NameBoxText(std::string_view proposed) {
  std::string kept;
  int count = 0;
  bool refused = false;
  const bool valid = ForEachCodePoint(proposed, [&](char32_t c, std::string_view bytes) {
    if (count == kNameLength) return false;
    if (!NameCharacter(c)) {
      refused = true;
      return false;
    }
    kept += bytes;
    ++count;
    return true;
  });
  if (!valid || refused) return std::nullopt;
  return kept;
}

}  // namespace zaf::ui
