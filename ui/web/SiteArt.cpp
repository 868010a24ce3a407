// The window layer's pictures mapped to the site's files (ArtNames.h lays them out), and its
// fonts to CSS.
#include "SiteArt.h"

#include <cstdio>

#include "Catalogue.h"

namespace zaf::ui::web {
namespace {

// A picture on the shared sheet comes back as the sheet with its cell there, and the language
// plays no part. One with a file of its own gets a cell from 0,0 over its full logical size, so
// unless the control cuts it, the SVG painter needs no nested viewport.
std::optional<Sprite> Whole(zaf::art::Picture which, std::string_view language) {
  using namespace zaf::art;
  if (onSheet(which)) return Sprite{sheetFile(), kSheetSize, sheetPicture(which)};
  return Sprite{siteFile(which, language, i18n::kSourceLanguage), logicalSizeOf(which), {0, 0, logicalSizeOf(which)}};
}

}  // namespace

std::optional<Sprite> SpriteOf(Picture picture, std::string_view language) {
  using zaf::art::Picture;
  switch (picture.art) {
    case Art::None:
    case Art::Help:
      return std::nullopt;
    case Art::Tile:
    case Art::SafeTile: {
      // Indexes run from 0 to kTileCount - 1; one past that yields no sprite, and the SVG painter
      // then draws nothing.
      if (picture.index >= zaf::art::kTileCount) return std::nullopt;
      const auto look = picture.art == Art::SafeTile ? zaf::art::TileLook::ColourSafe : zaf::art::TileLook::Catalogue;
      return Sprite{zaf::art::sheetFile(), zaf::art::kSheetSize, zaf::art::sheetTile(picture.index, look)};
    }
    case Art::Sound:
      if (picture.index >= zaf::art::kSoundButtonCount) return std::nullopt;
      return Sprite{zaf::art::sheetFile(), zaf::art::kSheetSize, zaf::art::sheetSoundButton(picture.index)};
    case Art::PanelBackground: return Whole(Picture::PanelBackground, language);
    case Art::NameBackground: return Whole(Picture::NameBackground, language);
    case Art::SummaryBackground: return Whole(Picture::SummaryBackground, language);
    case Art::OkButton: return Whole(Picture::OkButton, language);
    case Art::ClockFace: return Whole(Picture::ClockFace, language);
  }
  return std::nullopt;
}

std::string CssFont(const FontDesc& font) {
  // Family names take single quotes because the SVG painter puts this string unescaped into a
  // double-quoted style attribute.
  const char* faces = font.face == Face::TimesNewRoman
                          ? "'Times New Roman', 'Liberation Serif', Tinos, serif"
                          : "Arial, 'Liberation Sans', Arimo, Helvetica, sans-serif";
  // The CSS font shorthand wants style and weight before the size, and the families last.
  std::string css;
  if (font.italic) css += "italic ";
  if (font.bold) css += "bold ";
  return css + std::to_string(font.height) + "px " + faces;
}

std::string CssColour(Rgb colour) {
  // Room for '#', six hex digits and the closing null: 92, 106, 160 gives "#5c6aa0".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return text;
}

}  // namespace zaf::ui::web
