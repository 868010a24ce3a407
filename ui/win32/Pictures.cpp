// Pictures from the resources: GDI+ decodes PNG and JPEG and resamples with its
// high-quality bicubic filter; the result is copied into a DIB that GDI draws fast.
#include "Pictures.h"

#include <objidl.h>
#include <shlwapi.h>

#include <gdiplus.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Catalogue.h"
#include "Text.h"

namespace zaf::ui::win32 {
namespace {

using zaf::art::TileLook;

// A bitmap's pixels, premultiplied, copied into a new DIB section.
Bitmap ToDib(Gdiplus::Bitmap& source) {
  // GdiPainter::drawPicture relies on both results: the premultiplied pixels are what AlphaBlend
  // expects, and the opaque flag lets it use a plain BitBlt instead.
  Bitmap out;
  const int width = static_cast<int>(source.GetWidth()), height = static_cast<int>(source.GetHeight());
  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, width, height);
  // LockBits converts to premultiplied ARGB if the source has another format. When it fails there
  // is nothing to unlock.
  if (source.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return out;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib != nullptr) {
    // Rows of a 32-bit DIB need no padding to reach their 4-byte boundary: a width of 3 gives
    // exactly 12 bytes.
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
      // Stride is GDI+'s own row step and may differ from rowBytes, or be negative, so the offset
      // is signed and each row is copied on its own.
      const auto* from = static_cast<const std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
      auto* to = static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(y) * rowBytes;
      std::memcpy(to, from, rowBytes);
      // Alpha is the fourth byte of each pixel, hence 3, 7, 11 and so on. The first value below
      // 255 ends the test for the whole picture, while the copying goes on.
      for (std::size_t i = 3; i < rowBytes && opaque; i += 4) opaque = from[i] == 255;
    }
    out = {dib, width, height, opaque};
  }
  // Reached also when no DIB could be made, so that the source never stays locked.
  source.UnlockBits(&data);
  return out;
}

// Pure white becomes transparent, before resampling: the edges then fade into whatever lies
// beneath, not into a white seam.
void KeyOutWhite(Gdiplus::Bitmap& bitmap) {
  const int width = static_cast<int>(bitmap.GetWidth()), height = static_cast<int>(bitmap.GetHeight());
  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, width, height);
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB,
                      &data) != Gdiplus::Ok)
    return;
  for (int y = 0; y < height; ++y) {
    // The row pointer counts 32-bit pixels, so the byte stride is divided by 4.
    auto* row = static_cast<std::uint32_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * (data.Stride / 4);
    // Only fully opaque, exact white matches; 0xFFFEFFFF, one step off, stays. Zero is the
    // premultiplied form of transparent, with no colour left to bleed into its neighbours.
    for (int x = 0; x < width; ++x)
      if (row[x] == 0xFFFFFFFFu) row[x] = 0;
  }
  bitmap.UnlockBits(&data);
}

}  // namespace

Pictures::Pictures(HMODULE module) : module_(module) {
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr);
}

Pictures::~Pictures() {
  // The cache holds GDI bitmaps only; the GDI+ objects are locals of load() and are gone by now,
  // as GdiplusShutdown requires.
  clear();
  if (gdiplus_ != 0) Gdiplus::GdiplusShutdown(gdiplus_);
}

zaf::art::Size Pictures::logicalSize(Picture picture) {
  using zaf::art::Picture;
  // In this body Picture means the catalogue's type, while the parameter keeps the form's type of
  // the same name.
  switch (picture.art) {
    case Art::None: return {};
    case Art::Tile:
    case Art::SafeTile: return zaf::art::kTileSize;
    case Art::Sound: return zaf::art::kSoundButtonSize;
    case Art::PanelBackground: return zaf::art::logicalSizeOf(Picture::PanelBackground);
    case Art::NameBackground: return zaf::art::logicalSizeOf(Picture::NameBackground);
    case Art::SummaryBackground: return zaf::art::logicalSizeOf(Picture::SummaryBackground);
    case Art::OkButton: return zaf::art::logicalSizeOf(Picture::OkButton);
    case Art::ClockFace: return zaf::art::logicalSizeOf(Picture::ClockFace);
    case Art::Help: return zaf::art::kRulesSize;
  }
  return {};
}

