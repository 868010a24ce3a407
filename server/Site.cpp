// Static files of the site, with validators for the browser's and the service worker's cache.
#include "Site.h"

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <vector>

namespace zaf::server {
namespace {

// "a/b/c" split at '/', or empty when a part is unsafe: "..", ".", a hidden name, a
// backslash or a NUL.
std::optional<std::vector<std::string>> Parts(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  // The bound is inclusive because a path ending in '/' leaves from equal to size(), where substr
  // still gives an empty part; one step further it would throw.
  while (from <= path.size()) {
    const auto slash = path.find('/', from);
    const std::string_view part = path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
    // Empty parts are dropped, so "/css//a.css" gives "css" and "a.css", and "/" gives no parts at
    // all, which find takes as the root folder.
    if (!part.empty()) {
      if (part[0] == '.' || part.find('\\') != std::string_view::npos || part.find('\0') != std::string_view::npos)
        return std::nullopt;
      parts.emplace_back(part);
    }
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  return parts;
}

}  // namespace

// canonical resolves links and throws when the folder does not exist. find needs root_ in this
// form, since it compares it part by part with a file's canonical path.
Site::Site(std::filesystem::path root) : root_(std::filesystem::canonical(root)) {}

std::string Site::TypeOf(const std::filesystem::path& file) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".wav", "audio/wav"},
      {".webmanifest", "application/manifest+json"},
      {".json", "application/json"},
      {".css", "text/css; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".ico", "image/x-icon"},
  };
  // Only the last suffix counts, and case matters: "a.min.js" is ".js", while "A.JS" falls through
  // to the default.
  const std::string ext = file.extension().string();
  for (const auto& [e, type] : kTypes)
    if (ext == e) return std::string(type);
  return "application/octet-stream";
}

std::string Site::HttpDate(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[40];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return text;
}

std::optional<SiteFile> Site::find(std::string_view path, std::string_view ifNoneMatch,
                                   std::string_view ifModifiedSince) const {
  const auto parts = Parts(path);
  if (!parts) return std::nullopt;
  std::filesystem::path file = root_;
  for (const auto& p : *parts) file /= p;
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    file /= "index.html";
    // This second stat replaces the folder's size and times with those of index.html, which the
    // validators and the read below use.
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  } else if (::stat(file.c_str(), &st) != 0) {
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  // A link inside the site that leads out of it is not followed.
  std::error_code error;
  const auto real = std::filesystem::canonical(file, error);
  if (error) return std::nullopt;
  // With the root /srv/site, a link to /srv/other/x gives "../other/x", whose first part gives it
  // away.
  const auto rel = real.lexically_relative(root_);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;

  SiteFile out;
  out.type = TypeOf(file);
  const auto ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  char etag[64];
  // Size and nanosecond time in hex: 4096 bytes start the tag with "1000-. The quotes belong to
  // the value, so the search in If-None-Match finds whole tags, also in a list or after W/.
  std::snprintf(etag, sizeof etag, "\"%llx-%llx\"", static_cast<unsigned long long>(st.st_size),
                static_cast<unsigned long long>(ns));
  out.etag = etag;
  out.lastModified = HttpDate(st.st_mtim.tv_sec);
  // If-None-Match wins over If-Modified-Since, as HTTP asks.
  if (!ifNoneMatch.empty()) out.notModified = ifNoneMatch.find(out.etag) != std::string_view::npos || ifNoneMatch == "*";
  else if (!ifModifiedSince.empty()) {
    std::tm tm{};
    const std::string since(ifModifiedSince);
    const char* end = strptime(since.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    // A date that does not parse to its end leaves notModified false, so the whole file is sent.
    // Whole seconds are compared, as the header carries no fraction.
    out.notModified = end && *end == '\0' && st.st_mtim.tv_sec <= timegm(&tm);
  }
  if (out.notModified) return out;
  std::ifstream in(file, std::ios::binary);
  out.body.resize(static_cast<std::size_t>(st.st_size));
  // A file that cannot be opened, or has shrunk since stat, fails here rather than going out
  // short.
  if (!in.read(out.body.data(), static_cast<std::streamsize>(out.body.size()))) return std::nullopt;
  return out;
}

}  // namespace zaf::server
