// Windows-1250 text: the single-byte code page of every name in HISCORE.DAT.
// Inside the program text is UTF-8; it becomes Windows-1250 bytes only at the file's edge.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zaf {

// Every byte has a character, so this never fails. The five bytes that Windows-1250
// leaves undefined (81, 83, 88, 90, 98) become the C1 controls of the same number, as
// Windows itself converts them, so that they survive a round trip.
std::string Cp1250ToUtf8(std::string_view bytes);

// Empty when the text is not valid UTF-8 or holds a character that Windows-1250 cannot
// hold: such a name is refused, never stored as some other character.
std::optional<std::string> Utf8ToCp1250(std::string_view utf8);

// Whether one Unicode code point has a Windows-1250 byte.
bool IsCp1250(char32_t ch);

}  // namespace zaf
