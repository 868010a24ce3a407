// What a file system that predates a step of the seam does there: no links, no lock, a
// rename that does not look first, and bytes beyond the table kept.
#include "FileSystem.h"

namespace zaf {

void File::truncate(std::uint64_t) {}

std::string FileSystem::resolve(const std::string& path) { return path; }

std::unique_ptr<FileLock> FileSystem::lock(const std::string&) { return std::make_unique<FileLock>(); }

bool FileSystem::placeNew(const std::string& from, const std::string& to) {
  replace(from, to);
  return true;
}

}  // namespace zaf
