// The name box's edits as one table: what the box holds, what the player does, what it holds
// then. The recording front end plays it through the window layer, and each platform's test
// through its real edit box, so that every box is held to the rule the players meet.
#pragma once

#include <ostream>

#include "NameRule.h"

namespace zaf::ui {

// "Zsófi" with [1, 3) selected prints as Z[só]fi, a cursor as |.
inline void PrintTo(const NameBox& box, std::ostream* os) {
  int at = 0;
  for (std::size_t i = 0; i <= box.text.size(); ++i) {
    const bool lead = i == box.text.size() || (static_cast<unsigned char>(box.text[i]) & 0xC0) != 0x80;
    if (lead) {
      if (at == box.start && box.start == box.end) *os << '|';
      else if (at == box.start) *os << '[';
      else if (at == box.end) *os << ']';
      ++at;
    }
    if (i < box.text.size()) *os << box.text[i];
  }
}

}  // namespace zaf::ui

namespace zaf::ui::test {

enum class NameAction { Type, Paste, Backspace, Delete };

struct NameEditCase {
  const char* what;
  const char* before;  // UTF-8
  int start, end;      // the selection before, in characters
  NameAction action;
  const char* input;   // what is typed (each character a key) or pasted
  const char* after;
  int cursor;          // where the cursor stands after, nothing selected
  Refusal refused;     // what the player is told
};

// Twenty characters, the most a name holds.
inline constexpr const char* kFullName = "Kincskereső Kalandor";

inline constexpr NameEditCase kNameEdits[] = {
    {"typing at the end", "Zsóf", 4, 4, NameAction::Type, "i", "Zsófi", 5, Refusal::None},
    {"typing at the start", "sófi", 0, 0, NameAction::Type, "Z", "Zsófi", 1, Refusal::None},
    {"typing in the middle", "Zófi", 1, 1, NameAction::Type, "s", "Zsófi", 2, Refusal::None},
    {"typing over the whole name offered", "Kalandor", 0, 8, NameAction::Type, "Éva", "Éva", 3, Refusal::None},
    {"typing over part of it", "Kincskereső", 5, 11, NameAction::Type, "!", "Kincs!", 6, Refusal::None},
    {"a character Windows-1250 cannot hold", "Ab", 2, 2, NameAction::Type, "名", "Ab", 2, Refusal::Character},
    {"a Central European letter", "L", 1, 1, NameAction::Type, "ő", "Lő", 2, Refusal::None},
    {"the twentieth character", "Kincskereső Kalando", 19, 19, NameAction::Type, "r", kFullName, 20, Refusal::None},
    {"a key past twenty at the end", kFullName, 20, 20, NameAction::Type, "x", kFullName, 20, Refusal::Length},
    {"a key past twenty in the middle", kFullName, 5, 5, NameAction::Type, "x", kFullName, 5, Refusal::Length},
    {"a key past twenty at the start", kFullName, 0, 0, NameAction::Type, "x", kFullName, 0, Refusal::Length},
    {"a key over a selection of a full name", kFullName, 12, 20, NameAction::Type, "X", "Kincskereső X", 13,
     Refusal::None},
    {"Backspace at the end", "Zsófi", 5, 5, NameAction::Backspace, "", "Zsóf", 4, Refusal::None},
    {"Backspace in the middle", "Zsófi", 3, 3, NameAction::Backspace, "", "Zsfi", 2, Refusal::None},
    {"Backspace at the start", "Zsófi", 0, 0, NameAction::Backspace, "", "Zsófi", 0, Refusal::None},
    {"Delete in the middle", "Zsófi", 2, 2, NameAction::Delete, "", "Zsfi", 2, Refusal::None},
    {"Delete at the end", "Zsófi", 5, 5, NameAction::Delete, "", "Zsófi", 5, Refusal::None},
    {"Backspace on a selection", "Zsófi", 1, 4, NameAction::Backspace, "", "Zi", 1, Refusal::None},
    {"a paste of several lines", "Ab", 2, 2, NameAction::Paste, "Ödön\nmásodik sor", "AbÖdön", 6, Refusal::None},
    {"a paste of Windows lines", "", 0, 0, NameAction::Paste, "Zsófi\r\nsecond", "Zsófi", 5, Refusal::None},
    {"a paste in the middle", "Kaldor", 3, 3, NameAction::Paste, "an", "Kalandor", 5, Refusal::None},
    {"a paste the file cannot hold", "Ab", 2, 2, NameAction::Paste, "名字", "Ab", 2, Refusal::Character},
    {"a paste with a tab", "Ab", 2, 2, NameAction::Paste, "a\tb", "Ab", 2, Refusal::Character},
    {"a paste longer than the room", "Kalandor", 4, 4, NameAction::Paste, "ABCDEFGHIJKLMNOP", "KalaABCDEFGHIJKLndor",
     16, Refusal::Length},
    {"a paste into a full name", kFullName, 20, 20, NameAction::Paste, "x", kFullName, 20, Refusal::Length},
};

}  // namespace zaf::ui::test
