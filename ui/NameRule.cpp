// The name box's rule, for every front end's edit box.
#include "NameRule.h"

#include <algorithm>
#include <optional>

#include "Catalogue.h"
#include "Cp1250.h"

namespace zaf::ui {
namespace {

// Bytes that Windows-1250 leaves undefined: they read back as C1 controls.
constexpr std::string_view kUndefined = "\x81\x83\x88\x90\x98";

bool NameByte(unsigned char b) {
  return b >= 0x20 && b != 0x7F && kUndefined.find(static_cast<char>(b)) == std::string_view::npos;
}

// The file's code page has a byte a character, so in it a name's characters are its bytes
// and the box's positions are byte offsets. Empty when a character may not go into a name.
std::optional<std::string> NameBytes(std::string_view utf8) {
  auto bytes = zaf::Utf8ToCp1250(utf8);
  if (!bytes) return std::nullopt;
  for (char b : *bytes)
    if (!NameByte(static_cast<unsigned char>(b))) return std::nullopt;
  return bytes;
}

// The box in bytes, its selection kept inside the text.
struct Bytes {
  std::string text;
  std::size_t start, end;
};

Bytes Open(const NameBox& box) {
  // The box only ever holds a name; should a front end hand over anything else, it counts
  // as empty rather than as something to splice into.
  std::string text = NameBytes(box.text).value_or(std::string());
  const auto clamp = [&](int at) { return std::min(static_cast<std::size_t>(std::max(at, 0)), text.size()); };
  std::size_t start = clamp(box.start), end = clamp(box.end);
  if (start > end) std::swap(start, end);
  return {std::move(text), start, end};
}

NameBox Close(const std::string& bytes, std::size_t cursor) {
  const int at = static_cast<int>(cursor);
  return {zaf::Cp1250ToUtf8(bytes), at, at};
}

NameEdit Insert(const NameBox& now, std::string_view utf8, bool fitWhatFits) {
  const auto inserted = NameBytes(utf8);
  if (!inserted) return {now, Refusal::Character};
  Bytes b = Open(now);
  const std::size_t kept = b.text.size() - (b.end - b.start);
  const std::size_t room = static_cast<std::size_t>(kNameLength) - std::min(kept, static_cast<std::size_t>(kNameLength));
  std::string_view in = *inserted;
  Refusal refused = Refusal::None;
  if (in.size() > room) {
    if (!fitWhatFits || room == 0) return {now, Refusal::Length};
    in = in.substr(0, room);
    refused = Refusal::Length;
  }
  b.text.replace(b.start, b.end - b.start, in);
  return {Close(b.text, b.start + in.size()), refused};
}

}  // namespace

bool NameCharacter(char32_t c) {
  // The C1 controls have bytes in the file, but no name has them.
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
  return zaf::IsCp1250(c);
}

std::string_view FirstLine(std::string_view pasted) { return pasted.substr(0, pasted.find_first_of("\r\n")); }

NameBox AllSelected(std::string text) {
  int characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return {std::move(text), 0, characters};
}

NameEdit TypeIntoName(const NameBox& now, std::string_view typed) { return Insert(now, typed, false); }

NameEdit PasteIntoName(const NameBox& now, std::string_view pasted) { return Insert(now, FirstLine(pasted), true); }

NameBox DeleteFromName(const NameBox& now, bool forward) {
  Bytes b = Open(now);
  if (b.start == b.end) {
    if (forward && b.end < b.text.size()) ++b.end;
    else if (!forward && b.start > 0) --b.start;
  }
  b.text.erase(b.start, b.end - b.start);
  return Close(b.text, b.start);
}

const char* RefusalText(Refusal refused) {
  switch (refused) {
    case Refusal::None: return "";
    case Refusal::Character: return i18n::N_("Ezt a jelet a ranglista nem tudja tárolni");
    case Refusal::Length: return i18n::N_("A név legfeljebb húsz betűből állhat");
  }
  return "";
}

bool IsName(std::string_view text) {
  const auto bytes = NameBytes(text);
  return bytes && bytes->size() <= static_cast<std::size_t>(kNameLength);
}

}  // namespace zaf::ui