std::string Pictures::storedName(Picture picture) {
  using zaf::art::Picture;
  // Both tile kinds share the index and differ only in the look asked for. An empty name tells
  // get() that there is nothing to draw.
  switch (picture.art) {
    case Art::None: return {};
    case Art::Tile: return zaf::art::tileName(picture.index);
    case Art::SafeTile: return zaf::art::tileName(picture.index, zaf::art::TileLook::ColourSafe);
    case Art::Sound: return zaf::art::soundButtonName(picture.index);
    case Art::PanelBackground: return std::string(zaf::art::pictureName(Picture::PanelBackground));
    case Art::NameBackground: return std::string(zaf::art::pictureName(Picture::NameBackground));
    case Art::SummaryBackground: return std::string(zaf::art::pictureName(Picture::SummaryBackground));
    case Art::OkButton: return std::string(zaf::art::pictureName(Picture::OkButton));
    case Art::ClockFace: return std::string(zaf::art::pictureName(Picture::ClockFace));
    case Art::Help: return std::string(zaf::art::kRulesName);
  }
  return {};
}

const Bitmap* Pictures::get(Picture picture, bool whiteTransparent, int width, int height) {
  const std::string name = storedName(picture);
  if (name.empty() || width <= 0 || height <= 0) return nullptr;
  // The language is not part of the key, so after it changes, pictures with words stay as they
  // were until clear().
  const auto key = std::make_tuple(name, whiteTransparent, width, height);
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    // The scale this size was drawn for decides the stored picture.
    const double scale = double(width) / logicalSize(picture).width;
    // A picture 40 wide on the form and asked for at 60 gives a scale of 1.5. A failed load is
    // stored too, with a null handle, so it is not tried again at every paint.
    it = cache_.emplace(key, load(name, zaf::art::storedPercent(scale), whiteTransparent, width, height)).first;
  }
  return it->second.handle != nullptr ? &it->second : nullptr;
}

// Pointers and handles given out by get() end here, so none may be kept across this call or still
// be selected into a DC.
void Pictures::clear() {
  for (auto& [key, bitmap] : cache_)
    if (bitmap.handle != nullptr) ::DeleteObject(bitmap.handle);
  cache_.clear();
}

Bitmap Pictures::load(const std::string& name, int percent, bool whiteTransparent, int width, int height) const {
  // A picture with words comes in the language in use when the build has its version.
  auto find = [&](const std::string& stored) {
    const std::wstring resource = Wide(zaf::art::resourceName(stored, percent));
    return ::FindResourceW(module_, resource.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  };
  const std::string_view language = zaf::i18n::InUse();
  HRSRC found = nullptr;
  if (language != zaf::i18n::kSourceLanguage && zaf::art::storedHasWords(name))
    found = find(zaf::art::localName(name, language));
  // The plain name serves the source language, pictures without words, and translations the module
  // lacks at this percent.
  if (found == nullptr) found = find(name);
  if (found == nullptr) return {};
  HGLOBAL loaded = ::LoadResource(module_, found);
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  // GDI+ may read the stream as long as the bitmap lives: it goes only after the copy below.
  std::unique_ptr<IStream, void (*)(IStream*)> stream(
      ::SHCreateMemStream(static_cast<const BYTE*>(bytes), ::SizeofResource(module_, found)),
      [](IStream* s) { s->Release(); });
  if (!stream) return {};
  // Work in premultiplied ARGB from here on: GDI+ resamples it without dark fringes.
  int sourceWidth = 0, sourceHeight = 0;
  // Outlives the block below, where the decoder and the Graphics end before the pixels are locked.
  std::unique_ptr<Gdiplus::Bitmap> copy;
  {
    Gdiplus::Bitmap decoded(stream.get());
    if (decoded.GetLastStatus() != Gdiplus::Ok) return {};
    sourceWidth = static_cast<int>(decoded.GetWidth());
    sourceHeight = static_cast<int>(decoded.GetHeight());
    copy = std::make_unique<Gdiplus::Bitmap>(sourceWidth, sourceHeight, PixelFormat32bppPARGB);
    Gdiplus::Graphics g(copy.get());
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    // Both rectangles are given in pixels, so a resolution stored in the file cannot change the
    // size drawn.
    g.DrawImage(&decoded, Gdiplus::Rect(0, 0, sourceWidth, sourceHeight), 0, 0, sourceWidth, sourceHeight,
                Gdiplus::UnitPixel);
  }
  Gdiplus::Bitmap& source = *copy;
  if (whiteTransparent) KeyOutWhite(source);
  // At the stored size the pixels are kept exactly, with no filter to soften them.
  if (sourceWidth == width && sourceHeight == height) return ToDib(source);

  Gdiplus::Bitmap resampled(width, height, PixelFormat32bppPARGB);
  {
    Gdiplus::Graphics g(&resampled);
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    // Samples are taken at pixel centres; otherwise the enlarged picture would sit half a pixel
    // off.
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    // Mirrored edges: the filter finds the picture's own border beyond it, not transparency.
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    g.DrawImage(&source, Gdiplus::Rect(0, 0, width, height), 0, 0, sourceWidth, sourceHeight, Gdiplus::UnitPixel,
                &edges);
  }
  return ToDib(resampled);
}

}  // namespace zaf::ui::win32
