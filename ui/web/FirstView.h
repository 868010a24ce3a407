// The page's first view: the frame a fresh start paints, recorded as SVG in the main window's
// form units, for the page to show before the game has arrived. The build records it for a
// first visit and a later one in every language; the game records it again as the page is
// left, with the table as it stands then, for the next visit.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "Form.h"
#include "Options.h"

namespace zaf::ui::web {

// Files that keep their writes to themselves: they read what base holds (nothing when there
// is none) until the same name has been written here.
class KeptFiles final : public zaf::FileSystem {
 public:
  explicit KeptFiles(zaf::FileSystem* base = nullptr) : base_(base) {}
  std::unique_ptr<zaf::File> openExisting(const std::string& path) override;
  void checkReplaceable(const std::string&) override {}
  std::unique_ptr<zaf::File> createTemp(const std::string& path, std::string& tempName) override;
  void replace(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) noexcept override { files_.erase(path); }
  std::string resolve(const std::string& path) override { return path; }
  std::unique_ptr<zaf::FileLock> lock(const std::string&) override { return std::make_unique<zaf::FileLock>(); }
  bool placeNew(const std::string& from, const std::string& to) override;

 private:
  class Open;
  zaf::FileSystem* base_;
  std::map<std::string, std::vector<unsigned char>> files_;
};

// The SVG element "view": viewBox the main window's form, scaled to fit and centred as the
// window layer fits the window; inside, "first-view" with what the window paints and the
// foreignObject "rules-place" where the rules' text lies (display="none" while they are
// hidden). The pictures are the site's files (SiteArt.h) as images, each behind a viewport
// on the part that shows. files: where the table is read; the start never writes there.
std::string FirstView(zaf::FileSystem& files, const Options& options);

}  // namespace zaf::ui::web
