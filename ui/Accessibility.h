// What a window means to an assistive technology, without a toolkit: each window describes
// itself as a tree of nodes (a role, a name and a state in the game's language, and what a
// node does when activated), and says what changed and what happened. Every front end hands
// this one description to its platform's accessibility interface (AT-SPI through Qt, MSAA on
// Windows, the page's DOM), so a reader hears the same game everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Geometry.h"

namespace zaf::ui {

enum class Role : std::uint8_t {
  Window,
  Button,    // activated: does what a click does
  Toggle,    // a button that stays pressed or not: checked
  Text,      // words to read: a read-out, a line of the table, a paragraph
  Heading,
  Grid,      // the board: rows x columns of cells
  Cell,      // a field: row and column from 1; activated: revealed, as a click reveals it
  EditBox,   // the name box; its name is its label, value its text
  Document,  // the help: headings and paragraphs
};

// One node of a window's description. Ids are the window's own and stay put for as long as
// the window lives, so that a front end can tell a node again after a change.
struct AccessNode {
  int id = -1;
  Role role = Role::Text;
  std::string name;
  std::string value;       // an edit box's text
  Rect rect;               // where it lies on the form, in form pixels
  bool checked = false;    // a pressed toggle
  bool focused = false;    // where the keyboard is; at most one node of a window
  bool activatable = false;
  int row = 0, column = 0;    // cells, from 1
  int rows = 0, columns = 0;  // the grid
  std::vector<AccessNode> children;

  // The node of that id in this tree, or nullptr.
  const AccessNode* find(int wanted) const;
  friend bool operator==(const AccessNode&, const AccessNode&) = default;
};

// A node with no state yet.
inline AccessNode MakeNode(int id, Role role, std::string name, const Rect& rect) {
  AccessNode n;
  n.id = id;
  n.role = role;
  n.name = std::move(name);
  n.rect = rect;
  return n;
}

// What changed in a window's description since it was last told: the nodes whose name,
// value or state changed, whether nodes came or went, and where the focus went (-1: it
// stayed).
struct AccessChanges {
  std::vector<int> changed;
  bool structure = false;
  int focus = -1;
  bool empty() const { return changed.empty() && !structure && focus < 0; }
};
AccessChanges Compare(const AccessNode& before, const AccessNode& after);

// What the main window's session says when something happens that a player sees happen.
class Announcer {
 public:
  virtual ~Announcer() = default;
  virtual void announce(const std::string& text) = 0;
};

// Names of things on the board, in the language in use.
// A field's place as the rules picture counts it: the column's letter A..V and the row 1..23
// ("D7").
std::string FieldPlace(int x, int y);
// What a field shows: picture is the tile picture it shows now (0 covered, 30 before the
// first game, else its code).
std::string FieldContent(int picture);

// The help's text in the language in use: the rules' headings and paragraphs without their
// markup, each a unit of the catalogue.
struct HelpPart {
  bool heading;
  std::string text;
};
std::vector<HelpPart> HelpText();

}  // namespace zaf::ui
