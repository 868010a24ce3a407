// Decoding of the rules picture through libjpeg, called directly rather than through a plugin.
#include "Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace zaf::art {
namespace {
// libjpeg reports a fatal error by calling error_exit, which must not return; we jump back
// to the guarded step instead of letting the default handler end the process.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void quiet(j_common_ptr) {}

// The guarded steps hold only trivially destructible locals: longjmp skips destructors.
bool start(jpeg_decompress_struct& d, ErrorManager& e, const unsigned char* data,
           unsigned long size) {
  if (setjmp(e.jump)) return false;
  jpeg_CreateDecompress(&d, JPEG_LIB_VERSION, sizeof(d));
  jpeg_mem_src(&d, data, size);
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) return false;
  d.out_color_space = JCS_RGB;
  return jpeg_start_decompress(&d) && d.output_components == 3;
}

bool readRows(jpeg_decompress_struct& d, ErrorManager& e, unsigned char* bits,
              qsizetype stride) {
  if (setjmp(e.jump)) return false;
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = bits + static_cast<qsizetype>(d.output_scanline) * stride;
    if (jpeg_read_scanlines(&d, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&d);
  return true;
}
}  // namespace

QImage decodeJpeg(const QByteArray& data) {
  jpeg_decompress_struct d{};
  ErrorManager e{};
  d.err = jpeg_std_error(&e.pub);
  e.pub.error_exit = onError;
  e.pub.output_message = quiet;
  QImage image;
  if (!data.isEmpty() &&
      start(d, e, reinterpret_cast<const unsigned char*>(data.constData()),
            static_cast<unsigned long>(data.size()))) {
    image = QImage(static_cast<int>(d.output_width), static_cast<int>(d.output_height),
                   QImage::Format_RGB888);
    if (image.isNull() || !readRows(d, e, image.bits(), image.bytesPerLine())) image = QImage();
  }
  jpeg_destroy_decompress(&d);
  return image;
}
}  // namespace zaf::art
