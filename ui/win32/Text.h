// UTF-8, the window layer's text, to and from UTF-16, the text of every Win32 call we make.
#pragma once

#include <string>
#include <string_view>

namespace zaf::ui::win32 {

// Invalid sequences become U+FFFD rather than being dropped.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace zaf::ui::win32
