// What the name box takes: the high-score file keeps a name in Windows-1250, at most 20
// characters, so a character it cannot hold is refused at the keyboard rather than lost or
// changed at the save.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zaf::ui {

inline constexpr int kNameLength = 20;

// A character that may go into a name: Windows-1250 holds it and it is no control character.
bool NameCharacter(char32_t c);

// What a paste puts into the name box: the first line of what was copied.
std::string_view FirstLine(std::string_view pasted);

// The text the name box holds after an edit (a key, a paste of FirstLine) would make it
// proposed (UTF-8): at most kNameLength characters stay; nullopt when a character cannot go
// into a name (a line break included), and the edit is refused whole.
std::optional<std::string> NameBoxText(std::string_view proposed);

}  // namespace zaf::ui
