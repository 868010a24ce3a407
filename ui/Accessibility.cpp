// The words of the description, and what changed between two descriptions.
#include "Accessibility.h"

#include <map>
#include <set>

#include "Board.h"
#include "Catalogue.h"
#include "HelpUnits.h"

namespace zaf::ui {
namespace {

using i18n::N_;

// What a node shows a reader, beside where it lies.
struct Seen {
  Role role;
  // Borrowed from the node, not copied: a Seen is valid only while the tree it was taken from
  // stands unchanged.
  const std::string* name;
  const std::string* value;
  bool checked, activatable;
  int rows, columns;
  // Strings are compared by content, since the two sides point into different trees. Focus is left
  // out here because Compare reports it apart.
  bool operator==(const Seen& o) const {
    return role == o.role && *name == *o.name && *value == *o.value && checked == o.checked &&
           activatable == o.activatable && rows == o.rows && columns == o.columns;
  }
};

// Walks the tree parent first. Should an id occur twice, emplace keeps the first node; focus keeps
// the caller's value when no node has it.
void Flatten(const AccessNode& node, std::map<int, Seen>& out, int& focus) {
  out.emplace(node.id, Seen{node.role, &node.name, &node.value, node.checked, node.activatable, node.rows, node.columns});
  if (node.focused) focus = node.id;
  for (const AccessNode& child : node.children) Flatten(child, out, focus);
}

// Where an arrow points, by its keypad digit (7 8 9 / 4 _ 6 / 1 2 3, the board's top up).
const char* Direction(int digit) {
  // Gives the untranslated source words; FieldContent passes them through tr.
  switch (digit) {
    case 1: return N_("délnyugat");
    case 2: return N_("dél");
    case 3: return N_("délkelet");
    case 4: return N_("nyugat");
    case 6: return N_("kelet");
    case 7: return N_("északnyugat");
    case 8: return N_("észak");
    case 9: return N_("északkelet");
  }
  return "";
}

// Markup and entities of the rules picture left out, the pictures in it too: every one of
// them stands beside words that say the same. A line break reads as a space.
std::string Plain(std::string_view html) {
  std::string out;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      const std::size_t end = html.find('>', i);
      // A tag that never closes ends the text here: the rest is dropped.
      if (end == std::string_view::npos) break;
      // Other tags vanish without a space, so "a<b>b</b>" reads "ab" while "a<br>b" reads "a b".
      if (html.substr(i, 3) == "<br" && !out.empty() && out.back() != ' ') out += ' ';
      i = end + 1;
    } else if (html[i] == '&') {
      const std::size_t end = html.find(';', i);
      if (end == std::string_view::npos) break;
      // An entity becomes one space at most: "a&nbsp; b" gives "a b".
      if (!out.empty() && out.back() != ' ') out += ' ';
      i = end + 1;
    } else {
      if (html[i] != ' ' || (!out.empty() && out.back() != ' ')) out += html[i];
      ++i;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

// Depth first, this node included; the pointer leads into this tree and lives no longer than it.
const AccessNode* AccessNode::find(int wanted) const {
  if (id == wanted) return this;
  for (const AccessNode& child : children)
    if (const AccessNode* found = child.find(wanted)) return found;
  return nullptr;
}

AccessChanges Compare(const AccessNode& before, const AccessNode& after) {
  std::map<int, Seen> was, is;
  int focusWas = -1, focusIs = -1;
  Flatten(before, was, focusWas);
  Flatten(after, is, focusIs);
  AccessChanges changes;
  for (const auto& [id, seen] : is) {
    const auto it = was.find(id);
    if (it == was.end()) changes.structure = true;
    else if (!(it->second == seen)) changes.changed.push_back(id);
  }
  // The loop sees only nodes that came. Ids {1,2} turning into {1,3} are caught there; {1,2}
  // shrinking to {1} shows only in the sizes.
  if (was.size() != is.size()) changes.structure = true;
  // When the focus leaves every node this is -1, the same value as for no move.
  if (focusIs != focusWas) changes.focus = focusIs;
  return changes;
}

// x counts from 1 and is not checked: x 4, y 7 gives 'A' + 3, so "D7".
std::string FieldPlace(int x, int y) { return std::string(1, static_cast<char>('A' + x - 1)) + std::to_string(y); }

std::string FieldContent(int picture) {
  const auto code = static_cast<std::uint8_t>(picture);
  if (picture == 0) return i18n::tr(N_("fedett"));
  if (picture == zaf::Tile::Idle) return i18n::tr(N_("üres, új játékra vár"));
  if (zaf::IsNearHint(code))
    return i18n::Format(i18n::tr(N_("zöld nyíl %s felé, közel: legfeljebb három mezőre")),
                        {i18n::tr(Direction(code))});
  if (zaf::IsFarHint(code))
    return i18n::Format(i18n::tr(N_("piros nyíl %s felé, messze: háromnál több mezőre")),
                        {i18n::tr(Direction(code - 10))});
  // Taking off 20 leaves the keypad digit: 27 gives 7, "északnyugat".
  if (code >= 21 && code <= 29)
    return i18n::Format(i18n::tr(N_("régi nyíl %s felé, egy megtalált zsákhoz")), {i18n::tr(Direction(code - 20))});
  switch (code) {
    case zaf::Tile::Treasure: return i18n::tr(N_("megtalált pénzeszsák"));
    case zaf::Tile::Palm: return i18n::tr(N_("pálmafa"));
    case zaf::Tile::Rock: return i18n::tr(N_("szikla"));
    case zaf::Tile::Money: return i18n::tr(N_("elhagyott pénz, +200"));
    case zaf::Tile::Bone: return i18n::tr(N_("csontváz, −150"));
    default: return i18n::tr(N_("felfordított mező"));
  }
}

std::vector<HelpPart> HelpText() {
  std::vector<HelpPart> parts;
  // Translated before the markup goes, because the catalogue is asked for the unit's source as it
  // stands.
  for (const HelpUnit& unit : HelpUnits()) parts.push_back({unit.heading, Plain(i18n::tr(unit.source))});
  return parts;
}

}  // namespace zaf::ui
