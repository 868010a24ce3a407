// The first view: a program started on a front end that only records, on files that keep
// their writes to themselves, and its main window painted into SVG.
#include "FirstView.h"

#include <algorithm>
#include <cstring>

#include "Desktop.h"
#include "HiscoreError.h"
#include "Program.h"
#include "Random.h"
#include "SiteArt.h"

namespace zaf::ui::web {
namespace {

// A front end with no screen: the main window is placed on a screen of its own size, and
// whatever else the start asks is let go.
class Recording final : public FrontEnd {
 public:
  Recording(int width, int height) : screen_{0, 0, width, height} {}
  bool failed = false;  // the start reported an error: what it shows is no start to show

  void makeWindow(Form&, WindowRole) override {}
  void startTimer(TimerId, int) override {}
  void stopTimer(TimerId) override {}
  void playCue(Cue) override {}
  Desk desk() const override { return {screen_, screen_}; }
  PixelRect mainClient() const override { return screen_; }
  void placeMain(const Placement&) override {}
  void post(std::function<void()> job) override { job(); }
  void showErrorBox(const std::string&, std::function<void()> closed) override {
    failed = true;
    closed();
  }
  void quit() override {}

 private:
  PixelRect screen_;
};

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Box(const Rect& r) {
  return "x=\"" + std::to_string(r.left) + "\" y=\"" + std::to_string(r.top) + "\" width=\"" + std::to_string(r.width) +
         "\" height=\"" + std::to_string(r.height) + "\"";
}

// Each call as an SVG element, in form units. A text's top is its nested viewport's; the page
// puts its baseline a font's ascent below that, as it does on the canvas.
class SvgPainter final : public Painter {
 public:
  explicit SvgPainter(std::string language) : language_(std::move(language)) {}
  std::string svg;

