// The page's invisible DOM over the canvas, as the window layer describes each window: the
// description (or what changed in it) written as JSON for the shell (zafirella.js), which
// keeps one element per node, placed over what the node shows on the canvas.
#pragma once

#include <string>
#include <vector>

#include "Accessibility.h"
#include "Fit.h"
#include "Touch.h"

namespace zaf::ui::web {

// Where a window's form lies among the canvas's device pixels: its client and its fit there;
// or, for a main window laid out in parts (a phone's), each part with its own fit, whose
// nodes lie where that part shows them, cut at its place.
struct Placed {
  PixelRect client;
  Fit fit;
  std::vector<Piece> parts;
};

// The whole tree: each node {"i": id, "r": role, "n": name, "x", "y", "w", "h": its rect in
// device pixels, then only what it has: "v": value, "c": checked, "f": focused, "a":
// activatable, "row", "col", "rows", "cols", "k": children}.
std::string AccessTree(const AccessNode& tree, const Placed& place);
// What changed: {"nodes": [the changed nodes as above, without their children], "focus": the
// focused node's id or -1}. A change of structure is told as the whole tree instead.
std::string AccessChanged(const AccessNode& tree, const AccessChanges& changes, const Placed& place);

}  // namespace zaf::ui::web
