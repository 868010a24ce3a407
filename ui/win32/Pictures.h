// The game's pictures as the Windows build stores them (PNG resources at five scales, the
// rules picture's JPEG at 100 %), decoded and resampled with GDI+ to the exact size they are
// drawn at, and kept while that size is in use.
#pragma once

#include "Win32.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "ArtNames.h"
#include "Form.h"

namespace zaf::ui::win32 {

// A picture ready to be drawn: a top-down 32-bit DIB of premultiplied BGRA.
struct Bitmap {
  HBITMAP handle = nullptr;
  int width = 0, height = 0;
  bool opaque = true;  // every pixel's alpha is 255: a plain copy draws it
};

class Pictures {
 public:
  // module: where the resources are. Starts GDI+ for the life of this object.
  explicit Pictures(HMODULE module);
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  // A picture's size in form pixels, and its stored name ("TILE12", "TILEC12", "RULES").
  static zaf::art::Size logicalSize(Picture picture);
  static std::string storedName(Picture picture);

  // The picture resampled to width x height device pixels from the stored scale that fits;
  // with whiteTransparent its pure white pixels are transparent. nullptr for Art::None or a
  // picture that cannot be read; the result lives until clear() or the end.
  const Bitmap* get(Picture picture, bool whiteTransparent, int width, int height);
  // Lets go of every bitmap: the scale changed.
  void clear();
  std::size_t size() const { return cache_.size(); }

 private:
  Bitmap load(const std::string& name, int percent, bool whiteTransparent, int width, int height) const;

  HMODULE module_;
  ULONG_PTR gdiplus_ = 0;
  std::map<std::tuple<std::string, bool, int, int>, Bitmap> cache_;
};

}  // namespace zaf::ui::win32
