// The built page as static files: a path is looked up inside the site's folder only, answered
// with its type, an ETag and Last-Modified, and revalidated on every visit (no-cache), since
// the page's file names do not change between versions and its service worker decides what
// is kept offline.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zaf::server {

struct SiteFile {
  std::string body;          // empty when notModified
  std::string type;          // Content-Type
  std::string etag;          // quoted
  std::string lastModified;  // an HTTP date
  bool notModified = false;  // the request's validators match: answer 304
};

class Site {
 public:
  explicit Site(std::filesystem::path root);
  // The file for a URL path ("/" and folders give their index.html), or std::nullopt when
  // there is none inside the site: a path that climbs out ("..") or names a hidden file finds
  // nothing. ifNoneMatch / ifModifiedSince are the request's headers (empty when absent).
  std::optional<SiteFile> find(std::string_view path, std::string_view ifNoneMatch,
                               std::string_view ifModifiedSince) const;

  // The type a file's name asks for.
  static std::string TypeOf(const std::filesystem::path& file);
  static std::string HttpDate(std::int64_t secondsSince1970);

 private:
  std::filesystem::path root_;
};

}  // namespace zaf::server
