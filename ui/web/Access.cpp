// The window layer's description as the page's shell reads it: JSON, with each node's rect
// mapped through its window's fit.
#include "Access.h"

#include <algorithm>

#include <cstdio>
#include <string_view>

namespace zaf::ui::web {
namespace {

// Turns a tree of AccessNode into JSON by appending to one string, with no state kept between
// calls. AccessTree writes the whole tree and AccessChanged just the listed nodes; both go through
// Node, which takes its rectangle from Where, its role from RoleWord and its free text through
// Quoted, then calls itself for children.
const char* RoleWord(Role role) {
  switch (role) {
    case Role::Window: return "window";
    case Role::Button: return "button";
    case Role::Toggle: return "toggle";
    case Role::Text: return "text";
    case Role::Heading: return "heading";
    case Role::Grid: return "grid";
    case Role::Cell: return "cell";
    case Role::EditBox: return "edit";
    case Role::Document: return "document";
  }
  return "text";
}

// A JSON string: a player's name in the table may hold quotes and backslashes.
void Quoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there and be
        // escaped as a control character. With it, bytes from 0x80 up pass through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += code;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Writes its own leading comma, so a member must already stand before it in the object. The key is
// not escaped.
void Number(std::string& out, const char* key, int value) {
  out += ",\"";
  out += key;
  out += "\":";
  out += std::to_string(value);
}

// Where a node lies on the canvas, in device pixels.
PixelRect Where(const AccessNode& n, const Placed& place) {
  if (place.parts.empty()) {
    const PixelRect r = place.fit.edges(n.rect);
    return {r.left + place.client.left, r.top + place.client.top, r.right + place.client.left,
            r.bottom + place.client.top};
  }
  // The node's centre picks the part, and the first part that holds it wins. Right and bottom
  // edges are exclusive: a part at 0 of width 320 holds 319 but not 320.
  const int x = n.rect.left + n.rect.width / 2, y = n.rect.top + n.rect.height / 2;
  for (const Piece& part : place.parts)
    if (x >= part.form.left && y >= part.form.top && x < part.form.left + part.form.width &&
        y < part.form.top + part.form.height) {
      const PixelRect r = Intersect(part.fit.edges(n.rect), part.screen);
      // A node cut away entirely keeps a position but gets zero width and height.
      return r.empty() ? PixelRect{r.left, r.top, r.left, r.top} : r;
    }
  // The window itself, and whatever spans the parts: the screen they share.
  PixelRect all = place.parts.front().screen;
  for (const Piece& part : place.parts)
    all = {std::min(all.left, part.screen.left), std::min(all.top, part.screen.top),
           std::max(all.right, part.screen.right), std::max(all.bottom, part.screen.bottom)};
  return all;
}

void Node(std::string& out, const AccessNode& n, const Placed& place, bool children) {
  const PixelRect r = Where(n, place);
  out += "{\"i\":" + std::to_string(n.id) + ",\"r\":\"" + RoleWord(n.role) + "\",\"n\":";
  Quoted(out, n.name);
  Number(out, "x", r.left);
  Number(out, "y", r.top);
  Number(out, "w", r.width());
  Number(out, "h", r.height());
  // An edit box writes its value even when empty, so an emptied box still reports "v".
  if (!n.value.empty() || n.role == Role::EditBox) {
    out += ",\"v\":";
    Quoted(out, n.value);
  }
  if (n.checked) out += ",\"c\":1";
  if (n.focused) out += ",\"f\":1";
  if (n.activatable) out += ",\"a\":1";
  if (n.role == Role::Cell) {
    Number(out, "row", n.row);
    Number(out, "col", n.column);
  }
  if (n.role == Role::Grid) {
    Number(out, "rows", n.rows);
    Number(out, "cols", n.columns);
  }
  if (children && !n.children.empty()) {
    out += ",\"k\":[";
    for (std::size_t i = 0; i < n.children.size(); ++i) {
      if (i) out += ',';
      // Children use the same placement, since each rect is mapped on its own and not relative to
      // its parent.
      Node(out, n.children[i], place, true);
    }
    out += ']';
  }
  out += '}';
}

}  // namespace

std::string AccessTree(const AccessNode& tree, const Placed& place) {
  std::string out;
  out.reserve(40000);  // the main window with its board: some 30 kB
  Node(out, tree, place, true);
  return out;
}

std::string AccessChanged(const AccessNode& tree, const AccessChanges& changes, const Placed& place) {
  std::string out = "{\"nodes\":[";
  bool first = true;
  for (const int id : changes.changed) {
    const AccessNode* n = tree.find(id);
    // An id that the tree no longer holds is skipped before first changes, so no stray comma is
    // left.
    if (!n) continue;
    if (!first) out += ',';
    first = false;
    Node(out, *n, place, false);
  }
  out += "],\"focus\":" + std::to_string(changes.focus) + "}";
  return out;
}

}  // namespace zaf::ui::web
