// What the name box takes: the high-score file keeps a name in Windows-1250, at most
// kNameLength characters, so an edit that would put in a character the file cannot hold, or
// make the name longer than that, is refused at the keyboard, and the player is told why;
// nothing is cut or changed later. Every front end's box and the recording front end edit by
// these functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "HiscoreRec.h"
#include "Keys.h"

namespace zaf::ui {

inline constexpr int kNameLength = static_cast<int>(zaf::kHiscoreNameMax);

// A character that may go into a name: Windows-1250 holds it and it is no control character.
bool NameCharacter(char32_t c);

// What a paste puts into the name box: the first line of what was copied.
std::string_view FirstLine(std::string_view pasted);

// The box as it stands: its text (UTF-8) and its selection in characters, start <= end;
// start == end is the cursor with nothing selected.
struct NameBox {
  std::string text;
  int start = 0, end = 0;
  friend bool operator==(const NameBox&, const NameBox&) = default;
};

// The box holding text, all of it selected, as a window that opens offers it.
NameBox AllSelected(std::string text);

// Why an edit was refused, or a paste shortened.
enum class Refusal : std::uint8_t { None, Character, Length };

struct NameEdit {
  NameBox box;  // the box after the edit: as it was when the edit was refused whole
  Refusal refused = Refusal::None;
};

// A key's character, or what an input method commits, typed over the selection: refused
// whole when a character may not go into a name or the name would grow past kNameLength.
NameEdit TypeIntoName(const NameBox& now, std::string_view typed);
// What was copied, pasted over the selection: its first line, refused whole for a character
// that may not go in; only as much of it as fits goes in (as a box with a length limit
// pastes), and a shortened paste says so.
NameEdit PasteIntoName(const NameBox& now, std::string_view pasted);
// Backspace (forward: Delete): the selection, else the character before (after) the cursor.
NameBox DeleteFromName(const NameBox& now, bool forward);

// The sentence that tells the player why, as a source text of the catalogue.
const char* RefusalText(Refusal refused);

// The keys the name box hands to its window (which closes on them); it keeps every other.
constexpr bool NameBoxHandsOn(Key key) { return key == Key::Enter || key == Key::Escape; }

// Whether text may stand in the name box as it is: characters a name may hold, within
// kNameLength.
bool IsName(std::string_view text);

}  // namespace zaf::ui
