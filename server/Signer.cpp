// The run's ticket under HMAC-SHA256 (OpenSSL), the key file, random ids and digests.
#include "Signer.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zaf::server {
namespace {

// Signs a run's ticket with a secret key kept in a file, and checks it when it comes back.
// ForDataFolder makes the key file if there is none, then reads the key from disk in either case,
// so processes that start together use the same one. sign joins the ticket's fields with dots and
// appends their MAC; verify recomputes that MAC before it parses a field. The id checks allow no
// dot, which keeps the joined text unambiguous.
std::string Hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(2 * n, '0');
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return out;
}

std::runtime_error SystemError(const std::string& what, const std::filesystem::path& path) {
  return std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// Reads exactly the key's bytes from the file, refusing one that others may read.
std::array<unsigned char, 32> ReadKey(const std::filesystem::path& path) {
  // With O_NOFOLLOW the open fails if the key file's name is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) throw SystemError("cannot open the key file", path);
  struct stat st {};
  std::array<unsigned char, 32> key{};
  ssize_t got = -1;
  // The checks use the open descriptor, not the path, so the file checked is the file read. When
  // one fails, got stays -1.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) == 0 && st.st_size == 32)
    got = ::read(fd, key.data(), key.size());
  ::close(fd);
  if ((st.st_mode & 077) != 0)
    throw std::runtime_error("the key file " + path.string() +
                             " may be read by others: make it readable by the server's user alone (chmod 600)");
  if (got != static_cast<ssize_t>(key.size()))
    throw std::runtime_error("the key file " + path.string() + " is not 32 bytes long: remove it to make a new one");
  return key;
}

// Writes a new key under a temporary name and links it into place, so that a process that
// starts beside this one reads either no key file or a whole one, and both end with one key.
void MakeKey(const std::filesystem::path& path) {
  std::array<unsigned char, 32> key{};
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
    throw std::runtime_error("the system's random generator failed");
  const std::filesystem::path temp = path.string() + "." + RandomId();
  // O_EXCL refuses a name already in use, and mode 0600 holds from the file's creation, as ReadKey
  // demands no access for group or others.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw SystemError("cannot make the key file", temp);
  // Flushed before the link below gives it the final name, or a crash could leave that name on a
  // file without its key.
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    throw SystemError("cannot write the key file", temp);
  }
  // link, unlike rename, never replaces an existing file. EEXIST means another process placed its
  // key first: that key stands and this one is dropped.
  const int linked = ::link(temp.c_str(), path.c_str());
  const int linkError = errno;
  ::unlink(temp.c_str());
  if (linked != 0 && linkError != EEXIST) {
    // SystemError reads errno, which unlink may have changed, so link's own error is put back.
    errno = linkError;
    throw SystemError("cannot make the key file", path);
  }
  // The folder's entry must last too, or a crash could lose the key the tickets were signed by.
  const int dirFd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

bool ParseNumber(std::string_view text, std::int64_t& out) {
  // At most 18 characters cannot overflow 64 bits, whose largest value has 19 digits. A leading
  // zero is refused, as in "07", but "0" alone passes.
  if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0')) return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

Signer Signer::ForDataFolder(const std::filesystem::path& dir) {
  const auto path = dir / kKeyFile;
  if (::access(path.c_str(), F_OK) != 0) MakeKey(path);
  return Signer(ReadKey(path));
}

std::string Signer::mac(std::string_view text) const {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()), reinterpret_cast<const unsigned char*>(text.data()),
            text.size(), out, &length))
    throw std::runtime_error("HMAC-SHA256 failed");
  return Hex(out, length);
}

std::string Signer::sign(const Ticket& t) const {
  // Hunt 12 started at 1700000000000 gives "z1.12.", the player, the run, then ".1700000000000";
  // the MAC adds a dot and 64 hex digits. Changing this layout means changing verify with it.
  const std::string text =
      "z1." + std::to_string(t.hunt) + "." + t.player + "." + t.run + "." + std::to_string(t.startedMs);
  return text + "." + mac(text);
}

std::optional<Ticket> Signer::verify(std::string_view token) const {
  // Bounds the work before hashing. The longest token accepted below has 192 characters: 2 + 7 +
  // 64 + 32 + 18 for the fields, 64 for the MAC and 5 dots.
  if (token.size() > 256) return std::nullopt;
  const auto cut = token.rfind('.');
  if (cut == std::string_view::npos) return std::nullopt;
  const std::string_view text = token.substr(0, cut);
  const std::string expected = mac(text);
  const std::string_view given = token.substr(cut + 1);
  // The lengths must match first, since CRYPTO_memcmp reads expected.size() bytes from both. Its
  // time does not depend on where they differ, so it does not tell how much of a guessed MAC was
  // right.
  if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
    return std::nullopt;
  // Signed by this key, so well formed unless the format changed: parse it strictly anyway.
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (true) {
    const auto dot = text.find('.', from);
    // Empty pieces are kept, so two dots in a row raise the count and fail the test for five
    // parts.
    parts.push_back(text.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  std::int64_t hunt = 0, started = 0;
  // The count comes first because the indexes after it rely on it. The cap on hunt keeps the cast
  // to int below in range.
  if (parts.size() != 5 || parts[0] != "z1" || !ParseNumber(parts[1], hunt) || hunt > 1'000'000 ||
      !IsPlayerId(parts[2]) || !IsRunId(parts[3]) || !ParseNumber(parts[4], started))
    return std::nullopt;
  return Ticket{static_cast<int>(hunt), std::string(parts[2]), std::string(parts[3]), started};
}

std::string RandomId() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("the system's random generator failed");
  // 16 bytes become 32 lowercase hex digits, the form IsRunId accepts.
  return Hex(bytes, sizeof bytes);
}

std::string Sha256Hex(std::string_view text) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), out, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return Hex(out, length);
}

bool IsPlayerId(std::string_view id) {
  return id.size() >= 16 && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
         });
}

bool IsRunId(std::string_view id) {
  // Uppercase hex is refused, as Hex writes only lowercase.
  return id.size() == 32 &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace zaf::server
