// The game's pictures by name and size, the scales the Windows build stores them at, and the
// resource names of pictures, cues and icon: one list, without Qt, for the asset tools and the
// Win32 front end alike.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Cue.h"

namespace zaf::art {

struct Size {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(Size, Size) = default;
};

// The screen scales that the Windows build stores every picture at, in percent: device
// pixels per 100 logical pixels.
inline constexpr std::array<int, 5> kScalePercents{100, 125, 150, 200, 300};

// The stored scale, in percent, for a picture drawn at scale (device pixels per logical
// pixel): the smallest at or above it, the largest above them all, so that drawing only ever
// shrinks a stored picture, or enlarges the largest. A scale that floating-point rounding has
// put a hair above a stored one still takes that one.
constexpr int storedPercent(double scale) {
  for (int percent : kScalePercents)
    if (percent >= scale * 100 - 1e-6) return percent;
  return kScalePercents.back();
}

// A picture's device pixels at percent, rounded half up as the Qt side rounds
// (logical size x scale); 0 < percent.
constexpr Size deviceSize(Size logical, int percent) {
  return {(logical.width * percent + 50) / 100, (logical.height * percent + 50) / 100};
}

// ImageList1 and ImageList2.
inline constexpr int kTileCount = 35;
inline constexpr int kSoundButtonCount = 2;
inline constexpr Size kTileSize{32, 32};
inline constexpr Size kSoundButtonSize{58, 59};
inline constexpr Size kRulesSize{718, 750};

// How a far hint is told from a near one: by its colour alone (red against green, as the
// picture catalogue has it), or also by a second head on the arrow, which a player who
// cannot tell red from green still reads.
enum class TileLook { Catalogue, ColourSafe };

// The tiles whose colour-safe picture differs from the catalogue's: the far hints 11-14 and
// 16-19; every other index looks the same in both.
constexpr bool differsInColourSafeLook(int index) {
  return index >= 11 && index <= 19 && index != 15;
}

// The fixed pictures of the three windows.
enum class Picture {
  PanelBackground,    // 275 x 750, main window Image1
  NameBackground,     // 400 x 300, name window Image1
  SummaryBackground,  // 400 x 300, summary window Image1
  OkButton,           // 65 x 65
  ClockFace,          // 32 x 31
};
inline constexpr std::array<Picture, 5> kPictures{Picture::PanelBackground, Picture::NameBackground,
                                                  Picture::SummaryBackground, Picture::OkButton,
                                                  Picture::ClockFace};

constexpr Size logicalSizeOf(Picture which) {
  switch (which) {
    case Picture::PanelBackground: return {275, 750};
    case Picture::NameBackground: return {400, 300};
    case Picture::SummaryBackground: return {400, 300};
    case Picture::OkButton: return {65, 65};
    case Picture::ClockFace: return {32, 31};
  }
  return {};
}

// The picture's file among the rendered pictures, "panel" for pictures/panel.svg.
constexpr std::string_view pictureFile(Picture which) {
  switch (which) {
    case Picture::PanelBackground: return "panel";
    case Picture::NameBackground: return "name";
    case Picture::SummaryBackground: return "summary";
    case Picture::OkButton: return "ok";
    case Picture::ClockFace: return "clock";
  }
  return {};
}

// Whether the picture has words drawn in it, and so a version in each language; the rules
// picture has too. Every other picture is shared by all languages.
constexpr bool hasWords(Picture which) {
  return which == Picture::PanelBackground || which == Picture::NameBackground ||
         which == Picture::SummaryBackground;
}

// Names of the pictures in the Windows build: TILE0..TILE34, the colour-safe far hints
// TILEC11..TILEC19 (not 15), SOUND0, SOUND1, PANEL, NAME, SUMMARY, OK, CLOCK, RULES.
inline std::string tileName(int index, TileLook look = TileLook::Catalogue) {
  const bool own = look == TileLook::ColourSafe && differsInColourSafeLook(index);
  return (own ? "TILEC" : "TILE") + std::to_string(index);
}
inline std::string soundButtonName(int index) { return "SOUND" + std::to_string(index); }
constexpr std::string_view pictureName(Picture which) {
  switch (which) {
    case Picture::PanelBackground: return "PANEL";
    case Picture::NameBackground: return "NAME";
    case Picture::SummaryBackground: return "SUMMARY";
    case Picture::OkButton: return "OK";
    case Picture::ClockFace: return "CLOCK";
  }
  return {};
}
inline constexpr std::string_view kRulesName = "RULES";

// The name of a picture with words in a language other than the source's: its name and the
// language's code in capitals, "PANEL_EN", "RULES_PT_BR"; a resource name is not told from
// one in other letter case, and a language's version is looked for first, its name second.
inline std::string localName(std::string_view picture, std::string_view language) {
  std::string name(picture);
  name += '_';
  for (char c : language) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    name += c == '-' ? '_' : c;
  }
  return name;
}
// Whether a stored name is the rules picture, in any language.
inline bool isRules(std::string_view picture) {
  return picture == kRulesName ||
         (picture.size() > kRulesName.size() && picture.starts_with(kRulesName) &&
          picture[kRulesName.size()] == '_');
}