  void fillRect(const Rect& r, Rgb color) override {
    svg += "<rect " + Box(r) + " fill=\"" + CssColour(color) + "\"/>";
  }
  // A picture is its file as an image, seen through a viewport on the part that shows (a
  // cell of the sheet, cut where the control cuts it). Every picture of a file is the same
  // image, which the page reads once.
  void drawPicture(Picture picture, const Rect& clip, bool) override {
    const auto sprite = SpriteOf(picture, language_);
    if (!sprite) return;
    const zaf::art::SheetCell& c = sprite->cell;
    const Rect shown{clip.left, clip.top, std::min(clip.width, c.size.width), std::min(clip.height, c.size.height)};
    const std::string image = "<image href=\"" + sprite->file.path + "\" width=\"" +
                              std::to_string(sprite->fileSize.width) + "\" height=\"" +
                              std::to_string(sprite->fileSize.height) + "\"";
    if (c.left == 0 && c.top == 0 && shown.width == sprite->fileSize.width && shown.height == sprite->fileSize.height) {
      svg += image + " x=\"" + std::to_string(shown.left) + "\" y=\"" + std::to_string(shown.top) + "\"/>";
      return;
    }
    svg += "<svg " + Box(shown) + " viewBox=\"" + std::to_string(c.left) + ' ' + std::to_string(c.top) + ' ' +
           std::to_string(shown.width) + ' ' + std::to_string(shown.height) + "\">" + image + "/></svg>";
  }
  void drawText(const Rect& r, std::string_view utf8, const FontDesc& font, Align align) override {
    const char* anchor = align == Align::Center ? "middle" : align == Align::Right ? "end" : "start";
    const std::string x = align == Align::Center ? std::to_string(r.width / 2) + (r.width % 2 ? ".5" : "")
                          : align == Align::Right ? std::to_string(r.width)
                                                  : "0";
    svg += "<svg " + Box(r) + "><text x=\"" + x + "\" y=\"0\" text-anchor=\"" + anchor + "\" fill=\"" +
           CssColour(font.color) + "\" style=\"font: " + CssFont(font) + "\">" + Escaped(utf8) + "</text></svg>";
  }
  // Roughly, as no font is at hand: only a table's score is sized by its text, and its
  // background is the table's own white.
  int textWidth(std::string_view utf8, const FontDesc& font) override {
    int characters = 0;
    for (char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters * font.height * 6 / 10;
  }

 private:
  std::string language_;
};

}  // namespace

class KeptFiles::Open final : public zaf::File {
 public:
  Open(KeptFiles& fs, std::string path, std::vector<unsigned char> bytes)
      : fs_(fs), path_(std::move(path)), bytes_(std::move(bytes)) {}
  std::size_t read(void* data, std::size_t size) override {
    const std::size_t n = std::min(size, bytes_.size() - std::min(at_, bytes_.size()));
    if (n) std::memcpy(data, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  std::size_t write(const void* data, std::size_t size) override {
    if (bytes_.size() < at_ + size) bytes_.resize(at_ + size);
    if (size) std::memcpy(bytes_.data() + at_, data, size);
    at_ += size;
    return size;
  }
  void truncate(std::uint64_t size) override { bytes_.resize(static_cast<std::size_t>(size)); }
  void sync() override { fs_.files_[path_] = bytes_; }
  void close() override { sync(); }

 private:
  KeptFiles& fs_;
  std::string path_;
  std::vector<unsigned char> bytes_;
  std::size_t at_ = 0;
};

std::unique_ptr<zaf::File> KeptFiles::openExisting(const std::string& path) {
  if (const auto it = files_.find(path); it != files_.end()) return std::make_unique<Open>(*this, path, it->second);
  if (!base_) throw zaf::HiscoreError(zaf::HiscoreError::kNotFound);
  auto file = base_->openExisting(path);
  std::vector<unsigned char> bytes;
  unsigned char chunk[256];
  while (const std::size_t n = file->read(chunk, sizeof chunk)) bytes.insert(bytes.end(), chunk, chunk + n);
  file->close();
  return std::make_unique<Open>(*this, path, std::move(bytes));
}

std::unique_ptr<zaf::File> KeptFiles::createTemp(const std::string& path, std::string& tempName) {
  tempName = path + ".kept";
  files_[tempName].clear();
  return std::make_unique<Open>(*this, tempName, std::vector<unsigned char>{});
}

void KeptFiles::replace(const std::string& from, const std::string& to) {
  files_[to] = files_[from];
  files_.erase(from);
}

bool KeptFiles::placeNew(const std::string& from, const std::string& to) {
  if (files_.count(to)) return false;
  if (base_) {
    try {
      base_->openExisting(to);
      return false;
    } catch (const zaf::HiscoreError& e) {
      if (e.code() != zaf::HiscoreError::kNotFound) throw;
    }
  }
  replace(from, to);
  return true;
}


std::string FirstView(zaf::FileSystem& files, const Options& options) {
  KeptFiles kept(&files);
  const FormDesc& desc = MainWindowDesc;
  Recording frontEnd(desc.width, desc.height);
  zaf::Random random;
  Options asked = options;
  asked.windowed = true;  // a recording takes nothing over
  Program program(frontEnd, zaf::desktop::RefusingDisplay(), kept, random, asked);
  program.start();
  if (frontEnd.failed) return {};
  SvgPainter painter(options.language);
  program.main().paint(painter, {0, 0, desc.width, desc.height});

  const std::string size = std::to_string(desc.width) + ' ' + std::to_string(desc.height);
  std::string svg = "<svg id=\"view\" viewBox=\"0 0 " + size + "\" preserveAspectRatio=\"xMidYMid meet\" data-language=\"" +
                    Escaped(options.language) + "\"><g id=\"first-view\">" + painter.svg + "</g>";
  svg += "<foreignObject id=\"rules-place\"";
  const Control& help = program.main().control(MainControl::Help);
  svg += ' ' + Box(help.rect);
  if (!help.visible) svg += " display=\"none\"";
  svg += "></foreignObject></svg>";
  return svg;
}

}  // namespace zaf::ui::web
