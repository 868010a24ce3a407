// UTF-8 and UTF-16 through the system's converter.
#include "Win32.h"

#include "Text.h"

namespace zaf::ui::win32 {

std::wstring Wide(std::string_view utf8) {
  // The converter fails on a length of zero, so empty text returns early.
  if (utf8.empty()) return {};
  const int in = static_cast<int>(utf8.size());
  // Without a buffer this call only measures; no terminator is counted, so "é" is 2 bytes in, 1
  // unit out.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, out.data(), length);
  return out;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int in = static_cast<int>(wide.size());
  // CP_UTF8 requires both last arguments to be null; a surrogate pair, 2 units, measures 4 bytes.
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), in, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), in, out.data(), length, nullptr, nullptr);
  return out;
}

}  // namespace zaf::ui::win32