// The RCDATA resource of a picture at a scale, "TILE12@150". The resource holds a PNG file,
// but RULES@100 (and RULES_EN@100 ...), which holds the rules picture's JPEG itself.
inline std::string resourceName(std::string_view picture, int percent) {
  return std::string(picture) + '@' + std::to_string(percent);
}
// Its file in the build's Windows folder, "TILE12_150.png": a resource script names files
// bare (a quoted one would run into the quoted name on the next line), and bare, '@' is
// not allowed.
inline std::string resourceFile(std::string_view picture, int percent) {
  const bool jpeg = isRules(picture) && percent == 100;
  return std::string(picture) + '_' + std::to_string(percent) + (jpeg ? ".jpg" : ".png");
}

// Whether a stored picture ("PANEL", "RULES") has words, and so a version in each language.
inline bool storedHasWords(std::string_view picture) {
  if (picture == kRulesName) return true;
  for (Picture p : kPictures)
    if (picture == pictureName(p)) return hasWords(p);
  return false;
}

struct StoredPicture {
  std::string name;
  Size size;  // logical pixels
};
// Every picture the Windows build stores, each once: the tiles, the colour-safe far hints,
// the sound-button pictures, the window pictures and the rules picture. Those with words are
// stored again for every other language under localName.
inline std::vector<StoredPicture> storedPictures() {
  std::vector<StoredPicture> all;
  for (int i = 0; i < kTileCount; ++i) all.push_back({tileName(i), kTileSize});
  for (int i = 0; i < kTileCount; ++i)
    if (differsInColourSafeLook(i)) all.push_back({tileName(i, TileLook::ColourSafe), kTileSize});
  for (int i = 0; i < kSoundButtonCount; ++i) all.push_back({soundButtonName(i), kSoundButtonSize});
  for (Picture p : kPictures) all.push_back({std::string(pictureName(p)), logicalSizeOf(p)});
  all.push_back({std::string(kRulesName), kRulesSize});
  return all;
}

// The browser's pictures: vector files drawn from the same sources, sharp at every scale.
// The small pictures lie on one sheet: the tiles 0..34, the colour-safe far hints in index
// order, the sound button's 0 and 1, the OK button and the clock face, each at its logical
// size in the top-left corner of a cell of its own, kSheetColumns cells to a row.
inline constexpr int kSheetColumns = 8;
inline constexpr int kSheetPitch = 66;  // a cell's side: the largest picture, 65 x 65, fits
inline constexpr int kSheetCells = kTileCount + 8 + kSoundButtonCount + 2;
// Where a cell lies on the sheet, in its units.
struct SheetCell {
  int left = 0, top = 0;
  Size size;
};
constexpr SheetCell sheetCell(int cell, Size size) {
  return {cell % kSheetColumns * kSheetPitch, cell / kSheetColumns * kSheetPitch, size};
}
constexpr SheetCell sheetTile(int index, TileLook look = TileLook::Catalogue) {
  if (look == TileLook::ColourSafe && differsInColourSafeLook(index))
    return sheetCell(kTileCount + index - 11 - (index > 15 ? 1 : 0), kTileSize);
  return sheetCell(index, kTileSize);
}
constexpr SheetCell sheetSoundButton(int index) { return sheetCell(kTileCount + 8 + index, kSoundButtonSize); }
// The OK button's and the clock face's cells; the other pictures are files of their own.
constexpr bool onSheet(Picture which) { return which == Picture::OkButton || which == Picture::ClockFace; }
constexpr SheetCell sheetPicture(Picture which) {
  return sheetCell(kTileCount + 8 + kSoundButtonCount + (which == Picture::ClockFace ? 1 : 0),
                   logicalSizeOf(which));
}
inline constexpr Size kSheetSize{kSheetColumns * kSheetPitch,
                                 (kSheetCells + kSheetColumns - 1) / kSheetColumns * kSheetPitch};

// A browser file's place in the site, "art/sheet.svg", "art/panel.svg", a picture with words
// in a language other than the source's "art/en/panel.svg", and the id of its root element,
// "sheet", "panel", "panel-en": every id inside a file begins with it, so that the files a
// sheet gathers keep theirs apart.
struct SiteFile {
  std::string path;
  std::string id;
};
inline SiteFile sheetFile() { return {"art/sheet.svg", "sheet"}; }
inline SiteFile siteFile(Picture which, std::string_view language, std::string_view sourceLanguage) {
  const std::string file(pictureFile(which));
  if (!hasWords(which) || language == sourceLanguage) return {"art/" + file + ".svg", file};
  const std::string code(language);
  return {"art/" + code + '/' + file + ".svg", file + '-' + code};
}

// The cues: resources of type "WAVE" in Hungarian (LANG_HUNGARIAN, SUBLANG_DEFAULT), named
// like the cue in upper case, "KOZELI"; the sound's WAV file is named the same.
inline constexpr std::string_view kCueResourceType = "WAVE";
inline constexpr int kCueLanguage = 0x040e;
inline std::string cueResourceName(Cue cue) {
  std::string name(CueName(cue));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// The program icon: an ICON resource holding these image sizes, 32-bit with alpha.
inline constexpr std::string_view kIconName = "ZAFIRELLA";
inline constexpr std::array<int, 6> kIconSizes{16, 24, 32, 48, 64, 256};
// The program icon as the build draws it for desktops (the hicolor theme) and the running
// program: PNG files of these sizes.
inline constexpr std::array<int, 7> kDesktopIconSizes{16, 24, 32, 48, 64, 128, 256};

}  // namespace zaf::art
