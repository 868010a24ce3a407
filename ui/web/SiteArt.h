// Where the site keeps what the windows draw: the file and the part of it that show a picture,
// and the font a text is set in. One answer for the canvas painter and for the first view
// that the page shows before the game has arrived.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ArtNames.h"
#include "Form.h"

namespace zaf::ui::web {

struct Sprite {
  zaf::art::SiteFile file;   // the vector file, and the id of its root element
  zaf::art::Size fileSize;   // the whole file's, in its units
  zaf::art::SheetCell cell;  // where the picture lies in the file
};

// The picture in a language; nullopt for none, and for the rules, which the page
// holds as text.
std::optional<Sprite> SpriteOf(Picture picture, std::string_view language);

// A form's font as CSS, its height in form pixels: "bold 11px Arial, ...". Each face of the
// design goes to the faces a visitor's machine may have, its metric twin first.
std::string CssFont(const FontDesc& font);

// A colour as CSS, "#5c6aa0".
std::string CssColour(Rgb colour);

}  // namespace zaf::ui::web
